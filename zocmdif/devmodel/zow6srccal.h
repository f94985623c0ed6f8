#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "zocmdif/devmodel/zolabel.h"
#include "zocmdif/foundation/zomat3x3.h"
#include "zocmdif/foundation/zostreambuf.h"
#include "zocmdif/foundation/zotext.h"
#include "zocmdif/foundation/zotypebase.h"
#include "zocmdif/platform/export.h"

/// The calibration of a W6 source: 64 bytes that lie in memory as they travel. It belongs to one thread at
/// a time, and does not know whether its matrix is plain or scrambled.
class ZO_API CW6SrcCal {
public:
    /// "W6SD" in a new block, or the identity word of a `CZoDevInfo`.
    unsigned int& Hdr() { return m_header; }
    unsigned int Hdr() const { return m_header; }
    const char* SerNum() const { return m_serial; }
    void SetSerNum(const char* serial) { zo::CopyText(m_serial, serial); }
    unsigned char& Freq() { return m_frequency; }
    unsigned char Freq() const { return m_frequency; }

    /// The nine floats of the matrix.
    float* PCharz() { return m_charz.data(); }
    const float* PCharz() const { return m_charz.data(); }
    void SetCharz(const CZoMat3x3& charz);

    /// Scrambles the matrix with a new key. The key travels in the block, so this keeps nothing secret.
    void Encrypt();
    void Unencrypt() { XORCharz(); }
    void XORCharz();

    /// A failure changes nothing.
    int Extract(CZoStreamBuf& buf);
    int Serialize(CZoStreamBuf& buf) const { return CZoTypeBase::SerializeValue(this, buf, sizeof *this); }
    void ToDispString(std::wstring& text, const wchar_t* format, wchar_t separator) const;

private:
    std::uint32_t m_header = 'W' | '6' << 8 | 'S' << 16 | 'D' << 24;
    zo::Label m_serial{};
    std::uint8_t m_frequency = 0;
    [[maybe_unused]] std::array<std::uint8_t, 3> m_unused{};
    std::array<std::uint8_t, 4> m_random{};
    std::array<float, 9> m_charz{};
};

static_assert(sizeof(CW6SrcCal) == 64);
