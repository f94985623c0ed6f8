/*
 * Arithmetic, inversion and conversion to text for a matrix of nine floats stored row by row. Sums
 * and scaling change the stored values in place. Products, inversion and text work on rows taken
 * out as CZo3Vector values, with columns got as the rows of the transpose.
 */
#include "zocmdif/foundation/zomat3x3.h"

#include <algorithm>
#include <cstring>
#include <functional>

#include "zocmdif/foundation/zodebug.h"

bool CZoMat3x3::operator==(const CZoMat3x3& other) const {
    return Row(0) == other.Row(0) && Row(1) == other.Row(1) && Row(2) == other.Row(2);
}

void CZoMat3x3::Scale(float factor) {
    for (float& value : m_values) value *= factor;
}

CZoMat3x3& CZoMat3x3::operator*=(float factor) {
    Scale(factor);
    return *this;
}

CZoMat3x3& CZoMat3x3::operator+=(const CZoMat3x3& other) {
    std::ranges::transform(m_values, other.m_values, m_values.begin(), std::plus());
    return *this;
}

CZoMat3x3& CZoMat3x3::operator-=(const CZoMat3x3& other) {
    std::ranges::transform(m_values, other.m_values, m_values.begin(), std::minus());
    return *this;
}

// The product is built apart from both operands, so a matrix may be multiplied by itself. Each
// element is the dot product of a row of this matrix and a column of the other.
CZoMat3x3 CZoMat3x3::operator*(const CZoMat3x3& other) const {
    const CZo3Vector columns[] = {other.XCol(), other.YCol(), other.ZCol()};
    CZoMat3x3 product;
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) product[row][column] = Row(row) * columns[column];
    }
    return product;
}

CZoMat3x3 CZoMat3x3::Transposed() const {
    const auto& [xx, xy, xz, yx, yy, yz, zx, zy, zz] = m_values;
    return {xx, yx, zx, xy, yy, zy, xz, yz, zz};
}

void CZoMat3x3::Invert() {
    // The columns of the adjugate are the cross products of the rows.
    const CZo3Vector a = Row(1).Cross(Row(2));
    const CZo3Vector b = Row(2).Cross(Row(0));
    const CZo3Vector c = Row(0).Cross(Row(1));
    // Must be taken before the next line overwrites the rows. For a diagonal of 2, 4, 5 the
    // adjugate has 20, 10, 8 and the determinant is 2 * 20 = 40, which gives 0.5, 0.25, 0.2.
    const float determinant = Row(0) * a;
    m_values = {a.x, b.x, c.x, a.y, b.y, c.y, a.z, b.z, c.z};
    if (determinant == 0) {
        return ZoDebug::ZODOUT0("CZoMat3x3::Invert() : Cannot divide by Zero Determinant!\n");
    }
    Scale(1 / determinant);
}

int CZoMat3x3::Extract(const unsigned char* bytes) {
    if (!bytes) return FALSE;
    std::memcpy(m_values.data(), bytes, Size());
    return TRUE;
}

void CZoMat3x3::ToCmdString(std::string& text, int width, int precision, char separator) const {
    for (int row = 0; row < 3; ++row) {
        if (row > 0) text += ',';
        Row(row).ToCmdString(text, width, precision, separator);
    }
}

void CZoMat3x3::ToDispString(std::wstring& text, const wchar_t* format, wchar_t separator,
                             const wchar_t* rowSeparator) const {
    for (int row = 0; row < 3; ++row) {
        // A null row separator runs the rows together.
        if (row > 0 && rowSeparator) text += rowSeparator;
        Row(row).ToDispString(text, format, separator);
    }
}
