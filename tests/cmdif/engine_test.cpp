/*
 * Checks how the host exchanges one command and its reply with a virtual tracker in memory. A test
 * scripts the bytes that answer the next command and sends a request, either through a finished
 * read or set method or by building and processing it by hand. It then compares the return value,
 * the caller's error object, the host's last result and the commands that the tracker saw. What
 * the host sends while connecting is thrown away first, so a transcript holds a test's own
 * commands.
 */
#include <gmock/gmock.h>

#include <thread>

#include "tests/cmdif/transcript.h"
#include "tests/support/memory_link.h"

namespace zo::test {
namespace {

class Engine : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(host.Connect(ZOCNX_USB, &err)) << err.Parse();
        tracker.TakeCommands();
    }

    /// Asks for the frame rate, and has the tracker give this reply.
    int Process(const Bytes& reply) {
        tracker.Answer("R\r", reply);
        return host.BuildCmd(ZOCMD_READ_FRAME_RATE) && host.ProcessCmd(&err, ZOCMD_READ_FRAME_RATE);
    }

    // Declared before the host, which is built on it and so has to be destroyed first.
    VirtualTracker tracker;
    MemoryCmdIF host{tracker};
    CZoError err;
    eZoFrameRate rate{};
};

TEST_F(Engine, ABadReplyFailsWithItsCodeAndTheNextCommandWorks) {
    // A header has eight bytes: preamble, station, letter, status, a spare byte and a two-byte
    // length. "CV\1R " stops after five, and the cut payload announces 20 bytes but brings 10.
    // Errors found in the frame name no command; a timeout and an unusable value name R.
    const struct {
        const char* what;
        Bytes reply;
        eZoErrCode code;
        const wchar_t* command;
    } cases[] = {
        {"silence", {}, ZOERR_READ_TIMEOUT, L"R"},
        {"short header", Text("CV\1R "), ZOERR_PARSE_RESPONSE, L""},
        {"foreign preamble", Record("XY", 0, 'R', U32(3)), ZOERR_NOT_RECOGNIZED, L""},
        {"cut payload", Text("KD\1R ") + U8(0) + U16(20) + Zeros(10), ZOERR_FRAME, L""},
        {"another command's", Record("CV", 0, 'U', U32(3)), ZOERR_FRAME, L""},
        {"device error", Record("CV", 0, 'R', U32(3), 'u'), ZOERR_DEVICE_REPORTED, L""},
        {"short value", Record("CV", 0, 'R', U16(3)), ZOERR_PARSE_RESPONSE, L"R"},
        {"text for a value", Record("CV", 0, 'R', U32(3), kTextMessage), ZOERR_PARSE_RESPONSE, L"R"},
    };
    for (const auto& bad : cases) {
        SCOPED_TRACE(bad.what);
        tracker.Answer("R\r", bad.reply);
        EXPECT_FALSE(host.CmdReadFrameRate(rate, &err));
        for (const CZoError& report : {err, host.GetLastResult()}) {
            EXPECT_EQ(report.Code(), bad.code);
            EXPECT_EQ(report.Command(), bad.command);
            EXPECT_EQ(report.DevErr() == ZODEVERR_OUT_OF_MAP, bad.code == ZOERR_DEVICE_REPORTED);
        }
        EXPECT_EQ(host.DevConfig().FrameRate(), ZORATE_FULL);

        // Whatever a bad reply left behind, such as the ten bytes of the cut payload, has to be
        // gone by now, or it would be read as the start of this answer.
        EXPECT_TRUE(host.CmdReadFrameRate(rate, &err));
        EXPECT_EQ(rate, ZORATE_FULL);
        EXPECT_EQ(err.Code(), ZOERR_NONE);
        EXPECT_EQ(host.GetLastResult().Code(), ZOERR_NONE);
    }
}

TEST_F(Engine, AcceptsEveryFormOfAGoodHeader) {
    for (const char* preamble : {"CV", "TM", "VR", "KD", "QV"}) {
        EXPECT_TRUE(Process(Record(preamble, 0, 'R')));
    }
    EXPECT_TRUE(Process(Record("CV", 0, 'R', {}, 0)));
    EXPECT_TRUE(Process(Record("CV", 0, 0)));
    // The length 0xFFFF with nothing behind it passes as an empty payload, not as 65535 missing
    // bytes.
    EXPECT_TRUE(Process(Text("CV\1R ") + U8(0) + U16(-1)));

    // The command has two characters, @B, and the reply may carry either of them as its letter.
    for (const char letter : {'@', 'B'}) {
        int enabled = FALSE;
        tracker.Answer("@B", Record("CV", 0, letter, U32(1)));
        EXPECT_TRUE(host.CmdReadBufEnabled(enabled, &err));
        EXPECT_EQ(enabled, TRUE);
    }
}

TEST_F(Engine, AReadBackThatDiffersFailsAndLeavesTheTrackersValue) {
    // The host's copy already holds the new rate, so only a real read-back can return it to
    // ZORATE_FULL after the ignored R3.
    host.DevConfig().SetFrameRate(ZORATE_HALF);
    tracker.Ignore("R3");
    EXPECT_FALSE(host.CmdSetFrameRate(ZORATE_HALF, &err));
    EXPECT_EQ(err.Code(), ZOERR_COMMAND_FAILED);
    EXPECT_EQ(host.DevConfig().FrameRate(), ZORATE_FULL);

    EXPECT_TRUE(host.CmdSetFrameRate(ZORATE_HALF, &err));
    EXPECT_EQ(Transcript(tracker), "R3 R R3 R");
}

TEST_F(Engine, DeviceTextPassesTheExchangeButIsNoValue) {
    // Sixty characters: the error object keeps the first 50, while the buffer and the identity
    // hold the whole text. The exchange succeeds with the last result set to ZOERR_DEVICE_TEXT,
    // but a command that needs a number fails.
    const std::string text = std::string(50, 'a') + "0123456789";
    const Bytes message = Record("CV", 0, '?', Text(text), kTextMessage);
    EXPECT_TRUE(Process(message));
    EXPECT_EQ(err.Code(), ZOERR_NONE);
    EXPECT_EQ(err.TextInfo(), text.substr(0, 50));
    EXPECT_EQ(host.GetLastResult().Code(), ZOERR_DEVICE_TEXT);
    EXPECT_EQ(host.m_strbuf.in_avail(), 60);

    tracker.Answer("R\r", message);
    EXPECT_FALSE(host.CmdReadFrameRate(rate, &err));
    EXPECT_EQ(err.TextInfo(), text.substr(0, 50));

    tracker.Answer("\x16", message);
    EXPECT_TRUE(host.CmdReadWhoAmI(&err));
    EXPECT_EQ(host.DevConfig().TrkWhoAmI(), text);
}

TEST_F(Engine, SendsNothingThatDoesNotFitOrWithoutAConnection) {
    EXPECT_FALSE(host.CmdSetConfigLabel(std::string(200, 'x').c_str(), &err));
    EXPECT_EQ(err.Code(), ZOERR_BUILD_COMMAND);

    host.Disconnect();
    EXPECT_FALSE(host.CmdReadFrameRate(rate, &err));
    EXPECT_EQ(err.Code(), ZOERR_NO_CONNECTION);
    EXPECT_EQ(err.Command(), L"");
    // Without an error object the code is left for GetLastError.
    EXPECT_FALSE(host.CmdReadFrameRate(rate));
    EXPECT_EQ(GetLastError(), ZOERR_NO_CONNECTION);
    EXPECT_EQ(Transcript(tracker), "");
}

TEST_F(Engine, DuringContinuousOutputACommandIsSentButNotConfirmed) {
    host.m_bCont = TRUE;
    EXPECT_FALSE(host.CmdSetUnits(TRUE, &err));
    EXPECT_EQ(err.Code(), ZOERR_CONT_MODE);
    EXPECT_EQ(Transcript(tracker), "U1");
    host.m_bCont = FALSE;
}

TEST_F(Engine, ACommandWithoutAReplyLeavesWhatComesUnread) {
    // The answer to U stays in the link. The next request reads it first and finds U where R
    // belongs.
    EXPECT_TRUE(host.CommSendCmdNoResp(ZOCMD_READ_UNITS, &err));
    EXPECT_EQ(host.GetLastResult().Command(), L"U");
    EXPECT_FALSE(host.CmdReadFrameRate(rate, &err));
    EXPECT_EQ(err.Code(), ZOERR_FRAME);
}

TEST_F(Engine, AnExactRequestReadsOneRecordOfAnyCommand) {
    // Both records belong to P, not R, and come from other stations, yet the first is taken. The
    // second waits in the link: with the tracker silent, the next request can get its device error
    // from there alone.
    tracker.Answer("R\r", Record("CV", 1, 'P', U32(7)) + Record("CV", 2, 'P', U32(8), 'u'));
    ASSERT_TRUE(host.BuildCmd(ZOCMD_READ_FRAME_RATE));
    EXPECT_TRUE(host.ProcessCmdExact(&err, ZOCMD_READ_FRAME_RATE)) << err.Parse();
    EXPECT_EQ(err.Command(), L"");
    EXPECT_EQ(Text({host.m_strbuf.GetGPtr(), static_cast<std::size_t>(host.m_strbuf.in_avail())}), U32(7));

    tracker.StaySilent("R\r");
    EXPECT_FALSE(host.ProcessCmdExact(&err, ZOCMD_READ_FRAME_RATE));
    EXPECT_EQ(err.Code(), ZOERR_DEVICE_REPORTED);

    host.Disconnect();
    EXPECT_FALSE(host.ProcessCmdExact(&err, ZOCMD_READ_FRAME_RATE));
    EXPECT_EQ(err.Code(), ZOERR_NO_CONNECTION);
}

TEST_F(Engine, ChecksATextReply) {
    const struct {
        const char* reply;
        const char* payload;
        eZoErrCode code;
    } cases[] = {
        {"00F  0\r", "0\r", ZOERR_NONE},
        {"00F  1234567\r", "1234567\r", ZOERR_NONE},
        {"00Fx 0\r\n", nullptr, ZOERR_DEVICE_REPORTED},
        {"01F  0\r\n", nullptr, ZOERR_NOT_FOUND},
        {"00U  0\r\n", nullptr, ZOERR_NOT_FOUND},
        {"00F 0\r", nullptr, ZOERR_NOT_FOUND},
        {"00F ", nullptr, ZOERR_NOT_FOUND},
        {"0", nullptr, ZOERR_NOT_FOUND},
    };
    for (const auto& text : cases) {
        SCOPED_TRACE(text.reply);
        // As a binary frame the text has to fail, but it stays in the buffer for TestAsciiResp. A
        // good payload starts after five characters and keeps its carriage return; a refused one
        // leaves the pointer null.
        ASSERT_FALSE(Process(Text(text.reply)));
        char* payload = nullptr;
        err = ZOERR_NOT_FOUND;
        EXPECT_EQ(host.TestAsciiResp(ZOCMD_READ_FORMAT, payload, 0, &err), text.payload != nullptr);
        EXPECT_STREQ(payload, text.payload);
        EXPECT_EQ(err.Code(), text.code);
    }
}

TEST_F(Engine, FindsTheDeviceErrorOfAFrameRecord) {
    for (const std::uint8_t status : {' ', '\0', 'u'}) {
        // The size counts the header too: 8 + 26 = 34, whether or not the status is an error.
        _BIN_HDR_STRUCT header = {ZOPREAMBLE_CORVANE, 1, 'C', status, 0, 26};
        unsigned long size = 0;
        EXPECT_EQ(host.ParseRTError(&header, &size), status == 'u');
        EXPECT_EQ(size, 34U);
        EXPECT_EQ(host.GetLastResult().Code(), status == 'u' ? ZOERR_DEVICE_REPORTED : ZOERR_NONE);
    }
    EXPECT_EQ(host.GetLastResult().DevErr(), ZODEVERR_OUT_OF_MAP);
}

TEST_F(Engine, RequestsOfTwoThreadsStayApart) {
    constexpr int kRounds = 500;
    std::thread other([this] {
        for (int i = 0; i < kRounds; ++i) {
            int metric = -1;
            ASSERT_TRUE(host.CmdReadUnits(metric));
            ASSERT_EQ(metric, 0);
        }
    });
    int good = 0;
    // Counted and not asserted, since an ASSERT would leave before the join, and destroying a
    // joinable thread ends the program.
    for (int i = 0; i < kRounds; ++i) good += host.CmdReadFrameRate(rate) && rate == ZORATE_FULL;
    other.join();
    EXPECT_EQ(good, kRounds);
}

}  // namespace
}  // namespace zo::test
