// How an error is put into words.
#include <algorithm>
#include <iterator>
#include <span>

#include "zocmdif/foundation/zoerror.h"
#include "zocmdif/foundation/zoformat.h"
#include "zocmdif/foundation/zoformatcheck.h"

namespace {

struct CodeText {
    eZoErrCode code;
    const wchar_t* text;
};

// Rows are found by searching for the code, so their order is free, but if a code stood twice the
// first row would win. The empty text of ZOERR_SYSTEM still counts as a match: it keeps the band's
// text out and leaves the wording to the system error that Parse appends.
constexpr CodeText kCodeTexts[] = {
    {ZOERR_NONE, L"No Error"},
    {ZOERR_SYSTEM, L""},
    {ZOERR_USB_CREATE, L"Host System USB Connection Create Error : "},
    {ZOERR_SERIAL_CREATE, L"Host System Serial Connection Create Error : "},
    {ZOERR_CNX_CONFIG, L"Host System Connection Configuration Error : "},
    {ZOERR_WRITE, L"Host System Write Error : "},
    {ZOERR_WRITE_WAIT, L"Host System Write Event Wait Error : "},
    {ZOERR_READ_WAIT, L"Host System Read Event Wait Error : "},
    {ZOERR_READ, L"Host System Read Error : "},
    {ZOERR_CLOSE_HANDLE, L"Host System Close Handle Error : "},
    {ZOERR_PIPE_CREATE, L"Host System Pipe Create Error : "},
    {ZOERR_PIPE_DISCONNECT, L"Host System Pipe Disconnect Error : "},
    {ZOERR_PIPE_WRITE, L"Host System Pipe Write Error : "},
    {ZOERR_THREAD_CREATE, L"Host System Thread Create Error : "},
    {ZOERR_THREAD_STATUS, L"Host System Get Thread Status Error : "},
    {ZOERR_THREAD_TERMINATE, L"Host System Terminate Thread Error : "},
    {ZOERR_DEVICE_IO_CONTROL, L"Host System DeviceIoControl Error : "},
    {ZOERR_HOST, L"Unknown Host Error"},
    {ZOERR_NO_CONNECTION, L"Host Connection Error: No Connection Established"},
    {ZOERR_BUILD_COMMAND, L"Host Error building tracker command string"},
    {ZOERR_PARSE_RESPONSE, L"Host Error parsing tracker response"},
    {ZOERR_INVALID_STATE, L"Host in invalid state to perform requested operation"},
    {ZOERR_READ_TIMEOUT, L"Read Resp Timed Out"},
    {ZOERR_FRAME, L"Comm Frame Error"},
    {ZOERR_TOO_MANY_ASYNC, L"Too many async operations"},
    {ZOERR_FRAME_OVERFLOW, L"Host Frame Overflow"},
    {ZOERR_FRAME_IGNORED, L"Frame ignored: no async operation"},
    {ZOERR_MARKER_NOT_FOUND, L"Marker serial number not found"},
    {ZOERR_CONT_MODE, L"Command sent in Cont mode, no response collected"},
    {ZOERR_HOST_INFO, L"Host info"},
    {ZOERR_DEVICE, L"Unknown Device Error"},
    {ZOERR_NOT_DETECTED, L"Device not detected on serial port"},
    {ZOERR_DEVICE_REPORTED, L"Device reported error"},
    {ZOERR_COMMAND_FAILED, L"Device command failed"},
    {ZOERR_NOT_RECOGNIZED, L"Device not recognized"},
    {ZOERR_NOT_FOUND, L"Device not found"},
    {ZOERR_INVALID_RESPONSE, L"Invalid Response from Device"},
    {ZOERR_VIRTUAL_DEVICE, L"Virtual Device Exception"},
    {ZOERR_DEVICE_TEXT, L"Device text msg"},
    {ZOERR_API, L"Unknown API Error"},
    {ZOERR_INVALID_ARGUMENT, L"Command has invalid argument(s)"},
    {ZOERR_INVALID_CONFIG, L"Invalid device configuration"},
    {ZOERR_NO_WINDOW, L"No HWND provided for Async result"},
    {ZOERR_USE_TRUNO, L"Use TRUNO TDX"},
    {ZOERR_USE_BRISKEL, L"Use BRISKEL TDX"},
    {ZOERR_USE_W6, L"Use W6 TDX"},
    {ZOERR_USE_CORVANE, L"Use CORVANE-BASED TDX"},
    {ZOERR_USE_TALMERE, L"Use TALMERE-BASED TDX"},
    {ZOERR_UNSUPPORTED, L"Unsupported Operation"},
    {ZOERR_UNSUPPORTED_PARAMETER, L"Unsupported Command Parameter"},
    {ZOERR_UNSUPPORTED_TRACKER, L"Unsupported Tracker"},
};

// The code of the first name below; the others follow upwards without gaps, so a name's place in
// the array is its code. Index 5, W6_ERROR_NO_CONNECTION, is -95, and the last of the 20 names is
// -81. A name put in the middle would shift all those after it.
constexpr int kFirstW6Error = -100;
constexpr const wchar_t* kW6Names[] = {
    L"W6_ERROR_NO_FRAME_DATA_AVAIL",
    L"W6_ERROR_UNSUPPORTED_ACTION",
    L"W6_ERROR_UNSUPPORTED_TYPE",
    L"W6_ERROR_UNSUPPORTED_COMMAND",
    L"W6_ERROR_INVALID_STATION",
    L"W6_ERROR_NO_CONNECTION",
    L"W6_ERROR_NO_HUBS",
    L"W6_ERROR_FRAMERATE_SET",
    L"W6_ERROR_MEMORY_ALLOCATION",
    L"W6_ERROR_INVALID_SYSTEM_ID",
    L"W6_ERROR_SRC_CFG_FILE_OPEN",
    L"W6_ERROR_INVALID_SRC_CFG_FILE",
    L"W6_ERROR_UNABLE_TO_START_TIMER",
    L"W6_ERROR_HUB_NOT_ACTIVE",
    L"W6_ERROR_SYS_RESET_FAIL",
    L"W6_ERROR_DONGLE_CONNECTION",
    L"W6_ERROR_DONGLE_USB_CONFIGURATION",
    L"W6_ERROR_DONGLE_USB_INTERFACE_0",
    L"W6_ERROR_DUPLICATE_SYS_IDS",
    L"W6_ERROR_TOTAL",
};

/// A code without a text of its own has its band's, and a code outside the bands is the host's.
const wchar_t* BaseText(eZoErrCode code) {
    const eZoErrCode band = CZoError::ErrBand(code);
    // The code's own row is tried before the band's, so the general text appears only when there
    // is no special one.
    for (const eZoErrCode wanted : {code, band == ZOERR_NONE ? ZOERR_HOST : band}) {
        const auto row = std::ranges::find(kCodeTexts, wanted, &CodeText::code);
        if (row != std::end(kCodeTexts)) return row->text;
    }
    // Reached when neither the code nor its band has a row. The second call ends at once because
    // ZOERR_HOST is in the table; without that row the recursion would not stop.
    return BaseText(ZOERR_HOST);
}

// Parse returns a pointer to this buffer, so its text lasts until the next Parse on the same
// thread, and a caller who wants to keep it must copy it. Messages hold at most 99 characters and
// the terminator.
thread_local wchar_t g_szMsg[100];

}  // namespace

// Indexed directly by the device's error number, so a row must never move. Unused numbers hold an
// empty text, not null, because the formatter would print a null as "(null)". The row comments
// count in decimal, while Parse shows the number in hexadecimal.
const wchar_t* const CZoError::g_szDevErr[kDevErrorRows] = {
    /*  0 */ L"No Error",
    /*  1 */ L"Invalid Command",
    /*  2 */ L"Station Out of Range",
    /*  3 */ L"Invalid Parameter",
    /*  4 */ L"Too Few Parameters",
    /*  5 */ L"Too Many Parameters",
    /*  6 */ L"Parameter Below Limit",
    /*  7 */ L"Parameter Above Limit",
    /*  8 */ L"SP Comm Failure",
    /*  9 */ L"SP1 Init Failure",
    /* 10 */ L"SP2 Init Failure",
    /* 11 */ L"SP3 Init Failure",
    /* 12 */ L"SP4 Init Failure",
    /* 13 */ L"SP Not Detected",
    /* 14 */ L"SRC Init Failures",
    /* 15 */ L"Mem Alloc Error",
    /* 16 */ L"Excess Cmd Chars",
    /* 17 */ L"Exit UTH Mode",
    /* 18 */ L"SRC Read Error",
    /* 19 */ L"Read Only Command",
    /* 20 */ L"Non-Fatal Text Message",
    /* 21 */ L"Error Loading Map",
    /* 22 */ L"Error Synchronizing Sensors",
    /* 23 */ L"FATAL: Firmware Upgrade Required for USB IOProc Compatability",
    /* 24 */ L"IOProc Firmware Upgrade Recommended",
    /* 25 */ L"Error setting current levels -- Default set",
    /* 26 */ L"Indicated Receptor not Present",
    /* 27 */ L"Error aligning Receptor",
    /* 28 */ L"No Markers recognized by System",
    /* 29 */ L"Launch Error -- Launch Receptor is not aligned",
    /* 30 */ L"Wildcard not supported by this command",
    /* 31 */ L"No markers of this frequency have been installed on the system",
    /* 32 */ L"No Error",
    /* 33 */ L"No marker of this frequency has been launched",
    /* 34 */ L"Error Installing Marker",
    /* 35 */ L"Marker Serial Number not found for this frequency",
    /* 36 */ L"PROM operation failed",
    /* 37 */ L"SRC Fail X (a)",
    /* 38 */ L"SRC Fail Y (b)",
    /* 39 */ L"SRC Fail XY (c)",
    /* 40 */ L"SRC Fail Z (d)",
    /* 41 */ L"SRC Fail XZ (e)",
    /* 42 */ L"SRC Fail YZ (f)",
    /* 43 */ L"SRC Fail XYZ (g)",
    /* 44 */ L"",
    /* 45 */ L"",
    /* 46 */ L"",
    /* 47 */ L"",
    /* 48 */ L"",
    /* 49 */ L"Out of Mapped Area",
    /* 50 */ L"SRC Fail X + BIT Errors (A)",
    /* 51 */ L"SRC Fail Y + BIT Errors (B)",
    /* 52 */ L"SRC Fail XY + BIT Errors (C)",
    /* 53 */ L"SRC Fail Z + BIT Errors (D)",
    /* 54 */ L"SRC Fail XZ + BIT Errors (E)",
    /* 55 */ L"SRC Fail YZ + BIT Errors (F)",
    /* 56 */ L"SRC Fail XYZ + BIT Errors (G)",
    /* 57 */ L"Built-In Test Error(s) detected",
    /* 58 */ L"",
    /* 59 */ L"",
    /* 60 */ L"",
    /* 61 */ L"",
    /* 62 */ L"",
    /* 63 */ L"",
    /* 64 */ L"",
    /* 65 */ L"",
    /* 66 */ L"",
    /* 67 */ L"",
    /* 68 */ L"",
    /* 69 */ L"",
    /* 70 */ L"Unsupported receptor detected",
    /* 71 */ L"Acquiring Source Lock",
    /* 72 */ L"Sensor Cal Data Error",
};

const wchar_t* CZoError::ParseW6DevErr(int devError) {
    if (devError == ZODEVERR_NONE) return L"No Error";
    // std::ssize keeps the upper bound signed, here -80. With an unsigned size the bound would
    // wrap to a huge value, and a positive code such as 5 would pass the test and index far
    // outside the names.
    const bool known = devError >= kFirstW6Error && devError < kFirstW6Error + std::ssize(kW6Names);
    return known ? kW6Names[devError - kFirstW6Error] : L"Unrecogized W6 Error Code";
}

// The code is ignored and the text is the same for all; Parse prints the number and the device's
// own text beside it.
const wchar_t* CZoError::ParseBKDevErr(int /*devError*/) { return L"BRISKEL DEVICE ERROR"; }

// Both ends are checked because the number comes from the general devError field, which can also
// be negative.
const wchar_t* CZoError::ParseHostInfo(int info) {
    constexpr const wchar_t* kTexts[] = {L"None", L"W6 Active Hub Count Changed"};
    return info >= 0 && info < std::ssize(kTexts) ? kTexts[info] : L"Unrecogized Host Info Code";
}

const wchar_t* CZoError::Parse() const {
    // The fields are loaded once into a local copy, so that every part of the message is built
    // from the same load.
    const Fields fields = m_fields.Load();
    const int devError = fields.devError;

    // The part of the buffer that is still free. It starts at the terminator of the text so far,
    // which the next append overwrites.
    std::span<wchar_t> rest = g_szMsg;
    const auto append = [&rest]<class... Args>(zo::FormatOf<wchar_t, Args...> format, Args... args) {
        // FormatTo returns the uncut length, so it is limited to leave at least one element for
        // the terminator. A command "P" writes "P : " and leaves 96 of 100 elements; after a cut
        // one element is left, and later appends add nothing.
        rest = rest.subspan(std::min(zo::FormatTo(rest, format.Text(), args...), rest.size() - 1));
    };

    if (fields.command[0]) append(L"%s : ", fields.command);
    append(L"%s", BaseText(fields.code));
    if (fields.sysError) {
        const wchar_t* const sysText = _wcserror(static_cast<int>(fields.sysError));
        // A system error of 5 is shown as " 0x5 " and the runtime's text for it. The fallback to
        // an empty text keeps "(null)" out of the message.
        append(L" %#x %s", static_cast<unsigned>(fields.sysError), sysText ? sysText : L"");
    }

    // Outside ZOERR_DEVICE_REPORTED the devError field is not shown, except for ZOERR_HOST_INFO,
    // where it holds an info code: 1 gives "Host info : 1 : W6 Active Hub Count Changed".
    if (fields.code != ZOERR_DEVICE_REPORTED) {
        if (fields.textInfoLength) append(L" : %hs", fields.textInfo);
        if (fields.code == ZOERR_HOST_INFO) append(L" : %d : %s", devError, ParseHostInfo(devError));
    } else if (fields.family == Family::kBriskel) {
        append(L": %d : %s : %hs", devError, ParseBKDevErr(devError), fields.textInfo);
    } else if (devError < 0) {
        // The sign alone selects the W6 names, whatever the family is. This branch must come
        // before the table lookup, since a negative number cannot be an index.
        append(L" : %d : %s", devError, ParseW6DevErr(devError));
    } else if (devError >= kDevErrorRows) {
        // Numbers past the table have no text, so only the number is shown.
        append(L" : %#.2x", devError);
    } else {
        // The earlier branches leave only 0 to kDevErrorRows - 1 here. The precision gives at
        // least two hexadecimal digits: 3 becomes "0x03" and 26 becomes "0x1a", while 0 has no
        // prefix and becomes "00".
        append(L" : %#.2x : %s", devError, g_szDevErr[devError]);
    }
    return g_szMsg;
}
