#pragma once

#include <algorithm>
#include <array>
#include <concepts>
#include <string>

#include "zocmdif/foundation/zostreambuf.h"
#include "zocmdif/foundation/zotypes.h"
#include "zocmdif/platform/export.h"

/// A 3 x 3 matrix of floats, row by row, with the common operations of zotypes.h. It starts as all zeros.
class ZO_API CZoMat3x3 {
public:
    CZoMat3x3() = default;
    CZoMat3x3(float xx, float xy, float xz, float yx, float yy, float yz, float zx, float zy, float zz)
        : m_values{xx, xy, xz, yx, yy, yz, zx, zy, zz} {}
    template <std::same_as<double> Double>
    CZoMat3x3(Double xx, Double xy, Double xz, Double yx, Double yy, Double yz, Double zx, Double zy,
              Double zz)
        : CZoMat3x3(float(xx), float(xy), float(xz), float(yx), float(yy), float(yz), float(zx), float(zy),
                    float(zz)) {}
    template <std::same_as<float> Float>
    CZoMat3x3(const Float* values) {
        std::copy_n(values, m_values.size(), m_values.begin());
    }

    // The first letter names the row, the second the column.
    float& xx() { return m_values[0]; }
    float& xy() { return m_values[1]; }
    float& xz() { return m_values[2]; }
    float& yx() { return m_values[3]; }
    float& yy() { return m_values[4]; }
    float& yz() { return m_values[5]; }
    float& zx() { return m_values[6]; }
    float& zy() { return m_values[7]; }
    float& zz() { return m_values[8]; }

    /// A row. Any index but 1 and 2 gives the first.
    float* operator[](int row) { return &m_values[RowStart(row)]; }
    const float* operator[](int row) const { return &m_values[RowStart(row)]; }
    operator float*() { return m_values.data(); }
    bool operator==(const CZoMat3x3& other) const;

    void Zero() { m_values = {}; }
    void Identity() { m_values = {1, 0, 0, 0, 1, 0, 0, 0, 1}; }
    void Scale(float factor);
    void Add(const CZoMat3x3& other) { *this += other; }
    CZoMat3x3& operator+=(const CZoMat3x3& other);
    CZoMat3x3& operator-=(const CZoMat3x3& other);
    CZoMat3x3& operator*=(float factor);
    template <std::same_as<double> Double>
    CZoMat3x3& operator*=(Double factor) {
        return *this *= static_cast<float>(factor);
    }

    CZoMat3x3 operator*(const CZoMat3x3& other) const;
    CZoMat3x3& operator*=(const CZoMat3x3& other) { return *this = *this * other; }
    void MultiplyBy(const CZoMat3x3& other) { *this *= other; }

    /// Becomes its own transpose times the other.
    void Multiply_T_By(const CZoMat3x3& other) { *this = Transposed() * other; }
    void Transpose() { *this = Transposed(); }

    /// A singular matrix becomes its adjugate.
    void Invert();

    static constexpr unsigned long Size() { return 3 * CZo3Vector::Size(); }
    int Extract(CZoStreamBuf& buf) { return zo::ExtractAll(buf, m_values); }
    int Serialize(CZoStreamBuf& buf) const { return zo::SerializeAll(buf, m_values); }

    /// Takes `Size()` raw bytes.
    int Extract(const unsigned char* bytes);

    /// Reads nine numbers separated by white space.
    int Extract(const char* text) { return zo::ScanFloats(text, m_values); }
    int ExtractT(const wchar_t* text) { return zo::ScanFloats(text, m_values); }

    /// The rows are joined by commas whatever the separator.
    void ToCmdString(std::string& text, int width, int precision, char separator) const;
    void ToDispString(std::wstring& text, const wchar_t* format, wchar_t separator,
                      const wchar_t* rowSeparator) const;

protected:
    CZo3Vector Row(int row) const { return CZo3Vector((*this)[row]); }
    CZo3Vector XCol() const { return Transposed().Row(0); }
    CZo3Vector YCol() const { return Transposed().Row(1); }
    CZo3Vector ZCol() const { return Transposed().Row(2); }

    std::array<float, 9> m_values{};

private:
    static int RowStart(int row) { return row == 1 || row == 2 ? 3 * row : 0; }
    CZoMat3x3 Transposed() const;
};

/// A rotation as direction cosines, applied to column vectors. Like any matrix it starts as all zeros.
class ZO_API CZoDirCos : public CZoMat3x3 {
public:
    using CZoMat3x3::CZoMat3x3;
    CZoDirCos() = default;
    CZoDirCos(const CZoMat3x3& matrix) : CZoMat3x3(matrix) {}
    CZoDirCos(const CZoOri& angles) { fromEuler(angles, true); }
    CZoDirCos(const CZoQtrn& q) { fromQtrn(q); }

    /// Radians unless `degrees` is set. Straight up or down, the azimuth is 0 and the roll holds the turn.
    void fromEuler(const CZoOri& angles, int degrees = true);
    void toEuler(CZoOri& angles, int degrees = true) const;

    /// The quaternion is not normalised first: one of length L also scales by L squared.
    void fromQtrn(const CZoQtrn& q);
    void toQtrn(CZoQtrn& q) const;

    /// The same rotation in modelling axes, whose x, y and z are the tracker's y, z and -x.
    void toModeling();

    void transform(CZoPoint& point) const { point = {Row(0) * point, Row(1) * point, Row(2) * point}; }
    void rotate(CZoPoint& point) const { transform(point); }

    /// Becomes the rotation that leads from this one to the other.
    void difference(const CZoDirCos& other) { Multiply_T_By(other); }

    /// Blends linearly, element by element; the result is not made orthonormal again.
    void slerpToward(CZoDirCos other, float share);
};
