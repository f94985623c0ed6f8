// Streams poses to the terminal, through a message window and a ring of the client's own.
#include <cstdlib>
#include <iomanip>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "zocmdif/zocmdif.h"

namespace {

constexpr const wchar_t* kUsage =
    L"usage: stream_poses [--find] [--frames COUNT] [--export NAME]\n"
    L"  --find          search for a real tracker instead of simulating one\n"
    L"  --frames COUNT  stop after so many frames (300)\n"
    L"  --export NAME   also write each frame to a named pipe, for read_pipe\n";

// 4 << 20 is 4,194,304 bytes, or 4 MiB.
constexpr unsigned long kRingBytes = 4 << 20;
constexpr unsigned long kFramesPerLine = 10;
constexpr DWORD kSilenceMs = 20'000;

struct Options {
    bool find = false;
    unsigned long frames = 300;
    // Empty means that nothing is exported.
    std::wstring pipe;
};

std::optional<Options> ParseOptions(int argc, char** argv) {
    Options options;
    for (int i = 1; i < argc; ++i) {
        const std::string_view option = argv[i];
        if (option == "--find") {
            options.find = true;
        } else if (option == "--frames" && ++i < argc) {
            // `++i` has already moved on to the value. Text that is no number gives 0, which the
            // last line of the function refuses. If the value is missing, the chain falls through
            // to the final branch and the options are refused as well.
            options.frames = std::strtoul(argv[i], nullptr, 10);
        } else if (option == "--export" && ++i < argc) {
            const std::string_view name = argv[i];
            // Widens the name byte by byte, which is right for ASCII names.
            options.pipe = L"//./pipe/" + std::wstring(name.begin(), name.end());
        } else {
            return std::nullopt;
        }
    }
    // Zero frames would leave nothing to receive, so it counts as a usage error.
    return options.frames > 0 ? std::optional(options) : std::nullopt;
}

int Fail(const CZoError& err) {
    std::wcerr << err.Parse() << '\n';
    return 1;
}

// HWND_MESSAGE makes a window that is never shown and only receives messages. The default
// procedure is enough, because Receive handles the library's messages straight from the queue.
HWND MessageWindow() {
    WNDCLASSW windowClass = {};
    windowClass.lpfnWndProc = DefWindowProcW;
    windowClass.lpszClassName = L"poses";
    RegisterClassW(&windowClass);
    return CreateWindowExW(0, L"poses", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
}

/// False after a long silence. A tracker that stops sending gives no error of its own.
bool NextMessage(MSG& msg) {
    // The queue is looked at before each wait, because the wait reports only input that is new
    // since the last look. A wake-up can also be for a sent message, which PeekMessageW delivers
    // without returning it; the loop then waits again with the full 20 seconds.
    while (!PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        // With no handles to wait for, WAIT_OBJECT_0 means that input has arrived. Anything else
        // is a timeout or a failure.
        if (MsgWaitForMultipleObjects(0, nullptr, FALSE, kSilenceMs, QS_ALLINPUT) != WAIT_OBJECT_0) {
            return false;
        }
    }
    return true;
}

void Print(CZoSysFrame& frame) {
    std::wstring text;
    frame.ToDispString(text, FALSE);
    // `std::endl` flushes each line, so a closed output shows in the state of the stream, which
    // Receive tests before every message.
    std::wcout << L"frame " << std::setw(4) << frame.HostFC() << L"  station " << text << std::endl;
}

/// Takes frames until there are enough, or nobody reads our output any more.
CZoError Receive(CZoCmdIF& tracker, unsigned long wanted, unsigned long& received) {
    CZoSysFrame frame;
    for (MSG msg; received < wanted && std::wcout;) {
        if (!NextMessage(msg)) return ZOERR_READ_TIMEOUT;
        if (msg.message == WM_ZO_RAWDATA_READY) {
            auto* const bytes = reinterpret_cast<unsigned char*>(msg.lParam);
            // The count goes up before the frame is decoded and doubles as its number, so the
            // first frame is 1. `lParam` points at the bytes and `wParam` holds their size.
            if (!frame.Extract(bytes, msg.wParam, tracker.DevConfig(), ++received)) return ZOERR_FRAME;
            // With the default of 300 frames this prints 30 times.
            if (received % kFramesPerLine == 0) Print(frame);
        } else if (msg.message == WM_ZO_RAWDATA_ERROR) {
            // For an error message, `wParam` holds the library's code, and `lParam` the tracker's
            // own code when the tracker reported it.
            const auto code = static_cast<eZoErrCode>(msg.wParam);
            if (code != ZOERR_DEVICE_REPORTED) return code;

            // The tracker complains, but its frames go on.
            std::wcerr << CZoError::Parse(code, static_cast<eZoDevError>(msg.lParam)) << '\n';
        }
    }
    return ZOERR_NONE;
}

}  // namespace

int main(int argc, char** argv) {
    const std::optional<Options> options = ParseOptions(argc, argv);
    if (!options) {
        std::wcerr << kUsage;
        return 2;
    }

    std::vector<unsigned char> ring(kRingBytes);  // Before the tracker, whose thread writes to it.
    CZoCmdIF tracker;
    CZoError err;
    // Has to come before FindConnection, which otherwise would not know whether to search or to
    // simulate.
    tracker.Sim(!options->find);
    if (tracker.FindConnection(TRUE, &err) == ZOCNX_NONE) return Fail(err);
    if (!options->pipe.empty() && !tracker.SetPipeExport(options->pipe.c_str(), &err)) return Fail(err);

    // The ring is handed over before the output starts, so that frames go into it from the first
    // one on.
    tracker.SetClientPnOBuffer(ring.data(), ring.size());
    if (!tracker.CmdStartContPnORaw(MessageWindow(), &err)) return Fail(err);

    unsigned long received = 0;
    const CZoError outcome = Receive(tracker, options->frames, received);
    // Output is stopped however Receive ended. An error from receiving is reported first, and one
    // from stopping only if receiving went well.
    const int stopped = tracker.CmdStopContPnO(&err);
    std::wcout << received << L" frames received\n";
    if (outcome != ZOERR_NONE) return Fail(outcome);
    return stopped ? 0 : Fail(err);
}
