/*
 * Matches a filter's four values against the rows of a preset table, and converts them to and from
 * streams and text. Taking values from a plain array or with a table ends in `DiscernPreset`, so
 * the preset number comes from comparing values.
 */
#include "zocmdif/devmodel/zofilterinfo.h"

#include <algorithm>
#include <cstddef>

#include "zocmdif/foundation/zoformat.h"
#include "zocmdif/foundation/zomath.h"
#include "zocmdif/foundation/zotypebase.h"

namespace {

constexpr int kPresetRows = 4;
constexpr std::size_t kDisplaySizePerValue = 100;

}  // namespace

CZoFilterInfo::CZoFilterInfo(float s, float l, float h, float m, const void* presets)
    : CTDXfilter(s, l, h, m) {
    DiscernPreset(presets);
}

CZoFilterInfo::CZoFilterInfo(eTDXFilter preset, const void* presets)
    : m_preset(preset >= ZOFILTER_PRESET0 && preset <= ZOFILTER_NO_PRESET ? preset : ZOFILTER_PRESET2),
      m_presets(presets) {
    // The assignment searches the table again, so `m_presets` must already be set. If rows 1 and 2
    // are equal, asking for row 2 gives preset 1.
    if (presets && preset >= ZOFILTER_PRESET0 && preset < kPresetRows) *this = PresetRow(preset);
}

bool CZoFilterInfo::operator==(const CZoFilterInfo& other) const {
    if (Disabled() && other.Disabled()) return true;
    return std::ranges::equal(m_values, other.m_values, [](float a, float b) { return CZoMath::fpEQ(a, b); });
}

void CZoFilterInfo::DiscernPreset(const void* presets) {
    m_preset = ZOFILTER_NO_PRESET;
    if (presets) m_presets = presets;
    if (!m_presets) return;

    for (int row = 0; row < kPresetRows; ++row) {
        // This constructor only copies four floats and starts no search of its own, so the loop
        // does not recurse.
        if (*this == CZoFilterInfo(PresetRow(row))) {
            m_preset = static_cast<eTDXFilter>(row);
            return;
        }
    }
}

int CZoFilterInfo::Extract(CZoStreamBuf& buf) { return zo::ExtractAll(buf, m_values); }
int CZoFilterInfo::Serialize(CZoStreamBuf& buf) const { return zo::SerializeAll(buf, m_values); }
int CZoFilterInfo::Extract(const char* text) { return zo::ScanFloats(text, m_values); }

void CZoFilterInfo::ToCmdString(std::string& text) const {
    // A default filter appends "+0.200,+1.000,+0.800,+0.800".
    text += zo::Format("%+6.3f,%+6.3f,%+6.3f,%+6.3f", s(), l(), h(), m());
}

void CZoFilterInfo::ToDispString(std::wstring& text, const wchar_t* format, wchar_t separator) const {
    for (const float& value : m_values) {
        // Compares addresses, so the loop must bind by reference.
        if (&value != m_values.data()) text += separator;
        wchar_t formatted[kDisplaySizePerValue];
        zo::FormatTo(formatted, format, value);
        text += formatted;
    }
}

const float* CZoFilterInfo::PresetRow(int row) const {
    // Needs a table. Row 2 starts at float 8.
    return static_cast<const float*>(m_presets) + row * m_values.size();
}
