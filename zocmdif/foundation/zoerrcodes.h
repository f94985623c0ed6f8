#pragma once

#include <cstdint>

/// What went wrong. The upper 16 bits are the band, and each band's first code names the band itself.
enum eZoErrCode : std::uint32_t {
    ZOERR_NONE = 0,

    // A call to the operating system failed. The error object also holds the system's error number.
    ZOERR_SYSTEM = 0x20010000,
    ZOERR_USB_CREATE = 0x20010001,
    ZOERR_SERIAL_CREATE = 0x20010002,
    ZOERR_CNX_CONFIG = 0x20010003,
    ZOERR_WRITE = 0x20010004,
    ZOERR_WRITE_WAIT = 0x20010005,
    ZOERR_READ_WAIT = 0x20010006,
    ZOERR_READ = 0x20010007,
    ZOERR_CLOSE_HANDLE = 0x20010008,
    ZOERR_PIPE_CREATE = 0x20010009,
    ZOERR_PIPE_DISCONNECT = 0x2001000A,
    ZOERR_PIPE_WRITE = 0x2001000B,
    ZOERR_THREAD_CREATE = 0x2001000C,
    ZOERR_THREAD_STATUS = 0x2001000D,
    ZOERR_THREAD_TERMINATE = 0x2001000E,
    ZOERR_DEVICE_IO_CONTROL = 0x2001000F,

    // The library itself could not go on.
    ZOERR_HOST = 0x20020000,
    ZOERR_NO_CONNECTION = 0x20020001,
    ZOERR_BUILD_COMMAND = 0x20020002,
    ZOERR_PARSE_RESPONSE = 0x20020003,
    ZOERR_INVALID_STATE = 0x20020004,
    ZOERR_READ_TIMEOUT = 0x20020005,
    ZOERR_FRAME = 0x20020006,
    ZOERR_TOO_MANY_ASYNC = 0x20020007,
    ZOERR_FRAME_OVERFLOW = 0x20020008,
    ZOERR_FRAME_IGNORED = 0x20020009,
    ZOERR_MARKER_NOT_FOUND = 0x2002000A,
    ZOERR_CONT_MODE = 0x2002000B,  ///< The command went out during continuous output; no reply was read.
    ZOERR_HOST_INFO = 0x20021001,  ///< The device error holds an information code.

    // The tracker did not do what was asked.
    ZOERR_DEVICE = 0x20040000,
    ZOERR_NOT_DETECTED = 0x20040001,
    ZOERR_DEVICE_REPORTED = 0x20040002,  ///< The device error holds the tracker's own indication.
    ZOERR_COMMAND_FAILED = 0x20040003,
    ZOERR_NOT_RECOGNIZED = 0x20040004,
    ZOERR_NOT_FOUND = 0x20040005,
    ZOERR_INVALID_RESPONSE = 0x20040006,
    ZOERR_VIRTUAL_DEVICE = 0x20040007,
    ZOERR_DEVICE_TEXT = 0x20041001,  ///< The tracker sent a message; the text info holds it.

    // The client asked for something that cannot be done.
    ZOERR_API = 0x20080000,
    ZOERR_INVALID_ARGUMENT = 0x20080001,
    ZOERR_INVALID_CONFIG = 0x20080002,
    ZOERR_NO_WINDOW = 0x20080003,
    ZOERR_USE_TRUNO = 0x20080004,
    ZOERR_USE_BRISKEL = 0x20080005,
    ZOERR_USE_W6 = 0x20080006,
    ZOERR_USE_CORVANE = 0x20080007,
    ZOERR_USE_TALMERE = 0x20080008,
    ZOERR_UNSUPPORTED = 0x20080009,
    ZOERR_UNSUPPORTED_PARAMETER = 0x2008000A,
    ZOERR_UNSUPPORTED_TRACKER = 0x2008000B,
};

/// The tracker's own error indication: 0 to 72 have a text, negative values are W6 codes, and any other
/// value is a status character as it came. The values that the library acts on have names.
enum eZoDevError : std::int32_t {
    ZODEVERR_NONE = 0,
    ZODEVERR_FIRMWARE_REQUIRED = 23,
    ZODEVERR_NO_MARKER_INSTALLED = 31,
    ZODEVERR_SOURCE_FAIL_X = 37,  ///< The first of seven, one for each combination of the axes.
    ZODEVERR_OUT_OF_MAP = 49,
    ZODEVERR_SOURCE_FAIL_X_BIT = 50,  ///< The same seven, together with built-in-test errors.
    ZODEVERR_BIT = 57,
};

namespace zo {

// A tracker's status characters. Zero also means no error, and every other one is a device error.
inline constexpr unsigned char kStatusOk = ' ';
inline constexpr unsigned char kStatusText = 0x14;  ///< The payload is a message from the device.
inline constexpr unsigned char kStatusOutOfMap = 'u';
inline constexpr unsigned char kStatusBIT = 'I';

}  // namespace zo
