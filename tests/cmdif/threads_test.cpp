// Restarts, pulled cables and clients that act at the worst moment.
#include <memory>

#include "tests/cmdif/acquisition.h"
#include "tests/cmdif/new_host.h"
#include "tests/support/resources.h"

namespace zo::test {
namespace {

using testing::Contains;
using testing::ElementsAre;
using testing::IsEmpty;

const Bytes kRestart = Text("\x19\r");

/// A tracker that is readable straight after a restart, and a plain host that has asked it the least.
class Workers : public testing::TestWithParam<Link> {
protected:
    void SetUp() override {
        m_tracker.With([](TrackerState& state) { state.slots[0]->binary = 1; });
    }

    int Connect() {
        m_host = NewHost();
        return Reconnect();
    }

    int Reconnect() { return ConnectTo(*m_host, GetParam(), m_rig, nullptr, FALSE); }
    bool IsStreaming() const { return m_tracker.Snapshot().streaming; }

    void ExpectAFrameToCome() {
        Inbox inbox;
        ASSERT_TRUE(m_host->CmdStartContPnO(inbox.Handle()));
        inbox.Next(WM_ZO_DATA_STARTED);
        ASSERT_TRUE(Eventually([&] { return IsStreaming(); }));
        const std::uint32_t number = m_tracker.Snapshot().nextFrame;
        m_rig.Step();
        EXPECT_EQ(inbox.Next(WM_ZO_DATA_READY).bytes, NumberedFrame(number, 2));
        EXPECT_TRUE(m_host->CmdStopContPnO());
    }

    VirtualTracker m_tracker;
    Rig m_rig{GetParam(), m_tracker};
    std::shared_ptr<CZoCmdIF> m_host;
};
INSTANTIATE_TEST_SUITE_P(, Workers, kBothLinks, testing::PrintToStringParamName());

TEST_P(Workers, ARestartReadsTheTrackerAgainOrSaysThatItCannot) {
    Inbox inbox;
    CZoError err;
    ASSERT_TRUE(Connect());
    EXPECT_FALSE(m_host->CmdDevRestartAsync(nullptr, &err));
    EXPECT_EQ(err.Code(), ZOERR_NO_WINDOW);
    EXPECT_EQ(m_tracker.Snapshot().restarts, 0);

    // The banner comes with the first frame period.
    const auto restart = [&](HWND window, int times) {
        ASSERT_TRUE(m_host->CmdDevRestartAsync(window));
        ASSERT_TRUE(m_rig.WaitFor(kRestart, times));
        m_rig.Step();
    };
    m_tracker.With([](TrackerState& state) { state.slots[0]->stationMap = 0b10; });
    restart(inbox.Handle(), 1);
    EXPECT_EQ(inbox.Next(WM_ZO_CNX_READY).lParam, GetParam() == Link::kUsb ? 0 : 1);
    EXPECT_EQ(m_host->DevConfig().StationMap(), 0b10u);

    m_tracker.With([](TrackerState& state) { state.slots[0]->binary = 0; });
    restart(nullptr, 2);
    EXPECT_EQ(inbox.Next(WM_ZO_CNX_ERROR).error.Code(), ZOERR_NOT_RECOGNIZED);
}

TEST_P(Workers, ARestartThatIsGivenUpSaysNothingAndFreesTheLink) {
    Inbox inbox;
    ASSERT_TRUE(Connect());
    m_rig.FallSilent();
    ASSERT_TRUE(m_host->CmdDevRestartAsync(inbox.Handle()));
    ASSERT_TRUE(m_rig.WaitFor(kRestart));
    EXPECT_TRUE(m_host->CmdStopAsync());
    EXPECT_THAT(inbox.Rest(), IsEmpty());

    m_rig.Recover();
    ExpectAFrameToCome();
}

TEST_P(Workers, TheObjectMayBeDestroyedWhileARestartWaitsOrReads) {
    MessageWindow window;
    ASSERT_TRUE(Connect());
    m_rig.ClearReceived();
    ASSERT_TRUE(m_host->CmdDevRestartAsync(window.Handle()));
    ASSERT_TRUE(m_rig.WaitFor(kRestart));
    m_rig.Step();
    ASSERT_TRUE(m_rig.WaitFor(Text("\x14"))) << "reading begins with the built-in test";
    m_host.reset();

    ASSERT_TRUE(Connect());
    m_rig.FallSilent();
    ASSERT_TRUE(m_host->CmdDevRestartAsync(window.Handle()));
    ASSERT_TRUE(m_rig.WaitFor(kRestart, 2));
    m_host.reset();
}

TEST_P(Workers, DestroyingTheObjectStopsTheTrackerAndLeavesNothingBehind) {
    MessageWindow window;
    m_rig.SetFrameRate(240);
    const auto streamAndDestroy = [&](std::size_t frames) {
        ASSERT_TRUE(Connect());
        ASSERT_TRUE(m_host->SetPipeExport(OwnPipeName()));
        ASSERT_TRUE(m_host->EnableHostPrediction(0b11, 20));
        ASSERT_TRUE(m_host->CmdStartContPnO(window.Handle()));
        ASSERT_TRUE(window.WaitFor(WM_ZO_DATA_READY, frames));
        m_host.reset();
        window.Pump();
        EXPECT_EQ(window.Ids().back(), WM_ZO_DATA_STOPPED);
        EXPECT_TRUE(Eventually([&] { return !IsStreaming(); }));
        window.Clear();
    };
    streamAndDestroy(10);
    const Resources before = HeldResources();
    streamAndDestroy(0);
    EXPECT_TRUE(Eventually([&] {
        const Resources now = HeldResources();
        return now.threads <= before.threads && now.handles <= before.handles;
    })) << HeldResources()
        << " after " << before;
}

TEST_P(Workers, AfterAPulledCableStopDisconnectAndANewConnectionWork) {
    Inbox inbox;
    ASSERT_TRUE(Connect());
    ASSERT_TRUE(m_host->CmdStartContPnO(inbox.Handle()));
    inbox.Next(WM_ZO_DATA_STARTED);
    ASSERT_TRUE(m_rig.WaitFor(Text("C\r")));
    m_rig.Step();
    inbox.Next(WM_ZO_DATA_READY);

    m_rig.Unplug();
    EXPECT_EQ(inbox.Next(WM_ZO_DATA_ERROR).error.Code(), ZOERR_READ);
    EXPECT_TRUE(m_host->CmdStopContPnO());
    EXPECT_THAT(inbox.Rest(), Contains(WM_ZO_DATA_STOPPED));
    EXPECT_TRUE(m_host->Disconnect());

    m_rig.Replug();
    ASSERT_TRUE(Reconnect());
    ExpectAFrameToCome();
}

TEST_P(Workers, ANewConnectionForgetsOutputThatWasNeverStopped) {
    MessageWindow window;
    ASSERT_TRUE(Connect());
    ASSERT_TRUE(m_host->CmdStartContPnO(window.Handle()));
    ASSERT_TRUE(m_host->CmdStartPointMode(window.Handle()));
    ASSERT_TRUE(m_host->Disconnect());
    ASSERT_TRUE(Reconnect());
    ExpectAFrameToCome();
}

TEST_P(Workers, EveryStartThatIsStoppedAtOnceGivesBothMessages) {
    MessageWindow window;
    ASSERT_TRUE(Connect());
    m_rig.SetFrameRate(240);
    for (int round = 0; round < 10; ++round) {
        const bool point = round % 2;
        ASSERT_TRUE(point ? m_host->CmdStartPointMode(window.Handle())
                          : m_host->CmdStartContPnO(window.Handle()));
        ASSERT_TRUE(point ? m_host->CmdStopPointMode() : m_host->CmdStopContPnO());
        window.Pump();
        std::vector<UINT> ids = window.Ids();
        std::erase(ids, WM_ZO_DATA_READY);
        ASSERT_THAT(ids, ElementsAre(WM_ZO_DATA_STARTED, WM_ZO_DATA_STOPPED)) << round;
        window.Clear();
    }
    m_rig.SetFrameRate(0);
    ExpectAFrameToCome();
}

// The worker waits for this window procedure, which in turn waits for the worker.
TEST_P(Workers, TheWindowMayEndItAllFromWithinTheStartMessage) {
    const std::function<void()> reactions[] = {
        [&] { EXPECT_TRUE(m_host->CmdStopContPnO()); },
        [&] { EXPECT_TRUE(Reconnect()); },
        [&] { m_host.reset(); },
    };
    ASSERT_TRUE(Connect());
    for (const auto& react : reactions) {
        bool stopped = false;
        MessageWindow window([&](const Message& message) {
            if (message.id == WM_ZO_DATA_STARTED) react();
            stopped |= message.id == WM_ZO_DATA_STOPPED;
        });
        ASSERT_TRUE(m_host->CmdStartContPnO(window.Handle()));
        ASSERT_TRUE(window.PumpUntil([&] { return stopped; }));
        EXPECT_FALSE(IsStreaming());
    }
}

TEST_P(Workers, TheWindowMayReplaceTheLinkThatAStopIsWaitingFor) {
    MessageWindow window([&](const Message& message) {
        if (message.id == WM_ZO_DATA_STARTED) {
            EXPECT_TRUE(Reconnect());
        }
    });
    ASSERT_TRUE(Connect());
    ASSERT_TRUE(m_host->CmdStartContPnO(window.Handle()));
    EXPECT_TRUE(m_host->CmdStopContPnO());
    ExpectAFrameToCome();
}

TEST_P(Workers, TheWindowMayAnswerEachSingleFrameWithTheNextRequest) {
    constexpr unsigned long kFrames = 8;
    ASSERT_TRUE(Connect());
    unsigned long received = 0;
    MessageWindow window([&](const Message& message) {
        ASSERT_EQ(message.id, WM_ZO_DATA_READY);
        EXPECT_EQ(ZoFrameRef::At(message.lParam).number, ++received);
        EXPECT_TRUE(received == kFrames || m_host->CmdReadSinglePnO(nullptr));
    });
    ASSERT_TRUE(m_host->CmdReadSinglePnO(window.Handle()));
    EXPECT_TRUE(window.PumpUntil([&] { return received == kFrames; }));
}

TEST_P(Workers, NoFrameIsLostWhileTheClientCommandsAndSwitchesEverything) {
    constexpr std::size_t kRounds = 60;
    constexpr int kBurst = 5;
    MessageWindow window;
    Bytes ring(500);
    ASSERT_TRUE(Connect());
    m_tracker.With([](TrackerState& state) { state.frameError = 'u'; });
    ASSERT_TRUE(m_host->CmdStartContPnO(window.Handle()));
    ASSERT_TRUE(window.WaitFor(WM_ZO_DATA_STARTED));
    ASSERT_TRUE(m_rig.WaitFor(Text("C\r")));

    for (std::size_t round = 1; round <= kRounds; ++round) {
        m_rig.Step(kBurst);
        unsigned long map = 0;
        CZoPoint offset;
        CZoError err;
        EXPECT_FALSE(round % 2 ? m_host->CmdReadStationMap(map, &err)
                               : m_host->CmdReadStaTipOffset(offset, 1, &err));
        EXPECT_EQ(err.Code(), ZOERR_CONT_MODE);
        m_host->SetClientPnOBuffer(round % 2 ? ring.data() : nullptr, ring.size());
        EXPECT_TRUE(round % 3 ? m_host->EnableHostPrediction(0b11, 20) : m_host->DisableHostPrediction(0b11));
        EXPECT_TRUE(round % 4 ? m_host->SetPipeExport(OwnPipeName()) : m_host->ClearPipeExport());
        m_host->GetLastResult().Parse();
        m_host->FrameSize();
        ASSERT_TRUE(window.WaitFor(WM_ZO_DATA_READY, round * kBurst));
    }
    EXPECT_TRUE(window.WaitFor(WM_ZO_STAMAP_READY, kRounds / 2));
    EXPECT_TRUE(window.WaitFor(WM_ZO_RESP_TIPOFF, kRounds / 2));
    EXPECT_TRUE(m_host->CmdStopContPnO());
    EXPECT_EQ(m_host->ClientLastFrameCount(), kRounds * kBurst);
    EXPECT_EQ(window.Count(WM_ZO_DATA_ERROR), 0u);
}

}  // namespace
}  // namespace zo::test
