#pragma once

#include <array>
#include <concepts>
#include <cstdint>
#include <string>

#include "zocmdif/foundation/zostreambuf.h"
#include "zocmdif/platform/export.h"

/// The row of a preset table that a filter equals.
enum eTDXFilter : std::int32_t {
    ZOFILTER_PRESET0 = 0,
    ZOFILTER_PRESET1 = 1,
    ZOFILTER_PRESET2 = 2,
    ZOFILTER_PRESET3 = 3,
    ZOFILTER_NO_PRESET = 4,
};

namespace zo {

/// A filter whose l is this or more is off.
inline constexpr float kFilterOff = 1.0F;

}  // namespace zo

/// The four values s, l, h and m of one of the tracker's data filters. It starts disabled.
class ZO_API CTDXfilter {
public:
    CTDXfilter() = default;
    CTDXfilter(float s, float l, float h, float m) : m_values{s, l, h, m} {}

    operator float*() { return m_values.data(); }

    int Disabled() const { return m_values[1] >= zo::kFilterOff; }
    void Disable() { m_values[1] = zo::kFilterOff; }

protected:
    std::array<float, 4> m_values{0.2F, zo::kFilterOff, 0.8F, 0.8F};
};

/// A filter that knows which of the client's presets it is.
///
/// A preset table is four rows of four floats. It is the client's and must outlive the filter and its copies.
/// Reading a filter or changing single values leaves the preset number alone; `DiscernPreset` renews it.
class ZO_API CZoFilterInfo : public CTDXfilter {
public:
    CZoFilterInfo() = default;
    CZoFilterInfo(float s, float l, float h, float m, const void* presets = nullptr);
    explicit CZoFilterInfo(const float* values) : CTDXfilter(values[0], values[1], values[2], values[3]) {}
    CZoFilterInfo(const CTDXfilter& filter) : CTDXfilter(filter) {}

    /// Takes the values of that row. Without such a row the filter is disabled, and a number outside
    /// `eTDXFilter` then reads as `ZOFILTER_PRESET2`.
    CZoFilterInfo(eTDXFilter preset, const void* presets);

    /// Takes four values and looks for their preset.
    template <std::same_as<float> Float>
    CZoFilterInfo& operator=(const Float* values) {
        m_values = {values[0], values[1], values[2], values[3]};
        DiscernPreset(nullptr);
        return *this;
    }

    /// Compares the values alone, by `CZoMath::fpEQ`. All disabled filters are equal.
    bool operator==(const CZoFilterInfo& other) const;

    float& s() { return m_values[0]; }
    float& l() { return m_values[1]; }
    float& h() { return m_values[2]; }
    float& m() { return m_values[3]; }
    float s() const { return m_values[0]; }
    float l() const { return m_values[1]; }
    float h() const { return m_values[2]; }
    float m() const { return m_values[3]; }

    eTDXFilter Preset() const { return m_preset; }
    void Preset(eTDXFilter preset) { m_preset = preset; }
    void SetPresets(const void* presets) { m_presets = presets; }

    /// Finds the first row that equals this filter, in the given table or else in the one it has.
    void DiscernPreset(const void* presets);

    int Extract(CZoStreamBuf& buf);
    int Serialize(CZoStreamBuf& buf) const;

    /// Reads four numbers separated by white space.
    int Extract(const char* text);

    /// Both append.
    void ToCmdString(std::string& text) const;
    void ToDispString(std::wstring& text, const wchar_t* format, wchar_t separator) const;

private:
    const float* PresetRow(int row) const;

    eTDXFilter m_preset = ZOFILTER_NO_PRESET;
    const void* m_presets = nullptr;
};
