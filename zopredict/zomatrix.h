/*
 * Fixed-size matrix arithmetic on floats, with shapes checked at compile time and no allocation.
 * Cells lie in one flat array, where a matrix of several columns carries padding at the end of
 * each row. The elementwise operators and the product run over that padding too, and finite input
 * keeps it at zero. Results are returned by value, so an operand may also be the target of the
 * assignment.
 */
#pragma once

#include <array>
#include <cmath>

namespace zo::predict {

/// A row-major matrix of floats whose size is part of its type. A new one is all zeros.
template <int Rows, int Cols>
struct Matrix {
    /// Rows are padded to whole SIMD registers, so that the compiler vectorises the loops below. The
    /// padding never reaches a cell.
    static constexpr int kLanes = 4;
    // Rounds up to a multiple of four: 3 columns give (3 + 3) / 4 * 4 = 4, and 6 give 8. A single
    // column keeps stride 1, so a Vector is contiguous and an initialiser such as {{x, y, z}}
    // fills its elements in order.
    static constexpr int kStride = Cols == 1 ? 1 : (Cols + kLanes - 1) / kLanes * kLanes;
    static constexpr int kSize = Rows * kStride;

    // Needs a square shape, since the loop sets one diagonal cell for each row.
    static constexpr Matrix Identity() {
        Matrix identity;
        for (int i = 0; i < Rows; ++i) identity(i, i) = 1;
        return identity;
    }

    constexpr float& operator()(int row, int col = 0) { return cells[row * kStride + col]; }
    constexpr float operator()(int row, int col = 0) const { return cells[row * kStride + col]; }

    std::array<float, kSize> cells{};
};

template <int Size>
using Vector = Matrix<Size, 1>;

template <int Rows, int Cols>
Matrix<Rows, Cols> operator+(const Matrix<Rows, Cols>& a, const Matrix<Rows, Cols>& b) {
    Matrix<Rows, Cols> sum;
    for (int i = 0; i < sum.kSize; ++i) sum.cells[i] = a.cells[i] + b.cells[i];
    return sum;
}

template <int Rows, int Cols>
Matrix<Rows, Cols> operator-(const Matrix<Rows, Cols>& a, const Matrix<Rows, Cols>& b) {
    Matrix<Rows, Cols> difference;
    for (int i = 0; i < difference.kSize; ++i) difference.cells[i] = a.cells[i] - b.cells[i];
    return difference;
}

template <int Rows, int Cols>
Matrix<Rows, Cols> operator*(float factor, const Matrix<Rows, Cols>& a) {
    Matrix<Rows, Cols> scaled;
    for (int i = 0; i < scaled.kSize; ++i) scaled.cells[i] = factor * a.cells[i];
    return scaled;
}

template <int Rows, int Inner, int Cols>
Matrix<Rows, Cols> operator*(const Matrix<Rows, Inner>& a, const Matrix<Inner, Cols>& b) {
    Matrix<Rows, Cols> product;
    for (int row = 0; row < Rows; ++row) {
        // The stride is the same for b and the product, so the extra columns only multiply the
        // zeros in the padding of b.
        for (int col = 0; col < product.kStride; ++col) {
            float sum = a(row, 0) * b(0, col);
            for (int i = 1; i < Inner; ++i) sum += a(row, i) * b(i, col);
            product(row, col) = sum;
        }
    }
    return product;
}

template <int Rows, int Cols>
Matrix<Cols, Rows> Transposed(const Matrix<Rows, Cols>& a) {
    // The strides can differ, so the cells cannot be copied in sequence: a 4x6 matrix holds 4 * 8
    // = 32 cells, its transpose 6 * 4 = 24.
    Matrix<Cols, Rows> transposed;
    for (int row = 0; row < Rows; ++row) {
        for (int col = 0; col < Cols; ++col) transposed(col, row) = a(row, col);
    }
    return transposed;
}

template <int Size>
float Dot(const Vector<Size>& a, const Vector<Size>& b) {
    float sum = 0;
    for (int i = 0; i < Size; ++i) sum += a(i) * b(i);
    return sum;
}

template <int Size>
float Length(const Vector<Size>& a) {
    return std::sqrt(Dot(a, a));
}

/// `value`, or 0 when its magnitude is below `floor`.
inline float Flushed(float value, float floor) { return std::fabs(value) < floor ? 0 : value; }

// A NaN compares false with the floor and stays, so the plausibility test in RateFilter still sees
// it.
template <int Rows, int Cols>
Matrix<Rows, Cols> Flushed(Matrix<Rows, Cols> a, float floor) {
    for (float& cell : a.cells) cell = Flushed(cell, floor);
    return a;
}

}  // namespace zo::predict
