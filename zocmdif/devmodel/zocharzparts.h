// The measured parts of a characterization, which also travel on their own in commands and replies.
//
// They have the common operations of zotypes.h, and start as zeros.
#pragma once

#include <string>

#include "zocmdif/foundation/zostreambuf.h"
#include "zocmdif/foundation/zotypebase.h"
#include "zocmdif/foundation/zotypes.h"
#include "zocmdif/platform/export.h"

/// The six aperture values of a source.
class ZO_API CZoFSData {
public:
    CZoFSData() = default;
    CZoFSData(float a, float b, float c, float d, float e, float f) : m_first(a, b, c), m_second(d, e, f) {}
    template <std::same_as<double> Double>
    CZoFSData(Double a, Double b, Double c, Double d, Double e, Double f)
        : CZoFSData(float(a), float(b), float(c), float(d), float(e), float(f)) {}

    bool operator==(const CZoFSData&) const = default;
    const CZo3Vector& First() const { return m_first; }
    const CZo3Vector& Second() const { return m_second; }

    int Extract(CZoStreamBuf& buf) { return zo::ExtractAll(buf, m_first, m_second); }
    int Serialize(CZoStreamBuf& buf) const { return zo::SerializeAll(buf, m_first, m_second); }

    /// Reads six numbers separated by white space. Those before a missing one stay read.
    int Extract(const char* text);
    int ExtractT(const wchar_t* text);
    void ToCmdString(std::string& text) const;
    void ToDispString(std::wstring& text, const wchar_t* format, wchar_t separator) const;

private:
    CZo3Vector m_first;
    CZo3Vector m_second;
};

/// The electrical values of a sensor's three coils. Each group is indexed by coil.
class ZO_API CZoWindingChx {
public:
    bool operator==(const CZoWindingChx&) const = default;

    /// The values travel coil by coil, not group by group.
    int Extract(CZoStreamBuf& buf);
    int Serialize(CZoStreamBuf& buf) const;

    /// Each reads three numbers separated by white space, and changes its group only when all are there.
    int ExtractR(const wchar_t* text) { return ExtractGroup(R, text); }
    int ExtractRi(const wchar_t* text) { return ExtractGroup(Ri, text); }
    int ExtractRv(const wchar_t* text) { return ExtractGroup(Rv, text); }
    int ExtractL(const wchar_t* text) { return ExtractGroup(L, text); }
    int ExtractC(const wchar_t* text) { return ExtractGroup(C, text); }

    /// Ends with the separator, because the cable's values follow. Width and precision have no effect.
    void ToCmdString(std::string& text, int width, int precision, char separator) const;
    void ToDispString(std::wstring& text, const wchar_t* format, wchar_t separator) const;

    CZo3Vector R;
    CZo3Vector Ri;
    CZo3Vector Rv;
    CZo3Vector L;
    CZo3Vector C;

private:
    static bool ExtractGroup(CZo3Vector& group, const wchar_t* text);
};

/// The length and the electrical values of a sensor's cable.
class ZO_API CZoCableChx {
public:
    bool operator==(const CZoCableChx& other) const;

    /// A tracker's reply gives the length as a float, which is cut to a whole number. One that no int can
    /// hold fails the read.
    int Extract(CZoStreamBuf& buf, int lengthAsFloat);
    int Serialize(CZoStreamBuf& buf) const { return zo::SerializeAll(buf, length, R, L, C); }

    /// Reads an integer and three numbers separated by white space.
    int Extract(const wchar_t* text);

    /// Width and precision have no effect.
    void ToCmdString(std::string& text, int width, int precision, char separator) const;
    void ToDispString(std::wstring& text, const wchar_t* format, wchar_t separator) const;

    int length = 0;
    float R = 0;
    float L = 0;
    float C = 0;
};

/// What an extended sensor knows of its windings and its cable.
class ZO_API CZoExtSensChx {
public:
    bool operator==(const CZoExtSensChx&) const = default;

    CZoWindingChx& WindingChx() { return m_winding; }
    const CZoWindingChx& WindingChx() const { return m_winding; }
    CZoCableChx& CableChx() { return m_cable; }
    const CZoCableChx& CableChx() const { return m_cable; }
    void SetExtCableLen(int length) { m_cable.length = length; }

    int Extract(CZoStreamBuf& buf, int lengthAsFloat) {
        return m_winding.Extract(buf) && m_cable.Extract(buf, lengthAsFloat);
    }
    int Serialize(CZoStreamBuf& buf) const { return zo::SerializeAll(buf, m_winding, m_cable); }
    void ToCmdString(std::string& text, int width, int precision, char separator) const;
    void ToDispString(std::wstring& text, const wchar_t* format, wchar_t separator) const;

private:
    CZoWindingChx m_winding;
    CZoCableChx m_cable;
};
