// The values behind a station's frame, and which of them each output item carries.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <type_traits>

#include "zocmdif/devmodel/zooutputdata.h"
#include "zocmdif/foundation/zomat3x3.h"
#include "zocmdif/foundation/zotypes.h"

namespace zo {

/// Every value starts as zero, the quaternion too.
struct StationValues {
    CZoPoint pos;
    CZoOri euler;
    CZoDirCos dirCos;
    CZoQtrn qtrn{0, 0, 0, 0};
    std::uint32_t timestamp = 0;
    std::uint32_t frameCount = 0;
    std::int32_t stylus = 0;
    std::int32_t distortion = 0;
    std::int32_t extSync = 0;
    std::int32_t flag = 0;
    std::uint32_t trigger = 0;
    CZoMat3x3 cal;
    CZoMat3x3 raw;
    CZoMat3x3 norm;
    CZoMat3x3 adj;
    float snr = 0;
    float bk4CCurrent = 0;
    CZo3Vector bkSourceCurrent;
    CZo3Vector bk4CResponse;
    std::int32_t bkGainState = 0;
    CZoPoint point;
};

/// Calls `visit` with the value that the item carries, if it carries one.
template <class Values, class Visitor>
void VisitValue(Values& values, eZoOutputData item, const Visitor& visit) {
    switch (item) {
        case ZODATA_POSITION:
        case ZODATA_POSITION_EXT: return visit(values.pos);
        case ZODATA_EULER:
        case ZODATA_EULER_EXT: return visit(values.euler);
        case ZODATA_DIRCOS: return visit(values.dirCos);
        case ZODATA_QUATERNION: return visit(values.qtrn);
        case ZODATA_TIMESTAMP: return visit(values.timestamp);
        case ZODATA_FRAME_COUNT: return visit(values.frameCount);
        case ZODATA_STYLUS:
        case ZODATA_STYLUS_TEXT: return visit(values.stylus);
        case ZODATA_DISTORTION: return visit(values.distortion);
        case ZODATA_EXT_SYNC: return visit(values.extSync);
        case ZODATA_FLAG: return visit(values.flag);
        case ZODATA_TRIGGER:
        case ZODATA_TRIGGER_FIELDS: return visit(values.trigger);
        case ZODATA_UTH_CAL: return visit(values.cal);
        case ZODATA_UTH_RAW: return visit(values.raw);
        case ZODATA_UTH_NORM: return visit(values.norm);
        case ZODATA_UTH_ADJ: return visit(values.adj);
        case ZODATA_UTH_SNR: return visit(values.snr);
        case ZODATA_BK_4C_CURRENT: return visit(values.bk4CCurrent);
        case ZODATA_BK_SOURCE_CURRENT: return visit(values.bkSourceCurrent);
        case ZODATA_BK_4C_RESPONSE: return visit(values.bk4CResponse);
        case ZODATA_BK_GAIN_STATE: return visit(values.bkGainState);
        case ZODATA_POINT:
        case ZODATA_POINT_EXT: return visit(values.point);
        default: return;
    }
}

/// The memory of a value, which is also its form in a frame.
template <class Value>
auto MemoryOf(Value& value) {
    if constexpr (std::is_base_of_v<tag4VECTOR, Value>) {
        return MemoryOf(value.v);
    } else {
        static_assert(std::is_trivially_copyable_v<Value>);
        using Byte = std::conditional_t<std::is_const_v<Value>, const char, char>;
        return std::span<Byte, sizeof(Value)>(reinterpret_cast<Byte*>(&value), sizeof(Value));
    }
}

/// The bytes of the items that travel as text; empty for all others.
constexpr std::string_view ItemText(eZoOutputData item, bool stylusDown) {
    switch (item) {
        case ZODATA_SPACE: return " ";
        case ZODATA_CRLF: return "\r\n";
        case ZODATA_STYLUS_TEXT: return stylusDown ? " 1" : " 0";
        default: return {};
    }
}

/// A value that a frame can save and display without an output list.
struct StoredValue {
    eZoOutputData item;
    const wchar_t* format;
};

/// In the order of their bits, which is their order in a saved frame.
// clang-format off
inline constexpr StoredValue kStoredValues[] = {
    {ZODATA_POSITION,    L"% 8.3f"},
    {ZODATA_EULER,       L"% 8.3f"},
    {ZODATA_DIRCOS,      L"% 9.3G"},
    {ZODATA_QUATERNION,  L"% 10.4f"},
    {ZODATA_TIMESTAMP,   L"0x%x"},
    {ZODATA_FRAME_COUNT, L"%d"},
    {ZODATA_STYLUS,      L"% 1d"},
    {ZODATA_EXT_SYNC,    L"% 1d"},
    {ZODATA_FLAG,        L"% 1d"},
    {ZODATA_UTH_CAL,     L"% 9.5G"},
    {ZODATA_UTH_RAW,     L"% 9.5G"},
    {ZODATA_UTH_NORM,    L"% 9.5G"},
    {ZODATA_UTH_ADJ,     L"% 9.5G"},
    {ZODATA_UTH_SNR,     L"% 8.3f"},
    {ZODATA_DISTORTION,  L"% 1d"},
    {ZODATA_POINT,       L"% 8.3f"},
};
// clang-format on

}  // namespace zo
