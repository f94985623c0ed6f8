// Prints 50 of the records that another process exports, such as `stream_poses --export NAME`.
#include <algorithm>
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

#include "zocmdif/zocmdif.h"

namespace {

constexpr int kRecords = 50;
constexpr int kOpenTries = 600;
constexpr DWORD kOpenPauseMs = 100;

int Fail(eZoErrCode code) {
    CZoError err;
    err.Set(code);  // This also takes the system's error number.
    std::wcerr << err.Parse() << '\n';
    return 1;
}

/// Waits a minute for the exporter to start, or for the reader before us to leave.
HANDLE OpenPipe(const std::wstring& path) {
    for (int tries = 1;; ++tries) {
        HANDLE pipe = CreateFileW(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
        if (pipe != INVALID_HANDLE_VALUE || tries == kOpenTries) return pipe;
        Sleep(kOpenPauseMs);
    }
}

bool Read(HANDLE pipe, void* buf, DWORD size) {
    for (DWORD done = 0, count = 0; done < size; done += count) {
        if (!ReadFile(pipe, static_cast<char*>(buf) + done, size - done, &count, nullptr)) return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::wcerr << L"usage: read_pipe NAME\n";
        return 2;
    }
    const std::string_view name = argv[1];
    const std::wstring path = L"//./pipe/" + std::wstring(name.begin(), name.end());
    const zo::Handle pipe(OpenPipe(path));
    if (!pipe) return Fail(ZOERR_PIPE_CREATE);

    // The pipe carries no settings, so this must be the exporter's list. The default is position and angles.
    const CZoOutputList list;
    for (int record = 0; record < kRecords; ++record) {
        _BIN_HDR_STRUCT header;
        if (!Read(pipe.Get(), &header, sizeof header)) return Fail(ZOERR_READ);
        std::vector<unsigned char> payload(std::max<int>(header.length, 0));
        if (!Read(pipe.Get(), payload.data(), payload.size())) return Fail(ZOERR_READ);
        if (payload.empty()) continue;

        CZoSensorFrame station;
        if (!station.Extract(payload.data(), payload.size(), &list)) return Fail(ZOERR_FRAME);
        const CZoPoint& pos = station.Pos();
        std::wcout << L"station " << int{header.station} << L": " << pos.x << ' ' << pos.y << ' ' << pos.z
                   << '\n';
    }
    std::wcout << kRecords << L" records read\n";
}
