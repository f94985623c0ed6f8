// What the tests of acquisition share: a client's window, and a host that connects in no time.
#pragma once

#include <gmock/gmock.h>

#include <algorithm>
#include <functional>
#include <vector>

#include "tests/support/connected.h"
#include "tests/support/message_window.h"
#include "tests/support/wait.h"
#include "zocmdif/transport/zocmmbase.h"

namespace zo::test {

/// A message, and copies of what it pointed to when the window got it.
struct Notice : Message {
    Bytes bytes;
    unsigned long number = 0;  ///< From a frame reference.
    CZoError error;
};

/// A window that looks at its messages as a client does.
class Inbox {
public:
    HWND Handle() const { return m_window.Handle(); }
    void Pump() { m_window.Pump(); }
    [[nodiscard]] bool PumpUntil(const std::function<bool()>& done) { return m_window.PumpUntil(done); }

    /// Waits for a message with this id. Gives it and all before it, and forgets them.
    std::vector<Notice> Through(UINT id) {
        const auto found = [&] { return std::ranges::find(m_notices, id, &Notice::id); };
        if (!PumpUntil([&] { return found() != m_notices.end(); })) {
            throw std::runtime_error("no message " + std::to_string(id));
        }
        std::vector<Notice> taken(m_notices.begin(), found() + 1);
        m_notices.erase(m_notices.begin(), found() + 1);
        return taken;
    }

    /// Waits for the message that must come next.
    Notice Next(UINT id) {
        const std::vector<Notice> taken = Through(id);
        EXPECT_EQ(taken.size(), 1u) << "message " << taken[0].id << " came before " << id;
        return taken.back();
    }

    /// The ids of all that has come and was not taken yet. Forgets them.
    std::vector<UINT> Rest() {
        Pump();
        std::vector<UINT> ids;
        for (const Notice& notice : std::exchange(m_notices, {})) ids.push_back(notice.id);
        return ids;
    }

private:
    static Bytes BytesAt(auto address, std::size_t count) {
        const auto* const bytes = reinterpret_cast<const unsigned char*>(address);
        return {bytes, bytes + count};
    }

    static std::size_t PayloadSize(const Bytes& header) {
        return header[kHeaderSize - 2] | header[kHeaderSize - 1] << 8;
    }

    static Notice Read(const Message& message) {
        Notice notice{message, {}, 0, {}};
        const auto readFrame = [&notice](auto reference) {
            const ZoFrameRef frame = ZoFrameRef::At(reference);
            notice.bytes = BytesAt(frame.bytes, *frame.size);
            notice.number = frame.number;
        };
        switch (message.id) {
            case WM_ZO_DATA_READY: readFrame(message.lParam); break;
            case WM_ZO_RAWDATA_READY: notice.bytes = BytesAt(message.lParam, message.wParam); break;
            case WM_ZO_FREEFORM_READY: notice.bytes = BytesAt(message.wParam, message.lParam); break;
            case WM_ZO_DATA_ERROR:
            case WM_ZO_DATA_OUTOFMAP:
            case WM_ZO_CNX_ERROR:
            case WM_ZO_ALIGN_ENDED: notice.error = *reinterpret_cast<CZoError*>(message.lParam); break;
            case WM_ZO_STAMAP_READY:
            case WM_ZO_RESP_TIPOFF:
                notice.error = *reinterpret_cast<CZoError*>(message.wParam);
                notice.bytes =
                    BytesAt(message.lParam, kHeaderSize + PayloadSize(BytesAt(message.lParam, kHeaderSize)));
                break;
            default: break;
        }
        return notice;
    }

    std::vector<Notice> m_notices;
    MessageWindow m_window{[this](const Message& message) { m_notices.push_back(Read(message)); }};
};

/// Asks the tracker nothing when it connects, and lets tests reach what a derived class can.
class TrustingHost : public CZoCmdIF {
public:
    ~TrustingHost() { Disconnect(); }

    /// Sees each frame before it is delivered. Set it while none comes.
    std::function<void(CZoCommBufferInfo&)> beforeFrame;

    using CZoCmdIF::m_hPipe;
    using CZoCmdIF::m_pClientCBCtx;
    using CZoCmdIF::m_pComm;
    using CZoCmdIF::m_pfnClientCB;
    using CZoCmdIF::OnAsyncFrame;
    using CZoCmdIF::ResetPipe;
    using CZoCmdIF::WritePipe;

    int FlushIF(CZoError*, eZoTrackerType) override { return TRUE; }

protected:
    void OnContFrame(CZoCommBufferInfo* slot, long long time) override {
        if (beforeFrame) beforeFrame(*slot);
        CZoCmdIF::OnContFrame(slot, time);
    }
};

/// A CORVANE on a cable, and a host that was told of its stations instead of asking.
struct Bench {
    explicit Bench(Link link, int stationCount = 2)
        : stations(stationCount), tracker(Model::kCorvane, stations), rig(link, tracker) {
        tracker.With([](TrackerState& state) { state.settings.binary = 1; });
        if (!ConnectTo(host, link, rig, nullptr, FALSE, FALSE)) throw std::runtime_error("cannot connect");
        host.DevConfig().SetMaxSensors(stations);
        host.DevConfig().SetStationMap(MapOfFirst(stations));
    }

    /// Waits until a start has reached both the window and the tracker.
    Notice AwaitStart() {
        const Notice started = inbox.Next(WM_ZO_DATA_STARTED);
        EXPECT_TRUE(Eventually([&] { return tracker.Snapshot().streaming; }));
        return started;
    }

    void Start() {
        EXPECT_TRUE(host.CmdStartContPnO(inbox.Handle()));
        AwaitStart();
    }

    void StartRaw() {
        EXPECT_TRUE(host.CmdStartContPnORaw(inbox.Handle()));
        AwaitStart();
    }

    /// Lets one frame come, which must be announced next, and by this message.
    Notice Step(UINT id = WM_ZO_DATA_READY) {
        rig.Step();
        return inbox.Next(id);
    }

    Bytes Frame(std::uint32_t number, char letter = 'C') const {
        return NumberedFrame(number, stations, letter);
    }

    const int stations;
    VirtualTracker tracker;
    Rig rig;
    Inbox inbox;
    TrustingHost host;
    CZoError err;
};

inline const auto kBothLinks = testing::Values(Link::kSerial, Link::kUsb);

/// A pipe name that no other test process has.
inline const wchar_t* OwnPipeName() {
    static const std::wstring name = L"//./pipe/ZoFrames" + std::to_wstring(GetCurrentProcessId());
    return name.c_str();
}

/// The reading end of an export pipe.
class PipeReader {
public:
    explicit PipeReader(const wchar_t* name = OwnPipeName())
        : m_pipe(CreateFileW(name, GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr)) {}

    bool IsOpen() const { return static_cast<bool>(m_pipe); }

    /// Waits for so many bytes, or for the end of the pipe.
    Bytes Read(std::size_t count) {
        Bytes bytes(count);
        std::size_t filled = 0;
        DWORD piece = 0;
        while (filled < count && ReadFile(m_pipe.Get(), &bytes[filled], count - filled, &piece, nullptr)) {
            filled += piece;
        }
        bytes.resize(filled);
        return bytes;
    }

private:
    zo::Handle m_pipe;
};

}  // namespace zo::test
