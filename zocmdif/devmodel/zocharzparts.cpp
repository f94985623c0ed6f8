/*
 * Moves the characterization of a sensor, its windings and its cable, between fields, binary
 * stream, command text and display text. Binary and command text carry the winding values coil by
 * coil, while the display shows them group by group; one table of member pointers drives both
 * orders. The combined record writes the windings first and then the cable, and relies on how each
 * ends its text.
 */
#include "zocmdif/devmodel/zocharzparts.h"

#include <cmath>
#include <limits>

#include "zocmdif/foundation/zoformat.h"
#include "zocmdif/foundation/zomath.h"
#include "zocmdif/platform/win32.h"

namespace {

constexpr int kCoils = 3;

/// In the order in which the values of one coil travel.
constexpr struct {
    CZo3Vector CZoWindingChx::*values;
    const wchar_t* label;
} kWindingGroups[] = {
    {&CZoWindingChx::R, L"SNS-R      "},  {&CZoWindingChx::Ri, L"SNS-Ri     "},
    {&CZoWindingChx::Rv, L"SNS-Rv     "}, {&CZoWindingChx::L, L"SNS-L      "},
    {&CZoWindingChx::C, L"SNS-C      "},
};

/// Visits the fifteen values as they travel, until a visit gives false.
template <class Winding, class Visit>
bool EachValue(Winding& winding, const Visit& visit) {
    // All five values of one coil come before the next coil, so the seventh value is Ri of the
    // second coil.
    for (int coil = 0; coil < kCoils; ++coil) {
        for (const auto& group : kWindingGroups) {
            if (!visit((winding.*group.values)[coil])) return false;
        }
    }
    return true;
}

bool ExtractFloatAsInt(CZoStreamBuf& buf, int& value) {
    // This is 2^31, which a float holds exactly, unlike the largest int. Converting a number of
    // that size or more to int could overflow, and NaN needs its own test because it fails every
    // comparison. A number within range loses its fraction: 12.9 becomes 12.
    constexpr float kLimit = -static_cast<float>(std::numeric_limits<int>::min());
    float number = 0;
    if (!zo::ExtractAll(buf, number) || std::isnan(number) || std::abs(number) >= kLimit) return false;
    value = static_cast<int>(number);
    return true;
}

}  // namespace

int CZoFSData::Extract(const char* text) {
    CZo6Vector values(m_first, m_second);
    const int whole = values.Extract(text);
    // Both halves are written back even when the scan reports failure.
    values.To3Vectors(m_first, m_second);
    return whole;
}

// A null text gives FALSE before any conversion is tried.
int CZoFSData::ExtractT(const wchar_t* text) { return text && Extract(zo::Format("%ls", text).c_str()); }

void CZoFSData::ToCmdString(std::string& text) const {
    text += zo::CmdText(m_first) + zo::kCmdSeparator + zo::CmdText(m_second);
}

void CZoFSData::ToDispString(std::wstring& text, const wchar_t* format, wchar_t separator) const {
    m_first.ToDispString(text, format, separator);
    text += separator;
    m_second.ToDispString(text, format, separator);
}

int CZoWindingChx::Extract(CZoStreamBuf& buf) {
    // Reading stops at the first value that fails; those before it have already been overwritten.
    return EachValue(*this, [&](float& value) { return zo::ExtractAll(buf, value); });
}

int CZoWindingChx::Serialize(CZoStreamBuf& buf) const {
    return EachValue(*this, [&](float value) { return zo::SerializeAll(buf, value); });
}

bool CZoWindingChx::ExtractGroup(CZo3Vector& group, const wchar_t* text) {
    // Scanning into a local vector leaves `group` as it was unless the whole text can be read.
    CZo3Vector values;
    if (!values.ExtractT(text)) return false;
    group = values;
    return true;
}

// Width and precision have no effect. A separator follows each value, the last one too, so that
// the cable's text can be appended directly.
void CZoWindingChx::ToCmdString(std::string& text, int /*width*/, int /*precision*/, char separator) const {
    EachValue(*this, [&](float value) {
        text += zo::Format("%g%c", value, separator);
        return true;
    });
}

void CZoWindingChx::ToDispString(std::wstring& text, const wchar_t* format, wchar_t separator) const {
    for (const auto& group : kWindingGroups) {
        text += group.label;
        (this->*group.values).ToDispString(text, format, separator);
        text += L"\r\n";
    }
}

bool CZoCableChx::operator==(const CZoCableChx& other) const {
    return CZoMath::fpEQ(length, other.length) &&
           CZo3Vector(R, L, C) == CZo3Vector(other.R, other.L, other.C);
}

// The flag tells whether the length travels as a float or as an int. R, L and C are read only once
// the length has been accepted.
int CZoCableChx::Extract(CZoStreamBuf& buf, int lengthAsFloat) {
    return (lengthAsFloat ? ExtractFloatAsInt(buf, length) : zo::ExtractAll(buf, length)) &&
           zo::ExtractAll(buf, R, L, C);
}

int CZoCableChx::Extract(const wchar_t* text) {
    if (!text) return FALSE;
    const std::string narrow = zo::Format("%ls", text);
    CZo3Vector values(R, L, C);
    // The three floats are scanned from the point that `ScanInt` returns, and all four fields are
    // stored whatever the outcome.
    const int whole = values.Extract(zo::ScanInt(narrow.c_str(), length));
    *this = {length, values.x, values.y, values.z};
    return whole;
}

void CZoCableChx::ToCmdString(std::string& text, int /*width*/, int /*precision*/, char separator) const {
    text += zo::Format("%g%c%g%c%g%c%g%c", static_cast<double>(length), separator, R, separator, L, separator,
                       C, separator);
    // Drops the separator after C, since the cable ends a command's list of values.
    text.pop_back();
}

void CZoCableChx::ToDispString(std::wstring& text, const wchar_t* format, wchar_t separator) const {
    text += L"CBL-LENEX-R-L-C " + zo::Format(L"% 9d", length) + separator;
    CZo3Vector(R, L, C).ToDispString(text, format, separator);
}

// The order matters: the windings end with a separator and the cable without one, which joins 15 +
// 4 = 19 values with 18 separators.
void CZoExtSensChx::ToCmdString(std::string& text, int width, int precision, char separator) const {
    m_winding.ToCmdString(text, width, precision, separator);
    m_cable.ToCmdString(text, width, precision, separator);
}

void CZoExtSensChx::ToDispString(std::wstring& text, const wchar_t* format, wchar_t separator) const {
    text += L"WINDINGCHX\r\n";
    m_winding.ToDispString(text, format, separator);
    text += L"CABLECHX\r\n";
    m_cable.ToDispString(text, format, separator);
}
