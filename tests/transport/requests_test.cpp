/*
 * Drives the synchronous requests of a link over a serial and a USB rig: opening, closing,
 * writing, and reading by count, until silence or by whole record. A test typically writes a
 * command or lets the rig send bytes, then compares what arrives and checks the error code and the
 * link's state. PreloadedLink takes the place of a device where only the record reading or the
 * header check of the base class matters.
 */
#include <cstdint>
#include <string>

#include "tests/transport/harness.h"

namespace zo::test {
namespace {

using Requests = OnBothLinks;
using SerialRequests = OnLink<Link::kSerial>;
ZO_TEST_BOTH_LINKS(Requests);

/// A link without a handle, which reads what the test has put into it.
class PreloadedLink : public ZoCommBase {
public:
    PreloadedLink() : ZoCommBase(nullptr) {}
    using ZoCommBase::ParseBinaryHeader;

    Bytes input;

protected:
    int OpenCmd(CZoError*) override { return TRUE; }
    int StartContCmd(void*, unsigned long, CZoError*) override { return TRUE; }
    int StartPointCmd(void*, unsigned long, CZoError*) override { return TRUE; }
    int StopContCmd(CZoError*) override { return TRUE; }
    // Hands over the whole input whatever count asks for, then empties it, so a further read
    // succeeds with a count of zero. The reply buffer must not be null.
    int ReadCmd(CZoStreamBuf* reply, unsigned long& count, CZoError*, unsigned long) override {
        count = reply->sputn(reinterpret_cast<char*>(input.data()), std::ssize(input));
        input.clear();
        return TRUE;
    }
};

TEST_P(Requests, AreServedOnlyWhileTheLinkIsOpen) {
    EXPECT_TRUE(link->Open(&err));
    EXPECT_TRUE(link->Connected() && link->Ready() && link->VerifyCnx());
    EXPECT_TRUE(Stop() && link->StopAsyncCmd(&err));

    EXPECT_TRUE(link->Close(&err));
    // Closing a closed link is no error, and waiting for a connection without one also reports
    // success, unlike the requests that follow.
    EXPECT_TRUE(link->Close(&err));
    EXPECT_TRUE(link->CmdWaitForCnx(&err));
    EXPECT_FALSE(link->Connected() || link->Ready());
    EXPECT_FALSE(Write("V") || Ask("V") || Start() || Stop());
    EXPECT_EQ(err.Code(), ZOERR_INVALID_STATE);

    ASSERT_TRUE(link->Open(&err));
    ASSERT_TRUE(Write("V"));
    EXPECT_EQ(Hear(kVersion.size()), kVersion);
}

TEST_P(Requests, AreRefusedWhileTheLinkIsBetweenStates) {
    for (const auto state : {ZOCOMM_OPENING, ZOCOMM_CLOSING, ZOCOMM_READING, ZOCOMM_CONT_STARTING,
                             ZOCOMM_CONT_STOPPING, ZOCOMM_ASYNC_STOPPING}) {
        Inside::Force(*link, state);
        err.Clear();
        // The chain goes on only while each call refuses, so a single request that is let through
        // fails the test. A refusal must also leave the forced state as it was.
        EXPECT_FALSE(link->Open(&err) || link->Close(&err) || Write("V") || Ask("V") || Start() || Stop());
        EXPECT_EQ(err.Code(), ZOERR_INVALID_STATE);
        EXPECT_EQ(State(), state);
    }
}

TEST_P(Requests, AMissingDeviceLeavesTheLinkClosed) {
    ASSERT_TRUE(link->Close(&err));
    rig.Unplug();
    EXPECT_FALSE(link->Open(&err));
    EXPECT_EQ(err.Code(), GetParam() == Link::kUsb ? ZOERR_USB_CREATE : ZOERR_SERIAL_CREATE);
    EXPECT_FALSE(link->Connected());
    EXPECT_EQ(State(), ZOCOMM_IDLE);
}

TEST_P(Requests, AReplyInPiecesIsReadWhole) {
    rig.Split(5);
    CZoStreamBuf command;
    command.sputn("xV", 2);
    ASSERT_TRUE(link->Write(command, &err));
    EXPECT_EQ(Hear(kVersion.size()), kVersion);
    EXPECT_EQ(rig.Received(), Text("xV"));
}

TEST_P(Requests, SilenceFailsOnlyAReadThatNeedsBytes) {
    CZoStreamBuf reply;
    unsigned long count = 0;
    // A count of zero takes whatever is there, so silence is a success with nothing read. The
    // count of five below demands bytes and therefore times out. In both cases count comes back as
    // the number read, and the link stays ready.
    EXPECT_TRUE(link->ReadSync(&reply, count, &err));
    EXPECT_EQ(count, 0U);
    count = 5;
    EXPECT_FALSE(link->ReadSync(&reply, count, &err));
    EXPECT_EQ(err.Code(), ZOERR_READ_TIMEOUT);
    EXPECT_EQ(count, 0U);
    EXPECT_EQ(State(), ZOCOMM_READY);
}

TEST_P(Requests, ReadingUntilSilenceEndsOnADeviceThatNeverStops) {
    constexpr unsigned long kLongestRecord = kHeaderSize + INT16_MAX;
    rig.Babble(Bytes(900, '#'));
    unsigned long count = 0;
    ASSERT_TRUE(Eventually([&] {
        // The count is both request and result, so it has to be set again for each try. An early
        // try may end before the device has produced enough.
        count = ZoCommBase::kUntilSilence;
        return link->ReadSync(nullptr, count, &err) && count > kLongestRecord;
    }));
    // The read gives up once it has passed the longest possible record, and may overshoot by one
    // slot at most.
    EXPECT_LE(count, kLongestRecord + kSlotSize);
}

TEST_P(Requests, AnUnpluggedDeviceFailsThem) {
    rig.Unplug();
    EXPECT_FALSE(Write("V"));
    EXPECT_EQ(err.Code(), ZOERR_WRITE);
    unsigned long count = 5;
    EXPECT_FALSE(link->ReadSync(nullptr, count, &err));
    EXPECT_EQ(err.Code(), ZOERR_READ);
    // Closing has to succeed even with the device gone.
    EXPECT_TRUE(link->Close(&err));
}

TEST_P(Requests, LoggingPutsTheTrafficIntoTheErrorsExtraText) {
    link->Log(TRUE);
    err.Clear();
    ASSERT_TRUE(Write("V1\r"));
    ASSERT_EQ(Hear(kVersion.size()), kVersion);
    const std::wstring extra = err.ExtraMsg();
    // The command is logged as text and in hex: V, 1 and the carriage return are 56, 31 and 0d.
    EXPECT_NE(extra.find(L"ZoCommBase::WriteCmd writing 3 bytes: V1\r:  56 31 0d \r\n"), extra.npos);
    EXPECT_NE(extra.find(L"::ReadCmd - read:  43 56 00 56"), extra.npos);
}

TEST_F(SerialRequests, WhatFollowsARecordIsKeptForTheNextRead) {
    rig.Send(Frame(1) + Frame(2) + Text("tail"));
    // With both records and the tail already sent, one read of the port can bring more than one
    // record. The surplus has to survive from each exact read to the next, and then reach the
    // plain read of the tail.
    ASSERT_TRUE(rig.WaitUntilSent());
    for (const int number : {1, 2}) {
        CZoStreamBuf record;
        unsigned long count = 0;
        ASSERT_TRUE(link->ReadSyncExact(&record, count, &err));
        EXPECT_EQ(Written(record), Frame(number));
        EXPECT_EQ(count, Frame(number).size());
    }
    EXPECT_EQ(Hear(4), Text("tail"));
}

TEST_F(SerialRequests, ClosingForgetsWhatWasReadAhead) {
    rig.Send(Frame(1) + Frame(2));
    ASSERT_TRUE(rig.WaitUntilSent());
    unsigned long count = 0;
    ASSERT_TRUE(link->ReadSyncExact(nullptr, count, &err));
    ASSERT_TRUE(link->Close(&err) && link->Open(&err));
    // If closing kept the bytes read ahead, this read would return Frame(2) instead of timing out.
    EXPECT_FALSE(link->ReadSyncExact(nullptr, count, &err));
    EXPECT_EQ(err.Code(), ZOERR_READ_TIMEOUT);
}

TEST(SerialWrite, FailsWhenTheDeviceTakesOnlyAPart) {
    const Cable nobodyReads(Link::kSerial);
    ZoCommSer link(nullptr);
    CZoError err;
    ASSERT_TRUE(link.Open(nobodyReads.Port(), 115200, 0, &err));
    // Nothing takes bytes from the other end, so 1048576 bytes are more than the line can hold.
    // The write then ends by its time-out with only a part sent, which has to count as a failure.
    Bytes flood(1 << 20);
    EXPECT_FALSE(link.Write(flood.data(), flood.size(), &err));
    EXPECT_EQ(err.Code(), ZOERR_WRITE);
}

TEST(LinkWithoutHandle, ReadsRecordsThroughReadCmd) {
    PreloadedLink link;
    CZoError err;
    ASSERT_TRUE(link.Open(&err));
    link.input = Frame(7);
    CZoStreamBuf record;
    unsigned long count = 0;
    ASSERT_TRUE(link.ReadSyncExact(&record, count, &err));
    EXPECT_EQ(Written(record), Frame(7));
    EXPECT_TRUE(link.Close(&err));
}

TEST(HeaderCheck, TakesTheFivePreamblesAndWhatFitsASlot) {
    // With a body of this size, header and body together fill one slot exactly.
    constexpr int kLargestBody = kSlotSize - kHeaderSize;
    const auto header = [](const char* preamble, int length) {
        return Text(preamble) + U8(1) + U8('P') + U16(0) + U16(length);
    };
    // The length is tried on both sides of its limit: kLargestBody passes and one more is a frame
    // error. INT16_MIN is refused too, so a negative length cannot slip through as a small one.
    // The last case has seven bytes, one short of the eight that the lambda builds, and so is no
    // complete header.
    const std::pair<Bytes, eZoErrCode> cases[] = {
        {header("CV", kLargestBody), ZOERR_NONE},      {header("TM", kLargestBody), ZOERR_NONE},
        {header("VR", kLargestBody), ZOERR_NONE},      {header("KD", kLargestBody), ZOERR_NONE},
        {header("QV", kLargestBody), ZOERR_NONE},      {header("01", 4), ZOERR_NOT_RECOGNIZED},
        {header("CV", kLargestBody + 1), ZOERR_FRAME}, {header("CV", INT16_MIN), ZOERR_FRAME},
        {Text("CV") + Zeros(5), ZOERR_PARSE_RESPONSE},
    };
    PreloadedLink link;
    // Each case is copied, because the array is const and the parser takes a pointer to bytes it
    // may change.
    for (auto [bytes, expected] : cases) {
        SCOPED_TRACE(testing::PrintToString(bytes));
        CZoError err;
        unsigned long available = bytes.size();
        unsigned long body = 0;
        unsigned char letter = 0;
        const bool passes = link.ParseBinaryHeader(bytes.data(), &available, body, letter, &err, FALSE);
        EXPECT_EQ(err.Code(), expected);
        EXPECT_EQ(passes, expected == ZOERR_NONE);
        // After a pass the outputs hold the body size and the command letter. After a refusal the
        // two together must not look like that.
        EXPECT_EQ(body == kLargestBody && letter == 'P', passes);
    }
}

}  // namespace
}  // namespace zo::test
