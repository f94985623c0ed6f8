/*
 * Checks how frames and replies that arrive on their own reach the client: as window messages, in
 * the client's ring buffer or through its pointers. Bench tests run a tracker over both links,
 * with an Inbox as the receiving window; the HandedUp tests call OnAsyncFrame directly with bytes
 * they have cut or joined themselves. A frame passes the beforeFrame hook, has its errors
 * announced, and then is announced as ready. Replies to commands share that path during continuous
 * output and must neither disturb the frames nor change the configuration when they are damaged.
 */
#include <stdexcept>

#include "tests/cmdif/acquisition.h"

namespace zo::test {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

using Delivery = testing::TestWithParam<Link>;
INSTANTIATE_TEST_SUITE_P(, Delivery, kBothLinks, testing::PrintToStringParamName());

constexpr char kStationMapLetter = 0x15;

/// A frame of one station that has so many bytes in all.
Bytes FrameOfSize(std::size_t size, unsigned char filling) {
    // The size includes the header, so it must be at least kHeaderSize; a smaller one would wrap
    // around in the unsigned subtraction.
    return Record("CV", 1, 'C', Bytes(size - kHeaderSize, filling));
}

/// Hands bytes up as the link does with a reply.
void HandUp(TrustingHost& host, CZoCommBufferInfo& slot, char letter, const Bytes& bytes) {
    std::ranges::copy(bytes, slot.m_ucData);
    // Only this many bytes count as received; the slot may hold others behind them from an earlier
    // call.
    slot.m_dwSize = bytes.size();
    slot.m_ucCmd = letter;
    host.OnAsyncFrame(&slot);
}

TEST_P(Delivery, ADeviceErrorIsAnnouncedRawThenPlainAndTheFrameFollows) {
    // The message numbers are written out so that the values themselves are pinned, not just their
    // names. Status u has a pair of messages of its own; the other two share one.
    const struct {
        char status;
        UINT raw, plain;
        int deviceError;
    } cases[] = {
        {'u', WM_USER + 1114, WM_USER + 1106, 49},
        {'a', WM_USER + 1113, WM_USER + 1101, 37},
        {'I', WM_USER + 1113, WM_USER + 1101, 57},
    };
    Bench b(GetParam());
    b.Start();
    for (const auto& c : cases) {
        b.tracker.With([&](TrackerState& state) { state.frameError = c.status; });
        const Notice raw = b.Step(c.raw);
        EXPECT_EQ(raw.wParam, ZOERR_DEVICE_REPORTED);
        EXPECT_EQ(raw.lParam, c.deviceError);

        const Notice plain = b.inbox.Next(c.plain);
        EXPECT_EQ(plain.error.Code(), ZOERR_DEVICE_REPORTED);
        EXPECT_EQ(plain.error.DevErr(), c.deviceError);
        // The plain error message carries the frame in wParam, the ready message in lParam; both
        // must mean the same frame.
        EXPECT_EQ(b.inbox.Next(WM_ZO_DATA_READY).lParam, static_cast<LPARAM>(plain.wParam));
    }

    b.tracker.With([](TrackerState& state) { state.frameError = 0; });
    // The three frames with errors were delivered and counted, so the sound one is number 4.
    EXPECT_EQ(b.Step().number, 4u);
    EXPECT_EQ(b.host.GetLastResult().DevErr(), 57) << "a sound frame leaves the last result";
}

TEST_P(Delivery, AnOverflowIsAnnouncedPlainThenRawUnlessTheDeviceHasAnError) {
    Bench b(GetParam());
    // Marks each frame as overflowed before it is processed, which saves flooding the link.
    b.host.beforeFrame = [](CZoCommBufferInfo& slot) { slot.m_bOverflow = TRUE; };
    b.Start();
    const Notice plain = b.Step(WM_ZO_DATA_ERROR);
    const Notice raw = b.inbox.Next(WM_ZO_RAWDATA_ERROR);
    const Notice ready = b.inbox.Next(WM_ZO_DATA_READY);
    EXPECT_EQ(plain.error.Code(), ZOERR_FRAME_OVERFLOW);
    EXPECT_EQ(static_cast<LPARAM>(plain.wParam), ready.lParam);
    EXPECT_EQ(raw.wParam, ZOERR_FRAME_OVERFLOW);
    EXPECT_EQ(raw.lParam, ready.lParam);
    EXPECT_EQ(ready.bytes, b.Frame(0));

    // The hook still sets the overflow, yet the device's own error is what gets announced, and raw
    // comes first again.
    b.tracker.With([](TrackerState& state) { state.frameError = 'u'; });
    b.Step(WM_ZO_RAWDATA_OUTOFMAP);
    b.inbox.Next(WM_ZO_DATA_OUTOFMAP);
    b.inbox.Next(WM_ZO_DATA_READY);
}

TEST_P(Delivery, AnEmptyFrameIsDroppedAfterItsErrorUnlessItIsWanted) {
    Bench b(GetParam(), 1);
    b.Start();
    b.rig.Send(Record("CV", 1, 'C', {}, 'u'));
    b.inbox.Next(WM_ZO_RAWDATA_OUTOFMAP);
    b.inbox.Next(WM_ZO_DATA_OUTOFMAP);
    const Notice first = b.Step();
    EXPECT_EQ(first.bytes, b.Frame(0));
    // The dropped frame is not counted either, though its error was announced.
    EXPECT_EQ(first.number, 1u);

    b.host.DiscardEmptyFrames(FALSE);
    b.rig.Send(Record("CV", 1, 'C'));
    EXPECT_EQ(b.inbox.Next(WM_ZO_DATA_READY).bytes, Record("CV", 1, 'C'));
}

TEST_P(Delivery, TheRingStartsOverWhenAFrameWouldReachItsEnd) {
    // With frames of 40 bytes, the next one is appended only if it ends before the last byte of
    // the ring. At 81 the second ends at 80 and fits; at 80 it would reach the end exactly, so it
    // goes back to 0. In 100 bytes the third would end at 120. A frame that fills a ring of 40
    // from its start is still accepted.
    const struct {
        std::size_t size;
        std::vector<int> offsets;
    } cases[] = {{100, {0, 40, 0, 40}}, {81, {0, 40, 0}}, {80, {0, 0}}, {40, {0, 0}}};
    Bench b(GetParam(), 1);
    b.StartRaw();
    unsigned char filling = 0;
    for (const auto& c : cases) {
        Bytes ring(c.size);
        b.host.SetClientPnOBuffer(ring.data(), ring.size());
        for (const int offset : c.offsets) {
            // A new filling for each frame keeps old bytes in the ring from passing for the new
            // frame.
            b.rig.Send(FrameOfSize(40, ++filling));
            const Notice ready = b.inbox.Next(WM_ZO_RAWDATA_READY);
            EXPECT_EQ(reinterpret_cast<unsigned char*>(ready.lParam), &ring[offset]) << c.size;
            EXPECT_EQ(ready.bytes, FrameOfSize(40, filling));

            unsigned char* last = nullptr;
            unsigned long lastSize = 0;
            b.host.GetClientLastPnO(last, lastSize);
            EXPECT_EQ(last, &ring[offset]);
            EXPECT_EQ(lastSize, 40u);
        }
    }
}

TEST_P(Delivery, TheRingComesBeforeThePointersAndThePlainMessageIgnoresBoth) {
    Bench b(GetParam());
    Bytes ring(1000);
    unsigned char* pointed = nullptr;
    unsigned long pointedSize = 0;
    unsigned char* last = nullptr;
    unsigned long lastSize = 0;
    b.host.SetClientPnOBuffer(ring.data(), ring.size());
    b.host.SetClientPnOPointer(&pointed, &pointedSize);
    b.Start();

    b.Step();
    // Sends the next frame back to the start of the ring: frame 1 replaces frame 0 instead of
    // following it.
    b.host.ResetClientPnOPtr();
    EXPECT_NE(ZoFrameRef::At(b.Step().lParam).bytes, ring.data());
    b.host.GetClientLastPnO(last, lastSize);
    EXPECT_EQ(last, ring.data());
    EXPECT_EQ(Bytes(last, last + lastSize), b.Frame(1));
    // While a ring is set, the client's pointers are left alone.
    EXPECT_EQ(pointed, nullptr);

    // Taking the ring away also forgets the last frame in it; from the next frame on, the pointers
    // are used and lead to the same bytes as the plain message.
    b.host.SetClientPnOBuffer(nullptr, 0);
    b.host.GetClientLastPnO(last, lastSize);
    EXPECT_EQ(last, nullptr);
    const ZoFrameRef frame = ZoFrameRef::At(b.Step().lParam);
    b.host.GetClientLastPnO(last, lastSize);
    EXPECT_EQ(pointed, frame.bytes);
    EXPECT_EQ(last, frame.bytes);
    EXPECT_EQ(Bytes(pointed, pointed + pointedSize), b.Frame(2));
}

TEST_P(Delivery, AFrameLargerThanTheRingIsAnOverflowAndComesWithoutIt) {
    Bench b(GetParam(), 1);
    // One byte too small for the frame, which must not be written even in part.
    Bytes ring(39);
    b.host.SetClientPnOBuffer(ring.data(), ring.size());
    b.StartRaw();
    b.rig.Send(FrameOfSize(40, 7));
    EXPECT_EQ(b.inbox.Next(WM_ZO_DATA_ERROR).error.Code(), ZOERR_FRAME_OVERFLOW);
    EXPECT_EQ(b.inbox.Next(WM_ZO_RAWDATA_ERROR).wParam, ZOERR_FRAME_OVERFLOW);
    EXPECT_EQ(b.inbox.Next(WM_ZO_RAWDATA_READY).bytes, FrameOfSize(40, 7));
    EXPECT_EQ(ring, Zeros(39));
}

TEST_P(Delivery, ASingleFrameGoesToItsOwnWindowDuringContinuousOutput) {
    Bench b(GetParam());
    Inbox asking;
    b.Start();
    ASSERT_TRUE(b.host.CmdReadSinglePnO(asking.Handle()));
    // The single frame has the letter P. It goes to the window named in the request, but shares
    // the frame count, so the continuous frame after it is number 2.
    EXPECT_EQ(asking.Next(WM_ZO_DATA_READY).bytes, b.Frame(0, 'P'));

    b.rig.Send(b.Frame(1));
    EXPECT_EQ(b.inbox.Next(WM_ZO_DATA_READY).number, 2u);
    EXPECT_THAT(asking.Rest(), IsEmpty());
}

TEST_P(Delivery, ASingleFrameDoesNotUndoAChangeOfWindow) {
    // The window and both flags are declared before the bench, so they outlive the worker that
    // uses them through the hook.
    Inbox later;
    std::atomic<bool> delivering = false;
    std::atomic<bool> changed = false;
    Bench b(GetParam());
    b.host.beforeFrame = [&](CZoCommBufferInfo&) {
        delivering = true;
        // Holds the single frame in the middle of its delivery until the windows have been
        // changed. This works only because the hook runs on another thread than the test.
        EXPECT_TRUE(Eventually([&] { return changed.load(); }));
    };
    b.Start();
    ASSERT_TRUE(b.host.CmdReadSinglePnO(nullptr));
    ASSERT_TRUE(Eventually([&] { return delivering.load(); }));
    ASSERT_TRUE(b.host.CmdStartContPnO(later.Handle()));
    b.host.SetWinHandle(b.inbox.Handle());
    changed = true;

    b.inbox.Next(WM_ZO_DATA_READY);
    // The held frame is done by now; if it had put back the window it started with, this
    // continuous frame would miss the new one.
    b.rig.Send(b.Frame(9));
    EXPECT_EQ(later.Next(WM_ZO_DATA_READY).bytes, b.Frame(9));
}

TEST_P(Delivery, AnExceptionCostsOneFrameAndNotTheWorker) {
    Bench b(GetParam());
    b.host.beforeFrame = [thrown = 0](CZoCommBufferInfo&) mutable {
        // Spoils two frames: the first continuous one and the single one sent after it.
        if (thrown++ < 2) throw std::runtime_error("a client's fault");
    };
    Inbox asking;
    b.Start();
    b.host.SetWinHandle(asking.Handle());
    b.rig.Step();
    b.rig.Send(b.Frame(50, 'P'));
    // The general window is now another one, so frame 1 arrives here only if the single frame's
    // failure left the window for continuous output in place.
    EXPECT_EQ(b.Step().bytes, b.Frame(1));
    EXPECT_TRUE(b.host.CmdStopContPnO());
}

TEST_P(Delivery, RepliesComeBetweenTheFramesAndLeaveThemWhole) {
    Bench b(GetParam());
    b.tracker.With([](TrackerState& state) { state.proms[2].tipOffset = {1.5f, -2, 3}; });
    b.Start();
    // Cleared so that the map found later can only come from the reply.
    b.host.DevConfig().SetStationMap(0);
    auto expectFrameNext = [&, number = 0]() mutable {
        EXPECT_EQ(b.inbox.Next(WM_ZO_DATA_READY).bytes, b.Frame(number++));
    };
    // During continuous output a read cannot wait for its answer: it returns false with
    // ZOERR_CONT_MODE, but the command has gone out and the reply comes as a message. The step
    // puts a frame behind that reply.
    const auto refusedButSent = [&](int result, const std::string& command) {
        EXPECT_FALSE(result);
        EXPECT_EQ(b.err.Code(), ZOERR_CONT_MODE);
        EXPECT_TRUE(b.rig.WaitFor(Text(command)));
        b.rig.Step();
    };

    unsigned long map = 0;
    // Byte 0x15 followed by the digit 0, as the octal escape ends after three digits.
    refusedButSent(b.host.CmdReadStationMap(map, &b.err), "\0250\r");
    const Notice mapReply = b.inbox.Next(WM_ZO_STAMAP_READY);
    EXPECT_EQ(mapReply.error.Code(), ZOERR_NONE);
    EXPECT_EQ(mapReply.bytes[3], kStationMapLetter);
    EXPECT_EQ(b.host.DevConfig().StationMap(), 0b11u);
    expectFrameNext();

    CZoPoint offset;
    refusedButSent(b.host.CmdReadStaTipOffset(offset, 2, &b.err), "N2\r");
    const Notice tipReply = b.inbox.Next(WM_ZO_RESP_TIPOFF);
    EXPECT_EQ(tipReply.error.Code(), ZOERR_NONE);
    EXPECT_EQ(tipReply.error.Command(), L"N");
    EXPECT_EQ(tipReply.bytes, Record("CV", 2, 'N', Floats({1.5f, -2, 3})));
    EXPECT_EQ(b.host.TwirlInfoArray()[2].TipOffset(), CZoPoint(1.5f, -2, 3));
    expectFrameNext();

    eZoFrameRate rate{};
    refusedButSent(b.host.CmdReadFrameRate(rate, &b.err), "R\r");
    // This reply has no message of its own and comes up as raw data, header included.
    EXPECT_EQ(b.inbox.Next(WM_ZO_RAWDATA_READY).bytes, Record("CV", 0, 'R', U32(4)));
    expectFrameNext();
}

TEST_P(Delivery, AReplyIsNotTakenForTheOneBehindIt) {
    Bench b(GetParam());
    b.Start();
    // Both replies and a frame are sent without waiting in between, so they may arrive together
    // and have to be split at their headers.
    b.rig.Send(Record("CV", 1, 'N', Floats({1, 2, 3})));
    b.rig.Send(Record("CV", 0, kStationMapLetter, U32(0b11)));
    b.rig.Step();
    b.inbox.Next(WM_ZO_RESP_TIPOFF);
    b.inbox.Next(WM_ZO_STAMAP_READY);
    EXPECT_EQ(b.inbox.Next(WM_ZO_DATA_READY).bytes, b.Frame(0));
}

TEST_P(Delivery, AReplyThatIsShortOrRefusedChangesNothing) {
    const struct {
        Bytes reply;
        eZoErrCode code;
    } cases[] = {
        {Record("CV", 0, kStationMapLetter, Zeros(3)), ZOERR_PARSE_RESPONSE},
        {Record("CV", 0, kStationMapLetter), ZOERR_PARSE_RESPONSE},
        {Record("CV", 1, 'N', Floats({1, 2}) + Zeros(3)), ZOERR_PARSE_RESPONSE},
        {Record("CV", 17, 'N', Floats({1, 2, 3})), ZOERR_PARSE_RESPONSE},
        {Record("CV", 255, 'N', Floats({1, 2, 3})), ZOERR_PARSE_RESPONSE},
        {Record("CV", 0, kStationMapLetter, Zeros(4), 3), ZOERR_DEVICE_REPORTED},
        {Record("CV", 1, 'N', Floats({1, 2, 3}), 3), ZOERR_DEVICE_REPORTED},
    };
    Bench b(GetParam(), 1);
    b.Start();
    for (const auto& c : cases) {
        b.rig.Send(c.reply);
        const Notice failure = b.inbox.Next(WM_ZO_DATA_ERROR);
        // No frame belongs to a bad reply, so the place of its pointer stays zero.
        EXPECT_EQ(failure.wParam, 0u);
        EXPECT_EQ(failure.error.Code(), c.code) << &c - cases;
    }
    EXPECT_EQ(b.host.DevConfig().StationMap(), 1u);
    EXPECT_EQ(b.host.TwirlInfoArray()[1].TipOffset(), CZoPoint(0, 0, 0));

    // The highest station accepted, one below the 17 refused above.
    b.rig.Send(Record("CV", 16, 'N', Floats({1, 2, 3})));
    b.inbox.Next(WM_ZO_RESP_TIPOFF);
}

TEST_P(Delivery, FreeFormBytesAreSentToTheWindow) {
    Bench b(GetParam());
    b.host.SetWinHandle(b.inbox.Handle());
    ASSERT_TRUE(b.host.m_pComm->CmdWaitForCnx(nullptr));
    // No record header here, so the bytes come up as they are, line end included.
    b.rig.Send(Text("ready\r\n"));
    EXPECT_EQ(b.inbox.Next(WM_ZO_FREEFORM_READY).bytes, Text("ready\r\n"));
}

TEST(HandedUp, WhatIsCutOffIsNotRead) {
    const auto cut = [](Bytes bytes, std::size_t size) {
        bytes.resize(size);
        return bytes;
    };
    Inbox inbox;
    TrustingHost host;
    host.SetWinHandle(inbox.Handle());
    host.DevConfig().SetStationMap(1);
    CZoCommBufferInfo slot;

    // Nothing at all, one byte less than the 8-byte header, and one byte less than a header with a
    // 4-byte map. If the missing byte were read anyway, the map would no longer be 1.
    for (const std::size_t size : {0, 7, 11}) {
        for (const char letter : {kStationMapLetter, 'N', '\0'}) {
            HandUp(host, slot, letter, cut(Record("CV", 1, letter, Words({6, 6, 6})), size));
            EXPECT_EQ(inbox.Next(WM_ZO_DATA_ERROR).error.Code(), ZOERR_PARSE_RESPONSE);
        }
    }
    EXPECT_EQ(host.DevConfig().StationMap(), 1u);

    HandUp(host, slot, 'P', cut(NumberedFrame(1), 7));
    EXPECT_EQ(inbox.Next(WM_ZO_RAWDATA_ERROR).wParam, ZOERR_PARSE_RESPONSE);
    EXPECT_THAT(inbox.Rest(), ElementsAre(WM_ZO_DATA_ERROR));
    // A frame without a whole header is reported in both forms but not counted.
    EXPECT_EQ(host.ClientLastFrameCount(), 0u);
}

TEST(HandedUp, OfRecordsWithoutALetterOnlyTheLastIsDelivered) {
    Inbox inbox;
    TrustingHost host;
    host.SetWinHandle(inbox.Handle());
    CZoCommBufferInfo slot;
    const Bytes last = Record("CV", 3, 0, Text("three"));

    HandUp(host, slot, 0, Record("CV", 1, 0, Text("one")) + Record("CV", 2, 0) + last);
    EXPECT_EQ(inbox.Next(WM_ZO_RAWDATA_READY).bytes, last);

    // An error in the middle record ends the matter: it is reported, and the sound record behind
    // it is not delivered, as the empty inbox at the end confirms.
    HandUp(host, slot, 0, Record("CV", 1, 0) + Record("CV", 2, 0, {}, 'a') + last);
    EXPECT_EQ(inbox.Next(WM_ZO_DATA_ERROR).error.DevErr(), 37);

    // A size of -8 cancels the 8-byte header, so a step to the next record would be 0 bytes long.
    // The walk has to stop there instead of turning in place.
    HandUp(host, slot, 0, Text("CV") + Zeros(4) + U16(-8) + last);
    EXPECT_THAT(inbox.Rest(), IsEmpty());
}

TEST(HandedUp, ThreeLettersMeanAFrame) {
    Inbox inbox;
    TrustingHost host;
    host.SetWinHandle(inbox.Handle());
    CZoCommBufferInfo slot;
    for (const char letter : {'P', 'p', 'u'}) {
        HandUp(host, slot, letter, NumberedFrame(1, 1, letter));
        EXPECT_EQ(inbox.Next(WM_ZO_DATA_READY).bytes, NumberedFrame(1, 1, letter));
    }
}

}  // namespace
}  // namespace zo::test
