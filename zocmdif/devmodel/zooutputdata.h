// The items that a station can report, and the one table that sizes, readers, writers and displays share.
#pragma once

#include <array>
#include <cstdint>

/// An item of an output list. A tracker may name codes that are not here; they take no bytes in a frame.
/// An `_EXT` item has the same bytes as its plain twin and is displayed with more digits.
enum eZoOutputData : std::int32_t {
    ZODATA_SPACE = 0,
    ZODATA_CRLF = 1,
    ZODATA_POSITION = 2,
    ZODATA_POSITION_EXT = 3,
    ZODATA_EULER = 4,
    ZODATA_EULER_EXT = 5,
    ZODATA_DIRCOS = 6,
    ZODATA_QUATERNION = 7,
    ZODATA_TIMESTAMP = 8,
    ZODATA_FRAME_COUNT = 9,
    ZODATA_STYLUS = 10,
    ZODATA_DISTORTION = 11,
    ZODATA_EXT_SYNC = 12,
    ZODATA_FLAG = 13,
    ZODATA_TRIGGER = 14,
    ZODATA_TRIGGER_FIELDS = 15,  ///< The trigger word, displayed as its eight fields.
    ZODATA_UTH_CAL = 100,
    ZODATA_UTH_RAW = 101,
    ZODATA_UTH_NORM = 102,
    ZODATA_UTH_ADJ = 103,
    ZODATA_UTH_SNR = 104,
    ZODATA_BK_4C_CURRENT = 108,
    ZODATA_BK_SOURCE_CURRENT = 109,
    ZODATA_BK_4C_RESPONSE = 110,
    ZODATA_BK_GAIN_STATE = 111,
    ZODATA_STYLUS_TEXT = 112,  ///< A blank, then '1' or '0'.
    ZODATA_POINT = 113,
    ZODATA_POINT_EXT = 114,
    ZODATA_NONE = 122,  ///< No item; also the number of codes.
};

/// The bits that tell which values a station's frame holds.
enum eZoDataBit : std::uint32_t {
    ZOBIT_NONE = 0,
    ZOBIT_POSITION = 0x1,
    ZOBIT_EULER = 0x2,
    ZOBIT_DIRCOS = 0x4,
    ZOBIT_QUATERNION = 0x8,
    ZOBIT_TIMESTAMP = 0x10,
    ZOBIT_FRAME_COUNT = 0x20,
    ZOBIT_STYLUS = 0x40,
    ZOBIT_EXT_SYNC = 0x80,
    ZOBIT_FLAG = 0x100,
    ZOBIT_TRIGGER = 0x200,
    ZOBIT_UTH_CAL = 0x400,
    ZOBIT_BRISKEL = ZOBIT_UTH_CAL,  ///< The four BRISKEL diagnostics have no bit of their own.
    ZOBIT_UTH_RAW = 0x800,
    ZOBIT_UTH_NORM = 0x1000,
    ZOBIT_UTH_ADJ = 0x2000,
    ZOBIT_UTH_SNR = 0x4000,
    ZOBIT_DISTORTION = 0x8000,
    ZOBIT_STATUS = 0x10000,
    ZOBIT_HOST_FRAME_COUNT = 0x20000,
    ZOBIT_POINT = 0x40000,
};

namespace zo {

struct OutputItem {
    eZoOutputData code = ZODATA_NONE;
    std::uint32_t size = 0;           ///< Bytes in a station's payload.
    eZoDataBit bit = ZOBIT_NONE;      ///< The value that it carries.
    const wchar_t* format = nullptr;  ///< How each of its numbers is displayed; null when it shows none.
};

// clang-format off
inline constexpr OutputItem kOutputItems[] = {
    {ZODATA_SPACE,              1, ZOBIT_NONE,        nullptr},
    {ZODATA_CRLF,               2, ZOBIT_NONE,        nullptr},
    {ZODATA_POSITION,          12, ZOBIT_POSITION,    L"% 8.3f"},
    {ZODATA_POSITION_EXT,      12, ZOBIT_POSITION,    L"% 13.6E"},
    {ZODATA_EULER,             12, ZOBIT_EULER,       L"% 8.3f"},
    {ZODATA_EULER_EXT,         12, ZOBIT_EULER,       L"% 13.6E"},
    {ZODATA_DIRCOS,            36, ZOBIT_DIRCOS,      L"% 8.3f"},
    {ZODATA_QUATERNION,        16, ZOBIT_QUATERNION,  L"% 16.8f"},
    {ZODATA_TIMESTAMP,          4, ZOBIT_TIMESTAMP,   L"0x%x"},
    {ZODATA_FRAME_COUNT,        4, ZOBIT_FRAME_COUNT, L"%d"},
    {ZODATA_STYLUS,             4, ZOBIT_STYLUS,      L"% 1d"},
    {ZODATA_DISTORTION,         4, ZOBIT_DISTORTION,  L"% 1d"},
    {ZODATA_EXT_SYNC,           4, ZOBIT_EXT_SYNC,    L"% 1d"},
    {ZODATA_FLAG,               4, ZOBIT_FLAG,        L"% 1d"},
    {ZODATA_TRIGGER,            4, ZOBIT_TRIGGER,     L"0x%08x"},
    {ZODATA_TRIGGER_FIELDS,     4, ZOBIT_TRIGGER,     L"% 1d"},
    {ZODATA_UTH_CAL,           36, ZOBIT_UTH_CAL,     L"% 9.6f"},
    {ZODATA_UTH_RAW,           36, ZOBIT_UTH_RAW,     L"% 9.6f"},
    {ZODATA_UTH_NORM,          36, ZOBIT_UTH_NORM,    L"% 9.6f"},
    {ZODATA_UTH_ADJ,           36, ZOBIT_UTH_ADJ,     L"% 9.6f"},
    {ZODATA_UTH_SNR,            4, ZOBIT_UTH_SNR,     L"% 8.3f"},
    {ZODATA_BK_4C_CURRENT,      4, ZOBIT_BRISKEL,     nullptr},
    {ZODATA_BK_SOURCE_CURRENT, 12, ZOBIT_BRISKEL,     nullptr},
    {ZODATA_BK_4C_RESPONSE,    12, ZOBIT_BRISKEL,     nullptr},
    {ZODATA_BK_GAIN_STATE,      4, ZOBIT_BRISKEL,     nullptr},
    {ZODATA_STYLUS_TEXT,        2, ZOBIT_STYLUS,      L"% 1d"},
    {ZODATA_POINT,             12, ZOBIT_POINT,       L"% 8.3f"},
    {ZODATA_POINT_EXT,         12, ZOBIT_POINT,       L"% 13.6E"},
};
// clang-format on

/// The table by code. The rows of codes without an item, the last among them, are empty.
inline constexpr auto kOutputItemsByCode = [] {
    std::array<OutputItem, ZODATA_NONE + 1> rows{};
    for (const OutputItem& item : kOutputItems) rows[item.code] = item;
    return rows;
}();

/// The row of any code, even one out of range.
constexpr const OutputItem& ItemOf(eZoOutputData code) {
    return kOutputItemsByCode[code >= 0 && code < ZODATA_NONE ? code : ZODATA_NONE];
}

constexpr bool IsUTHItem(eZoOutputData code) { return code >= ZODATA_UTH_CAL && code <= ZODATA_UTH_SNR; }

}  // namespace zo
