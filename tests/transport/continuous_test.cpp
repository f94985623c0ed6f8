/*
 * Checks continuous output from the start command to the stop, on serial and USB links. Stream
 * starts it, the rig then carries the scripted device's numbered frames or bytes of the test's
 * own, and the link's worker hands each slot to the owner, which records it for the test to
 * compare. Slots, errors and messages arrive on their own time, so tests wait for them before they
 * look. Settings such as the station count and the worker callback have to be in place before
 * Stream.
 */
#include <algorithm>
#include <chrono>

#include "tests/support/resources.h"
#include "tests/transport/harness.h"

namespace zo::test {
namespace {

using Continuous = OnBothLinks;
using SerialContinuous = OnLink<Link::kSerial>;
using UsbContinuous = OnLink<Link::kUsb>;
ZO_TEST_BOTH_LINKS(Continuous);

// Takes the whole history of a fresh link, since entry i must be frame i in slot i % 64: frame 70
// belongs in slot 6.
void ExpectNumberedFrames(const std::vector<Handed>& frames, int stations) {
    for (int i = 0; i < std::ssize(frames); ++i) {
        ASSERT_EQ(frames[i].kind, Handed::kFrame) << i;
        ASSERT_EQ(frames[i].bytes, Frame(i, stations)) << i;
        ASSERT_EQ(frames[i].slot, i % 64);
        ASSERT_TRUE(frames[i].ready);
    }
}

TEST_P(Continuous, FramesArriveOnceEachAndInOrder) {
    stations = 16;
    Stream();
    for (int burst = 1; burst <= 20; ++burst) {
        rig.Step(50);
        // Waiting after each burst leaves at most 50 frames under way, fewer than the 64 slots, so
        // no overflow may be flagged.
        owner.Await(burst * 50);
    }
    ASSERT_TRUE(Stop());
    const auto frames = owner.All();
    EXPECT_EQ(frames.size(), 1000U);
    ExpectNumberedFrames(frames, 16);
    EXPECT_TRUE(std::ranges::none_of(frames, &Handed::overflow));
}

TEST_P(Continuous, EachSlotGoesUpByItsOwnLetter) {
    HoldWorkers();
    Stream();
    // The fourth transfer is built like a frame but carries the letter P, so it must go up as a
    // reply. The gate stays shut until all five are sent.
    for (const Bytes& transfer : {Frame(0), kVersion, Frame(1), Frame(2, 1, 'P'), Frame(3)}) {
        rig.Send(transfer);
    }
    ASSERT_TRUE(gate.AwaitWorker() && rig.WaitUntilSent());
    gate.Open();

    std::vector<Handed::Kind> kinds;
    for (const Handed& handed : owner.Await(5)) kinds.push_back(handed.kind);
    EXPECT_THAT(kinds, testing::ElementsAre(Handed::kFrame, Handed::kReply, Handed::kFrame, Handed::kReply,
                                            Handed::kFrame));
    EXPECT_TRUE(Stop());
}

TEST_P(Continuous, AllowsWritesButNoReadsOrSecondWorker) {
    Stream();
    EXPECT_TRUE(link->Cont());
    unsigned long count = 0;
    // The second call is made only if the first fails, and `err` then holds the code of the
    // second.
    EXPECT_FALSE(link->ReadSync(nullptr, count, &err) || link->ReadSyncExact(nullptr, count, &err));
    EXPECT_EQ(err.Code(), ZOERR_CONT_MODE);
    EXPECT_FALSE(link->StopAsyncCmd(&err));
    EXPECT_EQ(err.Code(), ZOERR_INVALID_STATE);
    EXPECT_FALSE(link->StartCont(5, nullptr, 0, &err) || Ask("V"));
    EXPECT_EQ(err.Code(), ZOERR_TOO_MANY_ASYNC);

    ASSERT_TRUE(Write("V"));
    EXPECT_EQ(owner.Await(1)[0].bytes, kVersion);
    rig.Step(2);
    // The reply to V is entry 0, so the first frame is entry 1.
    EXPECT_EQ(owner.Await(3)[1].bytes, Frame(0));
}

TEST_P(Continuous, AStopLeavesNothingForTheNextRequest) {
    Stream();
    // Frames keep coming on their own from here, so the stop has to cope with some still on their
    // way.
    rig.SetFrameRate(500);
    owner.Await(10);
    ASSERT_TRUE(Stop());
    EXPECT_EQ(rig.Received(), Text("C\rP"));
    EXPECT_TRUE(owner.AwaitMessage(WM_ZO_DATA_STOPPED));
    ASSERT_TRUE(Write("V"));
    // A late frame or the answer to P would stand in front of the version and break the
    // comparison.
    EXPECT_EQ(Hear(kVersion.size()), kVersion);
}

TEST_P(Continuous, PointModeWritesNothingOfItsOwn) {
    ASSERT_TRUE(link->StartPoint(1, nullptr, 0, &err));
    ASSERT_TRUE(owner.AwaitMessage(WM_ZO_DATA_STARTED));
    ASSERT_TRUE(Write("V"));
    EXPECT_EQ(owner.Await(1)[0].kind, Handed::kReply);
    ASSERT_TRUE(link->StopCont(nullptr, 0, &err));
    // Both commands were null, so V is all that the device may have seen since the link opened.
    EXPECT_EQ(rig.Received(), Text("V"));
}

TEST_P(Continuous, AStartCommandThatCannotBeWrittenIsReported) {
    rig.Unplug();
    ASSERT_TRUE(Start());
    ASSERT_TRUE(owner.AwaitMessage(WM_ZO_DATA_STOPPED));
    ASSERT_EQ(owner.Count(), 1U);
    EXPECT_EQ(owner.All()[0].error, ZOERR_WRITE);
    EXPECT_EQ(owner.Messages(WM_ZO_DATA_STARTED), 0U);
    // The failed write does not end continuous mode; it takes a Stop to make the link ready again.
    EXPECT_EQ(State(), ZOCOMM_READY_CONT);
    EXPECT_TRUE(Stop());
    EXPECT_EQ(State(), ZOCOMM_READY);
}

TEST_P(Continuous, ALostDeviceIsReportedAndSoIsAStopCommandThatCannotBeWritten) {
    Stream();
    rig.Unplug();
    EXPECT_EQ(owner.Await(1)[0].error, ZOERR_READ);
    EXPECT_TRUE(Stop());
    ASSERT_TRUE(owner.AwaitMessage(WM_ZO_DATA_STOPPED));
    // The stop itself succeeds, and its failed write reaches the owner as the last error.
    EXPECT_EQ(owner.All().back().error, ZOERR_WRITE);
}

TEST_P(Continuous, NeitherSilenceNorALostDeviceKeepsACoreBusy) {
    Stream();
    EXPECT_LT(BusyCores(), 0.1);
    EXPECT_EQ(owner.Count(), 0U);
    rig.Unplug();
    EXPECT_LT(BusyCores(), 0.1);
}

TEST_F(SerialContinuous, ALostPortIsReportedAtAMeasuredPace) {
    using namespace std::chrono;
    Stream();
    const auto start = steady_clock::now();
    rig.Unplug();
    EXPECT_EQ(owner.Await(4)[0].error, ZOERR_READ);
    // Four reports in a row must take more than 250 ms, which a loop without pauses would not
    // need. A slow machine only adds to the time.
    EXPECT_GT(steady_clock::now() - start, milliseconds(250));
}

TEST_F(SerialContinuous, FramesMayBeCutAnywhere) {
    stations = 3;
    Stream();
    rig.Split(7);
    rig.Step(70);
    ExpectNumberedFrames(owner.Await(70), 3);
}

TEST_F(SerialContinuous, ABlockThatSilenceCutsShortGoesUpUnmarked) {
    stations = 3;
    Stream();
    // Two records where three stations are expected: the block stays incomplete and must go up
    // with its ready flag off.
    rig.Send(Frame(9, 2));
    const Handed partial = owner.Await(1)[0];
    EXPECT_EQ(partial.bytes, Frame(9, 2));
    EXPECT_FALSE(partial.ready);
}

TEST_F(SerialContinuous, GarbageIsReportedOnceAndWholeFramesFollow) {
    const std::pair<Bytes, const char*> cases[] = {
        {Bytes(11, '#'), "CV"},
        {Bytes(9, '#') + Text("Cx"), "TM"},
        {Bytes(8, '#') + Text("01234567"), "VR"},
        {Bytes(100, '#'), "KD"},
        {Bytes(8, '#'), "QV"},
    };
    Stream();
    for (const auto& [garbage, preamble] : cases) {
        SCOPED_TRACE(preamble);
        // The link and its record carry over from case to case. Each case adds three entries: one
        // error for all of its garbage, then two frames.
        const std::size_t before = owner.Count();
        const Bytes first = Record(preamble, 1, 'C', U32(1));
        const Bytes second = Record(preamble, 1, 'c', U32(2));
        rig.Send(garbage + first + second);
        const auto handed = owner.Await(before + 3);
        EXPECT_EQ(handed[before].error, ZOERR_NOT_RECOGNIZED);
        EXPECT_EQ(handed[before + 1].bytes, first);
        EXPECT_EQ(handed[before + 2].bytes, second);
        EXPECT_EQ(handed[before + 2].kind, Handed::kFrame);
    }
}

TEST_F(SerialContinuous, BlocksAreWholeFramesAgainWhereverTheDamageWas) {
    stations = 3;
    Stream();
    const std::size_t recordSize = Frame(0).size();
    for (const std::size_t record : {0, 1, 2}) {
        SCOPED_TRACE(record);
        const std::size_t before = owner.Count();
        // The offsets are 0, 1 and 2 records into the first block. Wherever the damage is, that
        // block costs one error, and the next one must start at station 1 of frame 1, not with
        // leftovers of frame 0.
        rig.Corrupt(record * recordSize);
        rig.Send(Frame(0, 3) + Frame(1, 3) + Frame(2, 3));
        const auto handed = owner.Await(before + 3);
        EXPECT_EQ(handed[before].error, ZOERR_NOT_RECOGNIZED);
        ASSERT_EQ(handed[before + 1].bytes, Frame(1, 3));
        ASSERT_EQ(handed[before + 2].bytes, Frame(2, 3));
    }
}

TEST_F(SerialContinuous, NeitherReadingNorSearchingOverrunsASlot) {
    stations = 2;
    Stream();
    // Two such records make a block of over 3000 bytes, more than the 2560 of a slot.
    const Bytes large = Record("CV", 1, 'C', Bytes(1500, '#'));
    rig.Send(large + large + large + large);
    rig.Step(40);
    // The number of errors is not fixed, so this counts frames alone, and 30 of 40 leaves room for
    // those lost in the search.
    ASSERT_TRUE(
        Eventually([&] { return std::ranges::count(owner.All(), Handed::kFrame, &Handed::kind) >= 30; }));

    const auto handed = owner.All();
    EXPECT_EQ(handed[0].error, ZOERR_FRAME);
    // `size` is what the slot claims; the recorded bytes are capped at the slot size and would
    // hide an overrun.
    for (const Handed& each : handed) EXPECT_LE(each.size, kSlotSize);
}

TEST_F(UsbContinuous, ABadTransferIsReportedAndCostsNoOther) {
    HoldWorkers();
    Stream();
    // Each transfer is judged by itself, so the two bad ones give one error each and Frame(1)
    // needs no search.
    for (const Bytes& transfer : {Frame(0), Bytes(20, '#'), Text("CV"), Frame(1)}) rig.Send(transfer);
    ASSERT_TRUE(gate.AwaitWorker() && rig.WaitUntilSent());
    gate.Open();

    const auto handed = owner.Await(4);
    EXPECT_EQ(handed[1].error, ZOERR_FRAME);
    EXPECT_EQ(handed[2].error, ZOERR_FRAME);
    EXPECT_EQ(handed[3].bytes, Frame(1));
    EXPECT_TRUE(Stop());
}

TEST_F(UsbContinuous, AStopDropsTheFramesThatWaitInTheRing) {
    std::atomic<bool> first = true;
    owner.inCallback = [&](CZoCommBufferInfo& slot) {
        if (!first.exchange(false)) return;
        // The first frame is in slot 0, so a ready slot 2 means that frames 1 and 2 are waiting
        // behind it. The stop then comes from within the callback.
        EXPECT_TRUE(Eventually([&] { return (&slot)[2].m_bReady != 0; }));
        CZoError own;
        EXPECT_TRUE(Stop(&own));
    };
    Stream();
    rig.Step(3);
    ASSERT_TRUE(owner.AwaitMessage(WM_ZO_DATA_STOPPED));
    Stream();
    rig.Step();
    // The device counts on across the stop: frames 1 and 2 were dropped, so the second entry is
    // frame 3.
    EXPECT_EQ(owner.Await(2)[1].bytes, Frame(3));
    EXPECT_TRUE(Stop());
}

TEST_F(UsbContinuous, AFullRingIsFlaggedAndNeverOverwritten) {
    std::atomic<bool> first = true;
    owner.inCallback = [&](CZoCommBufferInfo& slot) {
        if (!first.exchange(false)) return;

        // A delivery does this as soon as it has its copy.
        slot.m_bReady = FALSE;
        // Slot 63 is the last of the ring. Once it is ready, only slot 0 looks free, though its
        // callback is still running; the pause gives the link time to overwrite it if it would.
        EXPECT_TRUE(Eventually([&] { return (&slot)[63].m_bReady != 0; }));
        Sleep(300);
        EXPECT_EQ(Bytes(slot.m_ucData, slot.m_ucData + slot.m_dwSize), Frame(0));
    };
    Stream();
    rig.Step(100);
    const auto frames = owner.Await(100);
    ExpectNumberedFrames(frames, 1);
    // Frames 0 to 63 fill the ring, so frame 64 is the first to carry the flag, and none of the
    // 100 may be lost.
    EXPECT_EQ(std::ranges::find(frames, true, &Handed::overflow) - frames.begin(), 64);
    EXPECT_TRUE(Stop());
}

}  // namespace
}  // namespace zo::test
