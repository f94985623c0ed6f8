// The tuples in which a tracker speaks. All of them share these operations:
//
//   Extract, Serialize  The components as raw 4-byte values. FALSE at the first one that is not whole; those
//                       before it stay read or written.
//   ToCmdString         Appends them as a command carries them: signed, zero-filled, with a decimal point.
//   ToDispString        Appends them for people, each in the caller's printf format.
//   ==, !=              Floats compare by CZoMath::fpEQ.
//
// Whatever a tuple can be constructed from can also be assigned to it. The constructors from an array are
// templates, so that neither 0 nor {} nor a tuple of another length is taken for a pointer.
//
// Angles are azimuth, elevation and roll in degrees, for the rotation Rz(azimuth) Ry(elevation) Rx(roll).
#pragma once

#include <array>
#include <concepts>
#include <string>

#include "zocmdif/foundation/zostreambuf.h"
#include "zocmdif/foundation/zotypebase.h"
#include "zocmdif/platform/export.h"

namespace zo {

/// How commands carry a float unless they say otherwise: +01.50000,+00.00000
inline constexpr int kCmdWidth = 9;
inline constexpr int kCmdPrecision = 5;
inline constexpr char kCmdSeparator = ',';

/// The command text of a tuple or matrix.
template <class Tuple>
std::string CmdText(const Tuple& tuple, int width = kCmdWidth, int precision = kCmdPrecision) {
    std::string text;
    tuple.ToCmdString(text, width, precision, kCmdSeparator);
    return text;
}

}  // namespace zo

class CZoPnQt;
class CZoQtrn;

/// Two floats. Its display text also ends with the separator.
class ZO_API CZo2Vector {
public:
    CZo2Vector() = default;
    CZo2Vector(float first, float second = 0) : m_values{first, second} {}
    template <std::same_as<float> Float>
    CZo2Vector(const Float* values) : m_values{values[0], values[1]} {}

    operator float*() { return m_values.data(); }
    float& operator[](int index) { return m_values[index]; }
    float operator[](int index) const { return m_values[index]; }
    bool operator==(const CZo2Vector& other) const;
    void Zero() { m_values = {}; }

    static constexpr unsigned long Size() { return 8; }
    int Extract(CZoStreamBuf& buf) { return zo::ExtractAll(buf, m_values); }
    int Serialize(CZoStreamBuf& buf) const { return zo::SerializeAll(buf, m_values); }
    void ToCmdString(std::string& text, int width, int precision, char separator) const;
    void ToDispString(std::wstring& text, const wchar_t* format, wchar_t separator) const;

private:
    std::array<float, 2> m_values{};
};

/// Two integers. Its display text also ends with the separator; its command text has no use for a precision.
class ZO_API CZo2VectorInt {
public:
    CZo2VectorInt() = default;
    CZo2VectorInt(int first, int second = 0) : m_values{first, second} {}
    template <std::same_as<int> Int>
    CZo2VectorInt(const Int* values) : m_values{values[0], values[1]} {}

    operator int*() { return m_values.data(); }
    int& operator[](int index) { return m_values[index]; }
    int operator[](int index) const { return m_values[index]; }
    bool operator==(const CZo2VectorInt& other) const { return m_values == other.m_values; }
    void Zero() { m_values = {}; }

    static constexpr unsigned long Size() { return 8; }
    int Extract(CZoStreamBuf& buf) { return zo::ExtractAll(buf, m_values); }
    int Serialize(CZoStreamBuf& buf) const { return zo::SerializeAll(buf, m_values); }
    void ToCmdString(std::string& text, int width, int precision, char separator) const;
    void ToDispString(std::wstring& text, const wchar_t* format, wchar_t separator) const;

private:
    std::array<int, 2> m_values{};
};

/// Three floats with the algebra of a vector.
class ZO_API CZo3Vector {
public:
    CZo3Vector() = default;
    CZo3Vector(float first, float second = 0, float third = 0) : x(first), y(second), z(third) {}
    template <std::same_as<float> Float>
    CZo3Vector(const Float* values) : x(values[0]), y(values[1]), z(values[2]) {}

    operator float*() { return &x; }

    /// Any index but 1 and 2 gives x.
    float& operator[](int index) { return index == 1 ? y : index == 2 ? z : x; }
    float operator[](int index) const { return index == 1 ? y : index == 2 ? z : x; }
    bool operator==(const CZo3Vector& other) const;
    void Zero() { *this = CZo3Vector(); }

    CZo3Vector& operator+=(const CZo3Vector& other) {
        return *this = {x + other.x, y + other.y, z + other.z};
    }
    CZo3Vector& operator-=(const CZo3Vector& other) {
        return *this = {x - other.x, y - other.y, z - other.z};
    }
    CZo3Vector& operator*=(float factor) { return *this = {x * factor, y * factor, z * factor}; }
    void Scale(float factor) { *this *= factor; }

    /// The dot product.
    float operator*(const CZo3Vector& other) const { return x * other.x + y * other.y + z * other.z; }
    float operator*(float) const = delete;
    CZo3Vector Cross(const CZo3Vector& other) const;
    float Magnitude() const;

    /// A zero vector stays as it is.
    void Normalize();

    /// TRUE when any component is further than the threshold from the other's.
    int DeltaThresh(const CZo3Vector& other, float threshold) const;

    static constexpr unsigned long Size() { return 12; }
    int Extract(CZoStreamBuf& buf) { return zo::ExtractAll(buf, x, y, z); }
    int Serialize(CZoStreamBuf& buf) const { return zo::SerializeAll(buf, x, y, z); }

    /// Reads three numbers separated by white space.
    int Extract(const char* text);
    int ExtractT(const wchar_t* text);
    void ToCmdString(std::string& text, int width, int precision, char separator) const;
    void ToDispString(std::wstring& text, const wchar_t* format, wchar_t separator) const;

    float x = 0;
    float y = 0;
    float z = 0;
};

/// A position.
class ZO_API CZoPoint : public CZo3Vector {
public:
    using CZo3Vector::CZo3Vector;
    CZoPoint() = default;
    CZoPoint(const CZo3Vector& vector) : CZo3Vector(vector) {}
};

/// An orientation as Euler angles.
class ZO_API CZoOri : public CZo3Vector {
public:
    using CZo3Vector::CZo3Vector;
    CZoOri() = default;
    CZoOri(const CZo3Vector& vector) : CZo3Vector(vector) {}
    CZoOri(const CZoQtrn& q) { FromQtrn(true, q); }

    float& az() { return x; }
    float& el() { return y; }
    float& ro() { return z; }
    float az() const { return x; }
    float el() const { return y; }
    float ro() const { return z; }

    /// Gives radians unless `degrees` is set.
    void FromQtrn(int degrees, const CZoQtrn& q);
};

/// The direction of the half-space in which a sensor is taken to be.
class ZO_API CZoHemisphere : public CZo3Vector {
public:
    using CZo3Vector::CZo3Vector;
    CZoHemisphere() : CZo3Vector(1, 0, 0) {}
    CZoHemisphere(const CZo3Vector& vector) : CZo3Vector(vector) {}
};

struct tag4VECTOR {
    std::array<float, 4> v;
};

/// Four floats.
class ZO_API CZo4Vector : public tag4VECTOR, private CZoTypeBase {
public:
    CZo4Vector() : tag4VECTOR{} {}
    CZo4Vector(float first, float second = 0, float third = 0, float fourth = 0)
        : tag4VECTOR{{first, second, third, fourth}} {}
    template <std::same_as<float> Float>
    CZo4Vector(const Float* values) : CZo4Vector(values[0], values[1], values[2], values[3]) {}
    CZo4Vector(const CZo3Vector& vector) : CZo4Vector(vector.x, vector.y, vector.z, 0) {}
    virtual ~CZo4Vector() = default;

    operator float*() { return v.data(); }
    operator const float*() const { return v.data(); }
    float& operator[](int index) { return v[index]; }
    float operator[](int index) const { return v[index]; }
    bool operator==(const CZo4Vector& other) const;
    void Zero() { v = {}; }

    static constexpr unsigned long Size() { return 16; }
    int Extract(CZoStreamBuf& buf) { return zo::ExtractAll(buf, v); }
    int Serialize(CZoStreamBuf& buf) const { return zo::SerializeAll(buf, v); }
    void ToCmdString(std::string& text, int width, int precision, char separator) const;
    void ToDispString(std::wstring& text, const wchar_t* format, wchar_t separator) const;
};

/// An orientation as a quaternion, the scalar part first. It starts as no rotation.
class ZO_API CZoQtrn : public CZo4Vector {
public:
    using CZo4Vector::CZo4Vector;
    CZoQtrn() : CZo4Vector(1, 0, 0, 0) {}
    CZoQtrn(const CZo4Vector& vector) : CZo4Vector(vector) {}
    CZoQtrn(const CZoOri& angles) { FromEuler(true, angles); }

    float w() const { return v[0]; }
    float x() const { return v[1]; }
    float y() const { return v[2]; }
    float z() const { return v[3]; }

    void Unit() { *this = CZoQtrn(); }

    /// Takes radians unless `degrees` is set.
    void FromEuler(int degrees, const CZoOri& angles);

    /// To length 1, with a scalar part that is not negative. A zero quaternion stays as it is.
    void Normalize();
};

/// Six floats.
class ZO_API CZo6Vector {
public:
    CZo6Vector() = default;
    CZo6Vector(float a, float b = 0, float c = 0, float d = 0, float e = 0, float f = 0)
        : m_values{a, b, c, d, e, f} {}
    CZo6Vector(const CZo3Vector& first, const CZo3Vector& last)
        : m_values{first.x, first.y, first.z, last.x, last.y, last.z} {}
    template <std::same_as<float> Float>
    CZo6Vector(const Float* values) : CZo6Vector(CZo3Vector(values), CZo3Vector(values + 3)) {}

    operator float*() { return m_values.data(); }
    float operator[](int index) const { return m_values[index]; }
    float& operator[](int index) { return m_values[index]; }
    bool operator==(const CZo6Vector& other) const;
    void Zero() { m_values = {}; }
    void To3Vectors(CZo3Vector& first, CZo3Vector& last) const;

    CZo6Vector& operator+=(const CZo6Vector& other);
    CZo6Vector& operator-=(const CZo6Vector& other);
    CZo6Vector& operator*=(float factor);
    void Scale(float factor) { *this *= factor; }

    /// The dot product.
    float operator*(const CZo6Vector& other) const;
    float operator*(float) const = delete;

    static constexpr unsigned long Size() { return 24; }
    int Extract(CZoStreamBuf& buf) { return zo::ExtractAll(buf, m_values); }
    int Serialize(CZoStreamBuf& buf) const { return zo::SerializeAll(buf, m_values); }

    /// Reads six numbers separated by white space.
    int Extract(const char* text) { return zo::ScanFloats(text, m_values); }
    void ToCmdString(std::string& text, int width, int precision, char separator) const;
    void ToDispString(std::wstring& text, const wchar_t* format, wchar_t separator) const;

protected:
    std::array<float, 6> m_values{};
};

/// A position and Euler angles.
class ZO_API CZoPNO : public CZo6Vector {
public:
    using CZo6Vector::CZo6Vector;
    CZoPNO() = default;
    CZoPNO(const CZo6Vector& vector) : CZo6Vector(vector) {}
    CZoPNO(const CZoPnQt& pose);

    CZoPoint Pos() const { return CZoPoint(&m_values[0]); }
    CZoOri Ori() const { return CZoOri(&m_values[3]); }
    void ScalePos(float factor) { *this = CZoPNO(Pos() *= factor, Ori()); }
    void toPNQT(CZoPnQt& pose) const;
};

/// A position and a quaternion. Its display text has no separator between the two.
class ZO_API CZoPnQt {
public:
    CZoPnQt() = default;
    CZoPnQt(float x, float y, float z, float w, float qx, float qy, float qz)
        : m_pos(x, y, z), m_qtrn(w, qx, qy, qz) {}
    CZoPnQt(const CZoPoint& pos, const CZoQtrn& qtrn) : m_pos(pos), m_qtrn(qtrn) {}
    template <std::same_as<float> Float>
    CZoPnQt(const Float* values) : m_pos(values), m_qtrn(values + 3) {}
    CZoPnQt(const CZoPNO& pose) : m_pos(pose.Pos()), m_qtrn(pose.Ori()) {}

    CZoPoint& Pos() { return m_pos; }
    CZoQtrn& Qtrn() { return m_qtrn; }
    const CZoPoint& Pos() const { return m_pos; }
    const CZoQtrn& Qtrn() const { return m_qtrn; }
    bool operator==(const CZoPnQt& other) const { return m_pos == other.m_pos && m_qtrn == other.m_qtrn; }

    /// The origin, without rotation.
    void Zero() { *this = CZoPnQt(); }
    void ScalePos(float factor) { m_pos *= factor; }

    /// Gives radians unless `degrees` is set.
    void toPNO(CZoPNO& pose, int degrees = true) const;

    static constexpr unsigned long Size() { return CZoPoint::Size() + CZoQtrn::Size(); }
    int Extract(CZoStreamBuf& buf) { return zo::ExtractAll(buf, m_pos, m_qtrn); }
    int Serialize(CZoStreamBuf& buf) const { return zo::SerializeAll(buf, m_pos, m_qtrn); }
    void ToCmdString(std::string& text, int width, int precision, char separator) const;
    void ToDispString(std::wstring& text, const wchar_t* format, wchar_t separator) const;

private:
    CZoPoint m_pos;
    CZoQtrn m_qtrn;
};
