/*
 * Tests the run that follows the alignment of a VIREL's receptors in a thread of the host. A start
 * sends A1; the thread then polls the map of aligned receptors, reads the alignment of those new
 * in it, and posts an update for each change, until the run completes, fails or is stopped. The
 * tests change the virtual tracker's state and then compare the window's messages with the
 * commands sent. Most use a link in memory, the last one both cables.
 */
#include "tests/cmdif/acquisition.h"
#include "tests/cmdif/new_host.h"
#include "tests/support/memory_link.h"

namespace zo::test {
namespace {

using testing::Contains;
using testing::ElementsAre;
using testing::IsEmpty;

// The polling command. How often it is sent depends on timing, so TakeCommands drops it from what
// the tests compare.
const std::string kReadMap = "\x02\r";
// An octal escape has at most three digits, so this is the byte 025, the digit 0 and a carriage
// return.
const std::string kReadActiveMarkers = "\0250\r";

// One digit names the receptor, so this holds for 1 to 9: receptor 2 gives the byte 1, the
// character 2 and a carriage return.
std::string ReadAlignment(int receptor) { return {'\x01', static_cast<char>('0' + receptor), '\r'}; }

/// A VIREL with four receptors, on a link in memory.
class AlignMode : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_host.Connect(ZOCNX_USB));
        // Start passes no window, so its messages go to this one.
        m_host.SetWinHandle(m_inbox.Handle());
        // Forgets what the connection sent, so that the tests see their own commands alone.
        m_tracker.TakeCommands();
    }

    int Start() { return m_host.CmdVRStartAlignMode(CZoVRAlignParams(2), nullptr, &m_err); }

    /// The commands since the last call, without the polling.
    std::vector<std::string> TakeCommands() {
        std::vector<std::string> commands = m_tracker.TakeCommands();
        std::erase(commands, kReadMap);
        return commands;
    }

    // The host is declared after the tracker and the inbox and so is destroyed before them, while
    // both can still serve its thread.
    VirtualTracker m_tracker{Model::kVirel, 4};
    Inbox m_inbox;
    MemoryCmdIF m_host{m_tracker};
    CZoError m_err;
};

TEST_F(AlignMode, EachChangeOfTheMapIsOneUpdateAndOnlyNewReceptorsAreRead) {
    ASSERT_TRUE(Start());
    m_inbox.Next(WM_ZO_ALIGN_UPDATE);
    EXPECT_THAT(TakeCommands(), ElementsAre("A1,2,1,0\r", ReadAlignment(2)));

    // Poses and map change in one step, so that a poll cannot see half of it. Receptor 2 was read
    // before and must not be read again.
    m_tracker.With([](TrackerState& state) {
        state.receptors[0].pose = {10, 0, 0, 0, 0, 0};
        state.receptors[2].pose = {0, 30, 0, 0, 0, 0};
        state.aligned = 0b0111;
    });
    m_inbox.Next(WM_ZO_ALIGN_UPDATE);
    EXPECT_THAT(TakeCommands(), ElementsAre(ReadAlignment(1), ReadAlignment(3)));

    // Receptor 1 drops out of the map: that is a change to announce, but there is nothing new to
    // read.
    m_tracker.With([](TrackerState& state) { state.aligned = 0b0110; });
    m_inbox.Next(WM_ZO_ALIGN_UPDATE);
    EXPECT_THAT(TakeCommands(), IsEmpty());

    // All four detected receptors are aligned now, so completion follows the last update, and the
    // active markers are read.
    m_tracker.With([](TrackerState& state) { state.aligned = 0b1111; });
    m_inbox.Next(WM_ZO_ALIGN_UPDATE);
    m_inbox.Next(WM_ZO_ALIGN_COMPLETE);
    EXPECT_THAT(TakeCommands(), Contains(kReadActiveMarkers));
    // Indices start at 0: anchor 1 is receptor 2, and entry 2 is receptor 3 with the pose set
    // above.
    EXPECT_EQ(m_host.VRRcpCfgArray().Anchor(), 1);
    EXPECT_EQ(m_host.VRRcpCfgArray()[2].AlignPNQT().Pos(), CZoPoint(0, 30, 0));

    // The run is already over, so the stop sends its command but announces no end.
    EXPECT_TRUE(m_host.CmdVRStopAlignMode());
    EXPECT_THAT(m_tracker.Commands(), ElementsAre("A0\r"));
    EXPECT_THAT(m_inbox.Rest(), IsEmpty());
}

TEST_F(AlignMode, WithoutReceptorsItIsCompleteAtOnceAndMayBeStartedAgain) {
    // The tracker does not act on the start, so its map stays empty.
    m_tracker.Ignore("A1", VirtualTracker::kAlways);
    m_tracker.With([](TrackerState& state) { state.detected = state.aligned = 0; });
    // No stop comes between the runs: once completion is announced, the next start must be
    // accepted.
    for (int run = 0; run < 20; ++run) {
        ASSERT_TRUE(Start());
        m_inbox.Next(WM_ZO_ALIGN_COMPLETE);
    }
}

TEST_F(AlignMode, AFailedReadEndsTheRunWithItsErrorAndAStopEndsItWithNone) {
    // The run fails first at the poll and then at the read of receptor 2. In the second case no
    // update is announced either, since the end must be the next message.
    for (const std::string& command : {kReadMap, ReadAlignment(2)}) {
        m_tracker.Answer(command, Record("VR", 0, command[0], {}, 3));
        ASSERT_TRUE(Start());
        const Notice ended = m_inbox.Next(WM_ZO_ALIGN_ENDED);
        EXPECT_EQ(ended.error.Code(), ZOERR_DEVICE_REPORTED);
        EXPECT_EQ(ended.error.DevErr(), 3);
        EXPECT_THAT(TakeCommands(), Contains(kReadActiveMarkers));
    }

    ASSERT_TRUE(Start());
    m_inbox.Next(WM_ZO_ALIGN_UPDATE);
    ASSERT_TRUE(m_host.CmdVRStopAlignMode());
    EXPECT_EQ(m_inbox.Next(WM_ZO_ALIGN_ENDED).error.Code(), ZOERR_NONE);
    // The active markers are read before A0, which comes last.
    EXPECT_EQ(m_tracker.Commands().back(), "A0\r");
    EXPECT_THAT(TakeCommands(), Contains(kReadActiveMarkers));
}

// The refusal sends nothing, so the tracker's running alignment is not disturbed.
TEST_F(AlignMode, ASecondStartIsRefusedAndTheRunGoesOn) {
    ASSERT_TRUE(Start());
    m_inbox.Next(WM_ZO_ALIGN_UPDATE);
    TakeCommands();
    EXPECT_FALSE(Start());
    EXPECT_EQ(m_err.Code(), ZOERR_TOO_MANY_ASYNC);
    EXPECT_THAT(TakeCommands(), IsEmpty());

    m_tracker.AlignReceptor(1, {1, 2, 3, 0, 0, 0});
    m_inbox.Next(WM_ZO_ALIGN_UPDATE);
}

TEST_F(AlignMode, NeitherARefusedStartNorASetUpStartsAThread) {
    m_tracker.Answer("A1", Record("VR", 0, 'A', {}, 3));
    EXPECT_FALSE(Start());
    EXPECT_EQ(m_err.Code(), ZOERR_DEVICE_REPORTED);
    EXPECT_TRUE(m_host.CmdVRSetupAlignMode(CZoVRAlignParams(3)));
    EXPECT_TRUE(m_host.CmdVRStopAlignMode());
    // These commands are compared unfiltered, so a single poll from a thread would fail the test.
    EXPECT_THAT(m_tracker.Commands(), ElementsAre("A1,2,1,0\r", "A2,3,1,0\r", "A0\r"));
    EXPECT_THAT(m_inbox.Rest(), IsEmpty());
}

// The thread polls on the same link, so a reply given to the wrong side would show as a failed
// read or another rate.
TEST_F(AlignMode, TheClientsCommandsGetTheirOwnRepliesMeanwhile) {
    for (int run = 0; run < 20; ++run) {
        ASSERT_TRUE(Start());
        for (int i = 0; i < 20; ++i) {
            eZoFrameRate rate{};
            ASSERT_TRUE(m_host.CmdReadFrameRate(rate));
            ASSERT_EQ(rate, 4);
        }
        ASSERT_TRUE(m_host.CmdVRStopAlignMode());
        // Updates may come before the end, so they are skipped.
        EXPECT_EQ(m_inbox.Through(WM_ZO_ALIGN_ENDED).back().error.Code(), ZOERR_NONE);
    }
}

TEST_F(AlignMode, DisconnectingOrReplacingTheLinkEndsTheThreadFirst) {
    const std::function<void()> endings[] = {
        [&] { m_host.Disconnect(); },
        [&] { m_host.SetCnxType(ZOCNX_SERIAL); },
        [&] { m_host.Connect(ZOCNX_USB); },
    };
    for (const auto& end : endings) {
        // The ending before may have closed or replaced the link, so each pass connects anew.
        ASSERT_TRUE(m_host.Connect(ZOCNX_USB));
        ASSERT_TRUE(Start());
        end();
        // Rest does not wait for messages still to come, so the end must have been posted before
        // the call returned.
        EXPECT_THAT(m_inbox.Rest(), Contains(WM_ZO_ALIGN_ENDED));
    }
}

using AlignModeOnACable = testing::TestWithParam<Link>;
INSTANTIATE_TEST_SUITE_P(, AlignModeOnACable, kBothLinks, testing::PrintToStringParamName());

TEST_P(AlignModeOnACable, RunsToCompletionAndEndsWithTheObject) {
    VirtualTracker tracker(Model::kVirel, 2);
    Rig rig(GetParam(), tracker);
    Inbox inbox;
    auto host = NewHost();
    ASSERT_TRUE(ConnectTo(*host, GetParam(), rig, nullptr, FALSE));

    ASSERT_TRUE(host->CmdVRStartAlignMode({}, inbox.Handle()));
    inbox.Next(WM_ZO_ALIGN_UPDATE);
    tracker.AlignReceptor(2, {1, 2, 3, 0, 0, 0});
    inbox.Next(WM_ZO_ALIGN_UPDATE);
    inbox.Next(WM_ZO_ALIGN_COMPLETE);
    EXPECT_EQ(host->VRRcpCfgArray()[1].AlignPNQT().Pos(), CZoPoint(1, 2, 3));

    // Without a window the one from the first start is used again, and the run is still going when
    // the host is destroyed.
    ASSERT_TRUE(host->CmdVRStartAlignMode({}, nullptr));
    host.reset();
    EXPECT_THAT(inbox.Rest(), Contains(WM_ZO_ALIGN_ENDED));
}

}  // namespace
}  // namespace zo::test
