/*
 * Checks how an error object turns a code, a device error, a command and device text into one line
 * of text. Set stores the parts, Parse joins them with " : ", and Clear removes the code and, by
 * its two flags, the command and the extra text. Two pieces of state lie outside the object: the
 * thread's last error, which Set reads for system codes and writes when it gets no object, and the
 * extra text, which all objects share. Cmd2Str, which makes a command printable, is checked for
 * its bounds as well.
 */
#include "zocmdif/foundation/zoerror.h"

#include <gmock/gmock.h>

#include <atomic>
#include <thread>

#include "tests/support/bytes.h"

namespace zo::test {
namespace {

using ::testing::AnyOf;
using ::testing::StartsWith;

std::wstring Line(eZoErrCode code, int devError = 0, const char* command = nullptr) {
    CZoError err;
    err.Set(code, devError, command);
    // Parse gives a pointer, so the text is copied into the returned string while err still lives.
    return err.Parse();
}

// The size counts the terminating zero, so a size of 3 leaves room for two characters.
std::wstring Printable(const char* command, int size = 32) {
    std::vector<wchar_t> text(size);
    return CZoError::Cmd2Str(text.data(), size, command);
}

TEST(Error, NamesWhatTheTrackerReported) {
    // Statuses come as letters or as numbers. Letters are mapped: 'a' to 'g' give 0x25 to 0x2b,
    // 'A' to 'G' give 0x32 to 0x38, and 'I' gives 0x39. 72 is the code of 'H' but counts as a
    // plain number, 0x48. 44 has a number with an empty text, 80 has no text at all, and negative
    // statuses are shown in decimal.
    const std::pair<int, std::wstring> cases[] = {
        {1, L"0x01 : Invalid Command"},
        {' ', L"00 : No Error"},
        {'u', L"0x31 : Out of Mapped Area"},
        {'a', L"0x25 : SRC Fail X (a)"},
        {'g', L"0x2b : SRC Fail XYZ (g)"},
        {'A', L"0x32 : SRC Fail X + BIT Errors (A)"},
        {'G', L"0x38 : SRC Fail XYZ + BIT Errors (G)"},
        {'I', L"0x39 : Built-In Test Error(s) detected"},
        {44, L"0x2c : "},
        {72, L"0x48 : Sensor Cal Data Error"},
        {80, L"0x50"},
        {-95, L"-95 : W6_ERROR_NO_CONNECTION"},
        {-80, L"-80 : Unrecogized W6 Error Code"},
    };
    for (const auto& [status, ending] : cases) {
        EXPECT_EQ(Line(ZOERR_DEVICE_REPORTED, status, "P"), L"P : Device reported error : " + ending);
    }
}

TEST(Error, HasATextForEveryCode) {
    EXPECT_STREQ(CZoError().Parse(), L"No Error");
    EXPECT_STREQ(CZoError::Parse(nullptr), L"");
    EXPECT_EQ(Line(eZoErrCode{0x20020005}), L"Read Resp Timed Out");
    EXPECT_EQ(Line(eZoErrCode{0x20021001}, 1), L"Host info : 1 : W6 Active Hub Count Changed");
    // A number without an entry gets the text of its band, here 0x2004 for the device. Numbers in
    // no known band count as host errors.
    EXPECT_EQ(Line(eZoErrCode{0x20040777}), L"Unknown Device Error");
    EXPECT_EQ(Line(eZoErrCode{5}), L"Unknown Host Error");
    EXPECT_EQ(Line(eZoErrCode{0x70000005}), L"Unknown Host Error");
}

// The numbers are the tracker's and its clients', so each name is checked against its number and its text.
TEST(Error, GivesEachCodeItsNumberAndText) {
    struct Case {
        unsigned long number;
        eZoErrCode name;
        const wchar_t* text;
    };
    // The upper half of a number is its band: 0x2001 for the system, 0x2002 for the host, 0x2004
    // for the device and 0x2008 for the API.
    const Case cases[] = {
        {0x20010000, ZOERR_SYSTEM, L""},
        {0x20010001, ZOERR_USB_CREATE, L"Host System USB Connection Create Error : "},
        {0x20010002, ZOERR_SERIAL_CREATE, L"Host System Serial Connection Create Error : "},
        {0x20010003, ZOERR_CNX_CONFIG, L"Host System Connection Configuration Error : "},
        {0x20010004, ZOERR_WRITE, L"Host System Write Error : "},
        {0x20010005, ZOERR_WRITE_WAIT, L"Host System Write Event Wait Error : "},
        {0x20010006, ZOERR_READ_WAIT, L"Host System Read Event Wait Error : "},
        {0x20010007, ZOERR_READ, L"Host System Read Error : "},
        {0x20010008, ZOERR_CLOSE_HANDLE, L"Host System Close Handle Error : "},
        {0x20010009, ZOERR_PIPE_CREATE, L"Host System Pipe Create Error : "},
        {0x2001000A, ZOERR_PIPE_DISCONNECT, L"Host System Pipe Disconnect Error : "},
        {0x2001000B, ZOERR_PIPE_WRITE, L"Host System Pipe Write Error : "},
        {0x2001000C, ZOERR_THREAD_CREATE, L"Host System Thread Create Error : "},
        {0x2001000D, ZOERR_THREAD_STATUS, L"Host System Get Thread Status Error : "},
        {0x2001000E, ZOERR_THREAD_TERMINATE, L"Host System Terminate Thread Error : "},
        {0x2001000F, ZOERR_DEVICE_IO_CONTROL, L"Host System DeviceIoControl Error : "},
        {0x20020000, ZOERR_HOST, L"Unknown Host Error"},
        {0x20020001, ZOERR_NO_CONNECTION, L"Host Connection Error: No Connection Established"},
        {0x20020002, ZOERR_BUILD_COMMAND, L"Host Error building tracker command string"},
        {0x20020003, ZOERR_PARSE_RESPONSE, L"Host Error parsing tracker response"},
        {0x20020004, ZOERR_INVALID_STATE, L"Host in invalid state to perform requested operation"},
        {0x20020005, ZOERR_READ_TIMEOUT, L"Read Resp Timed Out"},
        {0x20020006, ZOERR_FRAME, L"Comm Frame Error"},
        {0x20020007, ZOERR_TOO_MANY_ASYNC, L"Too many async operations"},
        {0x20020008, ZOERR_FRAME_OVERFLOW, L"Host Frame Overflow"},
        {0x20020009, ZOERR_FRAME_IGNORED, L"Frame ignored: no async operation"},
        {0x2002000A, ZOERR_MARKER_NOT_FOUND, L"Marker serial number not found"},
        {0x2002000B, ZOERR_CONT_MODE, L"Command sent in Cont mode, no response collected"},
        {0x20021001, ZOERR_HOST_INFO, L"Host info"},
        {0x20040000, ZOERR_DEVICE, L"Unknown Device Error"},
        {0x20040001, ZOERR_NOT_DETECTED, L"Device not detected on serial port"},
        {0x20040002, ZOERR_DEVICE_REPORTED, L"Device reported error"},
        {0x20040003, ZOERR_COMMAND_FAILED, L"Device command failed"},
        {0x20040004, ZOERR_NOT_RECOGNIZED, L"Device not recognized"},
        {0x20040005, ZOERR_NOT_FOUND, L"Device not found"},
        {0x20040006, ZOERR_INVALID_RESPONSE, L"Invalid Response from Device"},
        {0x20040007, ZOERR_VIRTUAL_DEVICE, L"Virtual Device Exception"},
        {0x20041001, ZOERR_DEVICE_TEXT, L"Device text msg"},
        {0x20080000, ZOERR_API, L"Unknown API Error"},
        {0x20080001, ZOERR_INVALID_ARGUMENT, L"Command has invalid argument(s)"},
        {0x20080002, ZOERR_INVALID_CONFIG, L"Invalid device configuration"},
        {0x20080003, ZOERR_NO_WINDOW, L"No HWND provided for Async result"},
        {0x20080004, ZOERR_USE_TRUNO, L"Use TRUNO TDX"},
        {0x20080005, ZOERR_USE_BRISKEL, L"Use BRISKEL TDX"},
        {0x20080006, ZOERR_USE_W6, L"Use W6 TDX"},
        {0x20080007, ZOERR_USE_CORVANE, L"Use CORVANE-BASED TDX"},
        {0x20080008, ZOERR_USE_TALMERE, L"Use TALMERE-BASED TDX"},
        {0x20080009, ZOERR_UNSUPPORTED, L"Unsupported Operation"},
        {0x2008000A, ZOERR_UNSUPPORTED_PARAMETER, L"Unsupported Command Parameter"},
        {0x2008000B, ZOERR_UNSUPPORTED_TRACKER, L"Unsupported Tracker"},
    };
    for (const auto& [number, name, text] : cases) {
        EXPECT_EQ(static_cast<unsigned long>(name), number) << text;
        // Only the start is compared, because system codes append the system's own error. The
        // empty text of ZOERR_SYSTEM matches any line, so that row really checks the number alone.
        EXPECT_THAT(Line(eZoErrCode(number)), StartsWith(text)) << std::hex << number;
    }
}

TEST(Error, CapturesTheSystemErrorOnlyInTheSystemBand) {
    SetLastError(5);
    EXPECT_THAT(Line(ZOERR_READ), StartsWith(L"Host System Read Error :  0x5 "));
    // Set anew, since the calls in between may have changed the last error. A code of the host
    // band must ignore it.
    SetLastError(5);
    EXPECT_EQ(Line(ZOERR_FRAME), L"Comm Frame Error");
}

TEST(Error, WithoutAnObjectUsesTheThreadsLastError) {
    CZoError::Set(nullptr, ZOERR_READ_TIMEOUT);
    EXPECT_EQ(GetLastError(), 0x20020005U);
    CZoError::Set(nullptr, CZoError(ZOERR_NOT_FOUND));
    EXPECT_EQ(GetLastError(), 0x20040005U);
    SetLastError(5);
    // A system code stands for an error the system has already recorded, so the 5 must survive
    // instead of being replaced by 0x20010007.
    CZoError::Set(nullptr, ZOERR_READ);
    EXPECT_EQ(GetLastError(), 5U);
}

TEST(Error, KeepsCommandAndDeviceTextUntilAskedToClearThem) {
    CZoError err;
    err.Set(ZOERR_DEVICE_TEXT, 0, "R");
    // The text holds a %s to show that Parse copies it and does not use it as a format.
    err.SetTextInfo(5, Text("50%s!").data());
    EXPECT_STREQ(err.Parse(), L"R : Device text msg : 50%s!");
    err.Clear(FALSE, FALSE);
    EXPECT_STREQ(err.Parse(), L"R : No Error : 50%s!");
    // Set without a command keeps the old R, but the device text no longer shows.
    err.Set(ZOERR_FRAME);
    EXPECT_STREQ(err.Parse(), L"R : Comm Frame Error");
    err.Clear(TRUE, FALSE);
    EXPECT_STREQ(err.Parse(), L"No Error");
}

TEST(Error, KeepsTheBriskelWordingUntilAssigned) {
    CZoError err;
    // SetBK switches the object to the other wording, with a decimal number and no text for it.
    // The switch survives Clear, Set and copying; assigning a plain error replaces it.
    err.SetBK(ZOERR_DEVICE_REPORTED, 3);
    err.Clear();
    err.Set(ZOERR_DEVICE_REPORTED, 4);
    err.SetTextInfo(2, Text("hi").data());
    EXPECT_STREQ(CZoError(err).Parse(), L"Device reported error: 4 : BRISKEL DEVICE ERROR : hi");
    err = CZoError(ZOERR_DEVICE_REPORTED, eZoDevError{4});
    EXPECT_STREQ(err.Parse(), L"Device reported error : 0x04 : Too Few Parameters");
}

TEST(Error, CutsEveryTextToItsField) {
    CZoError err;
    err.Set(ZOERR_INVALID_STATE, 0, std::string(40, 'c').c_str());
    err.SetTextInfo(60, Bytes(60, 't').data());
    EXPECT_EQ(err.Command(), std::wstring(31, L'c'));
    EXPECT_EQ(err.TextInfo(), std::string(50, 't'));
    // Uncut, the line would have 31 + 3 + 52 + 3 + 50 = 139 characters for command, message,
    // device text and the separators between them. Parse stops at 99.
    EXPECT_EQ(std::wstring(err.Parse()).size(), 99U);
}

TEST(Error, SharesOneExtraTextOfLimitedLength) {
    CZoError first, second;
    // The extra text outlives the objects, so whatever an earlier test left must go first.
    first.ClearExtra();
    first.SetExtra(L"one ");
    // The shared text is "one " by now, but an object that has set none itself reports null.
    EXPECT_EQ(second.ExtraMsg(), nullptr);
    second.SetExtra(L"two");
    EXPECT_STREQ(first.ExtraMsg(), L"one two");
    // SetExtra appends: 7 characters are there already, and the total is cut at 9999.
    second.SetExtra(std::wstring(12000, L'x').c_str());
    EXPECT_EQ(std::wstring(first.ExtraMsg()).size(), 9999U);
    second.Clear(FALSE, TRUE);
    EXPECT_FALSE(second.HasExtra());
    // The first object still counts as having extra text, so it gets the emptied shared text and
    // not null.
    EXPECT_STREQ(first.ExtraMsg(), L"");
}

TEST(Error, KnowsWhichDeviceErrorsComeWithFrames) {
    // 37 and 57 are tried together with their outer neighbours 36 and 58, which must not count.
    for (const int devError : {36, 37, 57, 58}) {
        EXPECT_EQ(CZoError(ZOERR_DEVICE_REPORTED, eZoDevError{devError}).IsRuntimeError(),
                  devError == 37 || devError == 57);
    }
    // ZOERR_FRAME is not a device report, so the device error stored with it does not matter.
    EXPECT_FALSE(CZoError(ZOERR_FRAME, ZODEVERR_OUT_OF_MAP).IsRuntimeError());
}

TEST(Error, PrintsACommandWithoutReadingOrWritingPastAnEnd) {
    // The literal is split because \x10 would otherwise take the 1 as a further hex digit. A first
    // character that is no letter or @ is shown as ^ and its code plus 0x40: 0x10 gives P, and *
    // (0x2A) gives j.
    EXPECT_EQ(Printable("\x10"
                        "1\r"),
              L"^P");
    EXPECT_EQ(Printable("**"), L"^j");
    EXPECT_EQ(Printable("@UTH1,2"), L"@UTH");
    EXPECT_EQ(Printable("@B"), L"@B");
    EXPECT_EQ(Printable("@\x80"), L"@\uFF80");
    // The character is negative here: -128 + 64 = -64, which widens to FFC0.
    EXPECT_EQ(Printable("\x80"), L"^\uFFC0");
    EXPECT_EQ(Printable("@UTH", 3), L"@U");
    EXPECT_EQ(Printable("\x16", 2), L"^");
    EXPECT_EQ(Printable("R4", 1), L"");
    EXPECT_EQ(Printable(""), L"^@");
    EXPECT_EQ(Printable(nullptr), L"");

    CZoStreamBuf stream;
    stream.sputn("H1,2,3", 6);
    // SetupP starts a new round at the front of the buffer, so R4 overwrites H1 and the old ",2,3"
    // still lies behind it. Only the new round may be printed.
    stream.SetupP();
    stream.sputn("R4", 2);
    wchar_t text[32];
    EXPECT_STREQ(CZoError::Cmd2Str(text, 32, stream), L"R4");
}

TEST(Error, IsNeverSeenHalfWritten) {
    CZoError shared;
    shared.Set(ZOERR_FRAME, 0, "AAAA");
    std::atomic<bool> done = false;
    std::thread writer([&] {
        // The two states differ in both command and code, so a mixture such as "BB : Comm Frame
        // Error" would give a torn read away.
        while (!done) {
            shared.Set(ZOERR_NOT_FOUND, 0, "BB");
            shared.Set(ZOERR_FRAME, 0, "AAAA");
        }
    });
    for (int i = 0; i < 2000; ++i) {
        // The check must not be fatal: leaving the test here would destroy a thread that has not
        // been joined, which ends the program.
        EXPECT_THAT(std::wstring(shared.Parse()),
                    AnyOf(L"AAAA : Comm Frame Error", L"BB : Device not found"));
    }
    done = true;
    writer.join();
}

}  // namespace
}  // namespace zo::test
