// A long stream of numbered frames, from the tracker to a client's window.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <iostream>
#include <span>
#include <utility>

#include "tests/endurance/scale.h"
#include "tests/endurance/system_calls.h"
#include "tests/support/allocations.h"
#include "tests/support/connected.h"
#include "tests/support/message_window.h"
#include "tests/support/resources.h"
#include "tests/support/wait.h"

namespace zo::test {
namespace {

constexpr int kStations = 4;

long ResidentKiB() {
    long total = 0, resident = 0;
    std::ifstream("/proc/self/statm") >> total >> resident;
    return resident * getpagesize() / 1024;
}

// Nothing holds a tracker back for a slow client, whose unread frames are overwritten in the end. So that no
// load on the machine can bring that about, the tracker gets ahead of the client by one burst at most.
class LongStream : public testing::TestWithParam<Link> {
protected:
    void SetUp() override {
        const PromptReplies promptReplies(m_rig);
        ASSERT_TRUE(ConnectTo(m_host, GetParam(), m_rig));
        m_firstNumber = m_tracker.Snapshot().nextFrame;
    }

    void Stream(int burst) {
        const int frames = Scaled(10'000, 1'000'000);
        ASSERT_TRUE(m_window.PumpUntil([&] { return m_started && m_tracker.Snapshot().streaming; }));
        ASSERT_TRUE(Receive(burst, burst));

        const Resources held = HeldResources();
        const long resident = ResidentKiB();
        const AllocationCounter allocations;
        ASSERT_TRUE(Receive(frames, burst)) << "after " << m_received << " frames";
        EXPECT_EQ(allocations.Count(), 0u);
        EXPECT_EQ(HeldResources(), held);
        std::cout << "figure: " << m_received << " frames, " << m_overflows << " overflows, resident memory "
                  << resident << " KiB before and " << ResidentKiB() << " KiB after\n";

        EXPECT_TRUE(m_host.CmdStopContPnO());
        m_window.Pump();
        EXPECT_EQ(m_received, frames);
        EXPECT_EQ(m_host.ClientLastFrameCount(), static_cast<unsigned long>(frames));
    }

    bool Receive(int total, int burst) {
        const Uncounted uncounted;
        while (m_received < total && !HasFailure()) {
            const int due = std::min(m_received + burst, total);
            if (!SendUpTo(due)) return false;
            if (!m_window.PumpUntil([&] { return m_received >= due || HasFailure(); })) return false;
        }
        return !HasFailure();
    }

    /// In portions that the cable has room for. A frame that had to wait half sent would look cut short.
    bool SendUpTo(int due) {
        constexpr int kPortion = 100;
        for (int sent = m_received; sent < due;) {
            if (!Eventually([&] { return std::cmp_equal(m_host.ClientLastFrameCount(), sent); })) {
                return false;
            }
            const int portion = std::min(kPortion, due - sent);
            m_rig.Step(portion);
            sent += portion;
        }
        return true;
    }

    void Take(const Message& message) {
        switch (message.id) {
            case WM_ZO_DATA_STARTED: m_started = true; break;
            case WM_ZO_DATA_READY: return TakeReference(ZoFrameRef::At(message.lParam));
            case WM_ZO_RAWDATA_READY:
                return TakeFrame({reinterpret_cast<unsigned char*>(message.lParam), message.wParam});
            case WM_ZO_RAWDATA_ERROR: ASSERT_EQ(message.wParam, WPARAM{ZOERR_FRAME_OVERFLOW}); break;
            case WM_ZO_DATA_ERROR:
                ASSERT_EQ(reinterpret_cast<CZoError*>(message.lParam)->Code(), ZOERR_FRAME_OVERFLOW);
                ++m_overflows;
                break;
            default: ASSERT_EQ(message.id, WM_ZO_DATA_STOPPED);
        }
    }

    void TakeReference(const ZoFrameRef& frame) {
        ASSERT_EQ(frame.number, m_received + 1UL);
        TakeFrame({frame.bytes, *frame.size});
    }

    void TakeFrame(std::span<unsigned char> frame) {
        ASSERT_EQ(Bytes(frame.begin(), frame.end()), NumberedFrame(m_firstNumber + m_received, kStations));
        ++m_received;
    }

    std::uint32_t m_firstNumber = 0;
    bool m_started = false;
    int m_received = 0;
    int m_overflows = 0;
    Bytes m_ring;
    MessageWindow m_window{[this](const Message& message) { Take(message); }};
    VirtualTracker m_tracker{Model::kCorvane, kStations};
    Rig m_rig{GetParam(), m_tracker};
    CZoCmdIF m_host;
};

TEST_P(LongStream, ReachesAClientThatStaysWithinTheLinksRingWithoutOverflow) {
    constexpr int kBurst = 60;
    ASSERT_TRUE(m_host.CmdStartContPnO(m_window.Handle()));
    Stream(kBurst);
    EXPECT_EQ(m_overflows, 0);
}

// The USB link may report that its own ring was full, but a cable that holds frames back loses none by that.
TEST_P(LongStream, ReachesAClientThatFallsFarBehindThroughItsOwnRing) {
    constexpr int kBurst = 2000;
    m_ring.resize((kBurst + 1) * NumberedFrame(0, kStations).size());
    ASSERT_TRUE(m_host.SetClientPnOBuffer(m_ring.data(), m_ring.size()));
    ASSERT_TRUE(m_host.CmdStartContPnORaw(m_window.Handle()));
    Stream(kBurst);
}

INSTANTIATE_TEST_SUITE_P(Links, LongStream, testing::Values(Link::kSerial, Link::kUsb),
                         testing::PrintToStringParamName());

}  // namespace
}  // namespace zo::test
