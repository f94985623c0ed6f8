/*
 * Checks the acquisition commands from both ends: which messages reach the client's window, with
 * what bytes and number, and which commands reach a virtual tracker. A typical test starts output,
 * waits until the tracker streams, lets frames out with Step and takes the announcements from an
 * Inbox, which copies what a message points to while handling it. The parameterised tests run over
 * a serial and a USB cable; the others need one cable, a link in memory, the host's own simulation
 * or no connection. The tracker numbers its frames from 0 and the host counts delivered ones from
 * 1, so the two numbers differ in the expectations.
 */
#include "tests/cmdif/acquisition.h"
#include "tests/support/memory_link.h"
#include "zocmdif/devmodel/zoframe.h"

namespace zo::test {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

using Acquisition = testing::TestWithParam<Link>;
INSTANTIATE_TEST_SUITE_P(, Acquisition, kBothLinks, testing::PrintToStringParamName());

// Gathers position and Euler angles into one Pose, so that a decoded station compares with
// NumberedPose in a single step.
Pose PoseOf(const CZoSensorFrame& station) {
    const CZoPoint& pos = station.Pos();
    const CZoOri& angles = station.Euler();
    return {{pos[0], pos[1], pos[2]}, {angles[0], angles[1], angles[2]}};
}

// Two hundred frames come in ten bursts, so later frames of a burst can queue up while the first
// is decoded. None may be lost, repeated, reordered or overwritten.
TEST_P(Acquisition, AClientDecodesEveryFrameOnceAndInOrder) {
    constexpr int kStations = 3;
    constexpr int kBurst = 20;
    // The second station sends its items in another order and with a frame count between them. A
    // decoder that used one layout for the whole frame would misread it.
    Connected bench(GetParam(), Model::kCorvane, kStations, [](TrackerState& state) {
        state.settings.stations[1].outputList = {kItemAngles, kItemFrameCount, kItemPosition};
    });
    Inbox inbox;
    ASSERT_TRUE(bench.host.CmdStartContPnO(inbox.Handle()));
    inbox.Next(WM_ZO_DATA_STARTED);
    // The window can hear of the start before the tracker has the command. Frames let out before
    // then would not be part of the stream.
    ASSERT_TRUE(bench.rig.WaitFor(Text("C\r")));

    // The poses follow the tracker's own numbering, so its next number is noted before a frame is
    // let out. The host counts from 1 whatever that number is: with n = 0 the message says 1 and
    // the pose is that of frame first.
    const std::uint32_t first = bench.tracker.Snapshot().nextFrame;
    CZoSysFrame frame;
    for (std::uint32_t n = 0; n < 10 * kBurst; ++n) {
        if (n % kBurst == 0) bench.rig.Step(kBurst);
        Notice ready = inbox.Next(WM_ZO_DATA_READY);
        ASSERT_EQ(ready.number, n + 1);
        // The message brings the address of the host's live configuration in wParam, and the
        // decoder needs it to know each station's output list.
        auto* const config = reinterpret_cast<CZoDevConfig*>(ready.wParam);
        ASSERT_EQ(config, bench.host.PDevConfig());
        ASSERT_TRUE(frame.Extract(ready.bytes.data(), ready.bytes.size(), *config, ready.number));
        for (int station = 1; station <= kStations; ++station) {
            ASSERT_EQ(PoseOf(frame[station - 1]), NumberedPose(first + n, station)) << n;
        }
    }

    EXPECT_TRUE(bench.host.CmdStopContPnO());
    EXPECT_THAT(inbox.Rest(), ElementsAre(WM_ZO_DATA_STOPPED));
    // Continuous output is ended by a P, which is also the request for a single frame, so the
    // tracker answers the stop with one more frame.
    EXPECT_THAT(bench.tracker.Commands(), ElementsAre("C\r", "P"));
    // If the answer to that P stayed unread, this command would take it for its own reply.
    eZoFrameRate rate{};
    EXPECT_TRUE(bench.host.CmdReadFrameRate(rate)) << "the stop leaves nothing on the line";
}

// A null window means the one given before, whatever the form of the earlier request. Without an
// earlier one the request fails and sends nothing, as the two commands at the end show.
TEST_P(Acquisition, ASingleFrameGoesToTheWindowThatWasGivenLast) {
    Bench b(GetParam());
    EXPECT_FALSE(b.host.CmdReadSinglePnO(nullptr, &b.err));
    EXPECT_EQ(b.err.Code(), ZOERR_NO_WINDOW);

    ASSERT_TRUE(b.host.CmdReadSinglePnONative(b.inbox.Handle(), &b.err));
    EXPECT_EQ(b.err.Code(), ZOERR_NONE);
    EXPECT_EQ(b.inbox.Next(WM_ZO_RAWDATA_READY).bytes, b.Frame(0, 'P'));

    ASSERT_TRUE(b.host.CmdReadSinglePnO(nullptr));
    const Notice ready = b.inbox.Next(WM_ZO_DATA_READY);
    EXPECT_EQ(ready.bytes, b.Frame(1, 'P'));
    // Raw and plain frames share one count, so the raw frame before this one makes it the second.
    EXPECT_EQ(ready.number, 2u);
    EXPECT_THAT(b.tracker.Commands(), ElementsAre("P", "P"));
}

// The request itself succeeds, because the timeout is found later and reported by message. The
// plain form points to a CZoError in lParam, while the raw form has only the code, in wParam.
TEST_P(Acquisition, ASingleFrameThatNeverComesIsAnErrorInTheFormOfTheRequest) {
    Bench b(GetParam());
    b.rig.FallSilent();
    ASSERT_TRUE(b.host.CmdReadSinglePnO(b.inbox.Handle()));
    const Notice plain = b.inbox.Next(WM_ZO_DATA_ERROR);
    EXPECT_EQ(plain.wParam, 0u);
    EXPECT_EQ(plain.error.Code(), ZOERR_READ_TIMEOUT);

    ASSERT_TRUE(b.host.CmdReadSinglePnORaw(nullptr));
    const Notice raw = b.inbox.Next(WM_ZO_RAWDATA_ERROR);
    EXPECT_EQ(raw.wParam, ZOERR_READ_TIMEOUT);
    EXPECT_EQ(raw.lParam, 0);
    // A request that brought no frame does not move the count.
    EXPECT_EQ(b.host.ClientLastFrameCount(), 0u);
}

// Without a ring the caller still gets the frame, but the host neither counts it nor offers it as
// the last one.
TEST_P(Acquisition, ASynchronousFrameIsCopiedAndCountedOnlyWithARing) {
    Bench b(GetParam());
    unsigned char* frame = nullptr;
    unsigned long size = 0;
    ASSERT_TRUE(Export_CmdReadSinglePnORaw(&b.host, &frame, &size, &b.err));
    EXPECT_EQ(Bytes(frame, frame + size), b.Frame(0, 'P'));
    EXPECT_EQ(b.host.ClientLastFrameCount(), 0u);
    b.host.GetClientLastPnO(frame, size);
    EXPECT_EQ(frame, nullptr);

    // A frame of two stations has 68 bytes. Two fit into 150; a third would end at 204, so it is
    // placed at offset 0 again instead of being split.
    Bytes ring(150);
    b.host.SetClientPnOBuffer(ring.data(), ring.size());
    std::uint32_t number = 0;
    for (const int offset : {0, 68, 0}) {
        ASSERT_TRUE(b.host.CmdReadSinglePnONativeBuf(frame, size));
        EXPECT_EQ(frame, &ring[offset]);
        EXPECT_EQ(Bytes(frame, frame + size), b.Frame(++number, 'P'));
        EXPECT_EQ(b.host.ClientLastFrameCount(), number);
    }

    // One byte less than a frame needs. The read must fail without writing part of the frame, and
    // the count stays at the 3 reached with the previous ring.
    Bytes tooSmall(67);
    b.host.SetClientPnOBuffer(tooSmall.data(), tooSmall.size());
    EXPECT_FALSE(Export_CmdReadSinglePnORaw(&b.host, &frame, &size, &b.err));
    EXPECT_EQ(b.err.Code(), ZOERR_FRAME_OVERFLOW);
    EXPECT_EQ(frame, nullptr);
    EXPECT_EQ(size, 0u);
    EXPECT_EQ(tooSmall, Zeros(67));
    EXPECT_EQ(b.host.ClientLastFrameCount(), 3u);
}

// The two pointers given to a raw start are kept and come back in the messages of later starts and
// stops. A plain start accepts such pointers but leaves the stored ones in place.
TEST_P(Acquisition, OnlyTheRawStartStoresTheValuesOfTheStartAndStopMessages) {
    Bench b(GetParam());
    int first = 0;
    int second = 0;
    int other = 0;
    // The messages carry addresses, so the pairs compare pointers and not the integers behind
    // them.
    const auto values = [](const Notice& notice) {
        return std::pair(reinterpret_cast<int*>(notice.wParam), reinterpret_cast<int*>(notice.lParam));
    };
    ASSERT_TRUE(b.host.CmdStartContPnONative(b.inbox.Handle(), nullptr, &first, &second));
    EXPECT_EQ(values(b.AwaitStart()), std::pair(&first, &second));
    EXPECT_EQ(b.Step(WM_ZO_RAWDATA_READY).bytes, b.Frame(0));
    ASSERT_TRUE(b.host.CmdStopContPnO());
    EXPECT_EQ(values(b.inbox.Next(WM_ZO_DATA_STOPPED)), std::pair(&first, &second));

    ASSERT_TRUE(b.host.CmdStartContPnO(b.inbox.Handle(), nullptr, &other, &other));
    EXPECT_EQ(values(b.AwaitStart()), std::pair(&first, &second));
    // A new start begins the count again, so the frame of the raw run is not included.
    EXPECT_EQ(b.Step().number, 1u);
}

// While output runs, a further raw start reports success but changes neither window nor count. A
// plain one takes over the window and the form of delivery and begins the count again.
TEST_P(Acquisition, ASecondStartSendsNothingAndOnlyThePlainOneTakesEffect) {
    Bench b(GetParam());
    Inbox other;
    b.StartRaw();
    b.Step(WM_ZO_RAWDATA_READY);

    EXPECT_TRUE(b.host.CmdStartContPnORaw(other.Handle()));
    b.Step(WM_ZO_RAWDATA_READY);
    EXPECT_EQ(b.host.ClientLastFrameCount(), 2u);

    EXPECT_TRUE(b.host.CmdStartContPnO(other.Handle()));
    // Bench::Step would wait at the first window, but this frame is due at the other one.
    b.rig.Step();
    EXPECT_EQ(other.Next(WM_ZO_DATA_READY).number, 1u);
    EXPECT_THAT(b.tracker.Commands(), ElementsAre("C\r"));
}

// Point mode sends no command of its own; it delivers what the tracker sends unasked, here a frame
// numbered 70.
TEST_P(Acquisition, PointModeListensAndOutlastsContinuousOutput) {
    Bench b(GetParam());
    ASSERT_TRUE(b.host.CmdStartPointModeRaw(b.inbox.Handle()));
    b.inbox.Next(WM_ZO_DATA_STARTED);
    b.rig.Send(b.Frame(70, 'P'));
    EXPECT_EQ(b.inbox.Next(WM_ZO_RAWDATA_READY).bytes, b.Frame(70, 'P'));
    ASSERT_TRUE(b.host.CmdReadSinglePnO(nullptr));
    // The request switched delivery from raw to plain, and the frame that came unasked is already
    // in the count.
    EXPECT_EQ(b.inbox.Next(WM_ZO_DATA_READY).number, 2u);

    unsigned char* frame = nullptr;
    unsigned long size = 0;
    // A synchronous read is refused while point mode listens, and it sends nothing.
    EXPECT_FALSE(b.host.CmdReadSinglePnORawBuf(frame, size, &b.err));
    EXPECT_EQ(b.err.Code(), ZOERR_TOO_MANY_ASYNC);

    b.Start();
    EXPECT_EQ(b.Step().number, 1u);
    // Point mode still listens, so this stop announces no WM_ZO_DATA_STOPPED. The answer to its P
    // is delivered like any other frame: number 2, after 0 for the single request and 1 for the
    // continuous one.
    ASSERT_TRUE(b.host.CmdStopContPnO());
    EXPECT_EQ(b.inbox.Next(WM_ZO_DATA_READY).bytes, b.Frame(2, 'P')) << "the loop reads the last answer";

    ASSERT_TRUE(b.host.CmdStopPointMode());
    EXPECT_THAT(b.inbox.Rest(), ElementsAre(WM_ZO_DATA_STOPPED));
    EXPECT_TRUE(b.host.CmdReadSinglePnORawBuf(frame, size));
    // In order: the single request, the continuous start, its stop, and the synchronous read that
    // is allowed again.
    EXPECT_THAT(b.tracker.Commands(), ElementsAre("P", "C\r", "P", "P"));
}

// The reverse nesting: ending point mode must neither stop the stream nor announce a stop.
TEST_P(Acquisition, ContinuousOutputOutlastsPointMode) {
    Bench b(GetParam());
    b.StartRaw();
    ASSERT_TRUE(b.host.CmdStartPointMode(b.inbox.Handle()));
    ASSERT_TRUE(b.host.CmdStartPointMode(b.inbox.Handle()));
    ASSERT_TRUE(b.host.CmdStartPointModeRaw(nullptr));
    // StartRaw has already taken the message of the continuous start. The one left belongs to the
    // first start of point mode; the two repeated ones give none.
    EXPECT_THAT(b.inbox.Rest(), ElementsAre(WM_ZO_DATA_STARTED));

    ASSERT_TRUE(b.host.CmdStopPointMode());
    // The first point mode start was plain and changed the form of delivery; the raw one after it
    // did not change it back.
    EXPECT_EQ(b.Step().bytes, b.Frame(0));
    ASSERT_TRUE(b.host.CmdStopContPnO());
    EXPECT_THAT(b.inbox.Rest(), ElementsAre(WM_ZO_DATA_STOPPED));
    EXPECT_THAT(b.tracker.Commands(), ElementsAre("C\r", "P"));
}

TEST_P(Acquisition, AKelmardonIsAskedInBinary) {
    Connected bench(GetParam(), Model::kKelmardon);
    Inbox inbox;
    const auto frame = [&](char letter) {
        // The tracker has already moved on to its next number, so the frame just received has the
        // number before it.
        const std::uint32_t number = bench.tracker.Snapshot().nextFrame - 1;
        Bytes bytes;
        for (const int station : {1, 2}) {
            const Sample sample{NumberedPose(number, station)};
            bytes += Record("KD", station, letter, StationPayload({kItemPosition, kItemAngles}, sample));
        }
        return bytes;
    };
    ASSERT_TRUE(bench.host.CmdReadSinglePnO(inbox.Handle()));
    // Stored first because frame() reads the tracker's counter and must run after the frame has
    // come. The order in which two arguments are evaluated is not fixed.
    Bytes received = inbox.Next(WM_ZO_DATA_READY).bytes;
    EXPECT_EQ(received, frame('P'));

    ASSERT_TRUE(bench.host.CmdStartContPnO(inbox.Handle()));
    inbox.Next(WM_ZO_DATA_STARTED);
    ASSERT_TRUE(Eventually([&] { return bench.tracker.Snapshot().streaming; }));
    bench.rig.Step();
    received = inbox.Next(WM_ZO_DATA_READY).bytes;
    EXPECT_EQ(received, frame('C'));
    ASSERT_TRUE(bench.host.CmdStopContPnO());

    // Eight bytes for each command: two asterisks, a zero, the letter and four zeros. The last P
    // is the stop.
    const auto command = [](char letter) { return Text("**") + U8(0) + U8(letter) + Zeros(4); };
    EXPECT_EQ(bench.rig.Received(), command('P') + command('C') + command('P'));
}

// Requests need a connection and must say so, while a stop with nothing running counts as done.
TEST(AcquisitionState, WithoutAConnectionRequestsFailAndStopsHaveNothingToDo) {
    Inbox inbox;
    CZoCmdIF host;
    const HWND window = inbox.Handle();
    unsigned char* frame = nullptr;
    unsigned long size = 0;
    const std::function<int(CZoError*)> requests[] = {
        [&](CZoError* err) { return host.CmdReadSinglePnO(window, err); },
        [&](CZoError* err) { return host.CmdReadSinglePnORaw(window, err); },
        [&](CZoError* err) { return host.CmdReadSinglePnORawBuf(frame, size, err); },
        [&](CZoError* err) { return host.CmdStartContPnO(window, err); },
        [&](CZoError* err) { return host.CmdStartContPnORaw(window, err); },
        [&](CZoError* err) { return host.CmdStartPointMode(window, err); },
        [&](CZoError* err) { return host.CmdStartPointModeRaw(window, err); },
        [&](CZoError* err) { return host.CmdDevRestartAsync(window, err); },
        [&](CZoError* err) { return host.CmdStopAsync(err); },
        [&](CZoError* err) { return host.EnableHostPrediction(1, 50, err); },
    };
    for (const auto& request : requests) {
        // A fresh error for each request, so that a code left by the one before cannot pass for
        // its own.
        CZoError err;
        EXPECT_FALSE(request(&err));
        EXPECT_EQ(err.Code(), ZOERR_NO_CONNECTION) << &request - requests;
    }
    EXPECT_TRUE(host.CmdStopContPnO());
    EXPECT_TRUE(host.CmdStopPointMode());
    EXPECT_THAT(inbox.Rest(), IsEmpty());
}

// Whatever goes wrong, the outputs that were passed are cleared, so a caller cannot go on with an
// old frame.
TEST(AcquisitionState, TheExportedReadGivesNoFrameWhateverFails) {
    CZoCmdIF host;
    unsigned char byte = 0;
    const struct {
        CZoCmdIF* tracker;
        bool withFrame, withSize;
        eZoErrCode code;
    } cases[] = {
        {&host, true, true, ZOERR_NO_CONNECTION},
        {nullptr, true, true, ZOERR_INVALID_ARGUMENT},
        {&host, false, true, ZOERR_INVALID_ARGUMENT},
        {&host, true, false, ZOERR_INVALID_ARGUMENT},
    };
    for (const auto& c : cases) {
        // Values that differ from a cleared result show both that a passed output is reset and
        // that one not passed keeps its value.
        unsigned char* frame = &byte;
        unsigned long size = 99;
        CZoError err;
        EXPECT_FALSE(Export_CmdReadSinglePnORaw(c.tracker, c.withFrame ? &frame : nullptr,
                                                c.withSize ? &size : nullptr, &err));
        EXPECT_EQ(err.Code(), c.code) << &c - cases;
        EXPECT_EQ(frame, c.withFrame ? nullptr : &byte) << &c - cases;
        EXPECT_EQ(size, c.withSize ? 0u : 99u) << &c - cases;
    }
}

// The failing stop still ends the acquisition on the host's side, so a second one finds nothing to
// do.
TEST(AcquisitionState, AStopAfterTheDisconnectionFailsOnce) {
    Bench b(Link::kSerial);
    b.Start();
    ASSERT_TRUE(b.host.Disconnect());
    EXPECT_FALSE(b.host.CmdStopContPnO(&b.err));
    EXPECT_EQ(b.err.Code(), ZOERR_NO_CONNECTION);
    EXPECT_TRUE(b.host.CmdStopContPnO());
}

TEST(AcquisitionState, ARefusedStartLeavesTheCountAndTheFormOfDelivery) {
    Bench b(Link::kSerial);
    ASSERT_TRUE(b.host.CmdReadSinglePnO(b.inbox.Handle()));
    b.inbox.Next(WM_ZO_DATA_READY);

    // The silent tracker keeps the restart pending, and while it is pending every start below is
    // refused.
    b.rig.FallSilent();
    ASSERT_TRUE(b.host.CmdDevRestartAsync(nullptr));
    EXPECT_FALSE(b.host.CmdStartContPnORaw(b.inbox.Handle(), &b.err));
    EXPECT_EQ(b.err.Code(), ZOERR_TOO_MANY_ASYNC);
    EXPECT_FALSE(b.host.CmdStartPointModeRaw(b.inbox.Handle()));
    EXPECT_FALSE(b.host.CmdReadSinglePnORaw(nullptr));
    ASSERT_TRUE(b.host.CmdStopAsync());
    EXPECT_EQ(b.host.ClientLastFrameCount(), 1u);

    // A plain frame handed straight to the delivery shows which form is in force: had a refused
    // raw start changed it, WM_ZO_RAWDATA_READY would come.
    CZoCommBufferInfo slot;
    slot.m_ucCmd = 'P';
    slot.m_dwSize = std::ranges::copy(b.Frame(5, 'P'), slot.m_ucData).out - slot.m_ucData;
    b.host.OnAsyncFrame(&slot);
    EXPECT_THAT(b.inbox.Rest(), ElementsAre(WM_ZO_DATA_READY));
}

// Stations 1 to 3 are detected and 1, 3 and 4 enabled, which leaves 1 and 3.
TEST(AcquisitionState, AFrameHoldsTheStationsThatAreEnabledAndDetected) {
    VirtualTracker tracker(Model::kCorvane, 4);
    tracker.With([](TrackerState& state) {
        state.detected = 0b0111;
        state.settings.stationMap = 0b1101;
        state.settings.stations[2].outputList = {kItemQuaternion};
    });
    MemoryCmdIF host(tracker);
    ASSERT_TRUE(host.Connect(ZOCNX_USB));
    eZoSensorStatus status{};
    ASSERT_TRUE(host.CmdReadStaStatus(status, 1)) << "the one command that learns what is detected";
    EXPECT_EQ(host.StationCount(), 2);
    // Two headers take 16 bytes, the default output of station 1 takes 26, and the quaternion of
    // station 3 takes 16.
    EXPECT_EQ(host.FrameSize(), 16u + 26 + 16);
}

TEST(AcquisitionState, WithoutAWindowADerivedClassHearsOfStartAndStop) {
    Bench b(Link::kSerial);
    std::vector<UINT> heard;
    b.host.m_pClientCBCtx = &heard;
    // A lambda without captures converts to the plain function pointer; the list reaches it
    // through the context.
    b.host.m_pfnClientCB = [](void* context, UINT message, WPARAM, LPARAM) -> LRESULT {
        static_cast<std::vector<UINT>*>(context)->push_back(message);
        return 0;
    };
    ASSERT_TRUE(b.host.CmdStartContPnO(nullptr));
    ASSERT_TRUE(b.rig.WaitFor(Text("C\r")));
    b.rig.Step(3);
    // The three frames are counted although the callback hears of none of them.
    EXPECT_TRUE(Eventually([&] { return b.host.ClientLastFrameCount() == 3; }));
    ASSERT_TRUE(b.host.CmdStopContPnO());
    EXPECT_THAT(heard, ElementsAre(WM_ZO_DATA_STARTED, WM_ZO_DATA_STOPPED));
}

TEST(SimulatedAcquisition, EachFrameCountsOnceAndCanBeDecoded) {
    Inbox inbox;
    // Declared before the host, so it outlives the host that writes to it. It holds over 30000
    // frames of 34 bytes before the first is overwritten.
    Bytes ring(1 << 20);
    CZoCmdIF host;
    host.Sim(TRUE);
    ASSERT_TRUE(host.Connect(ZOCNX_USB));
    ASSERT_TRUE(host.CmdReadSinglePnO(inbox.Handle()));
    EXPECT_EQ(inbox.Next(WM_ZO_DATA_READY).number, 1u);

    // These frames come by the clock, so they go to a ring that no delay can overrun.
    host.SetClientPnOBuffer(ring.data(), ring.size());
    ASSERT_TRUE(host.CmdStartContPnORaw(inbox.Handle()));
    inbox.Next(WM_ZO_DATA_STARTED);
    // PumpUntil leaves the notices in the inbox, so that they can be taken together with the stop
    // below.
    ASSERT_TRUE(inbox.PumpUntil([&] { return host.ClientLastFrameCount() >= 5; }));
    ASSERT_TRUE(host.CmdStopContPnO());

    std::vector<Notice> notices = inbox.Through(WM_ZO_DATA_STOPPED);
    notices.pop_back();
    // The start began the count again, so the earlier single frame is not in it and the two totals
    // agree.
    EXPECT_EQ(notices.size(), host.ClientLastFrameCount());
    for (Notice& notice : notices) {
        ASSERT_EQ(notice.id, WM_ZO_RAWDATA_READY);
        EXPECT_EQ(notice.bytes.size(), 34u);
        CZoSysFrame frame;
        ASSERT_TRUE(frame.Extract(notice.bytes.data(), notice.bytes.size(), host.DevConfig(), 0));
        EXPECT_TRUE(frame[0].HavePos());
    }
    EXPECT_EQ(host.FrameSize(), 34u);
}

// No other message may come before the one that ends the restart.
TEST(SimulatedAcquisition, ARestartIsOverAtOnce) {
    Inbox inbox;
    CZoCmdIF host;
    host.Sim(TRUE);
    ASSERT_TRUE(host.Connect(ZOCNX_SERIAL));
    ASSERT_TRUE(host.CmdDevRestartAsync(inbox.Handle()));
    EXPECT_EQ(inbox.Next(WM_ZO_CNX_READY).lParam, 1);
}

}  // namespace
}  // namespace zo::test
