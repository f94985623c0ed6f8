#pragma once

#include <array>
#include <cmath>
#include <cstddef>
#include <utility>

#include "zopredict/zomatrix.h"

namespace zo::predict {

/// `a` without its first row and the column `skipped`.
template <int N>
Matrix<N - 1, N - 1> Minor(const Matrix<N, N>& a, int skipped) {
    Matrix<N - 1, N - 1> rest;
    for (int row = 1; row < N; ++row) {
        for (int col = 0; col < N - 1; ++col) rest(row - 1, col) = a(row, col < skipped ? col : col + 1);
    }
    return rest;
}

inline float Determinant(const Matrix<1, 1>& a) { return a(0, 0); }

/// Expands by cofactors along the first row.
template <int N>
float Determinant(const Matrix<N, N>& a) {
    float sum = 0;
    for (int col = 0; col < N; ++col) {
        const float term = a(0, col) * Determinant(Minor(a, col));
        sum += col % 2 == 0 ? term : -term;
    }
    return sum;
}

struct Pivot {
    int row = 0;
    int col = 0;
};

/// The cell of greatest magnitude outside the `used` rows and columns; of equals, the last.
template <int N>
Pivot FindPivot(const Matrix<N, N>& a, const std::array<bool, std::size_t{N}>& used) {
    Pivot pivot;
    float greatest = 0;
    for (int row = 0; row < N; ++row) {
        if (used[row]) continue;
        for (int col = 0; col < N; ++col) {
            if (!used[col] && std::fabs(a(row, col)) >= greatest) {
                greatest = std::fabs(a(row, col));
                pivot = {row, col};
            }
        }
    }
    return pivot;
}

/// Clears column `p` with row `p`. The column of the inverse takes its place.
template <int N>
void Eliminate(Matrix<N, N>& a, int p) {
    const float scale = 1 / a(p, p);
    a(p, p) = 1;
    for (int col = 0; col < N; ++col) a(p, col) *= scale;
    for (int row = 0; row < N; ++row) {
        if (row == p) continue;
        const float factor = std::exchange(a(row, p), 0.0f);
        for (int col = 0; col < N; ++col) a(row, col) -= factor * a(p, col);
    }
}

/// Gauss-Jordan elimination with full pivoting. A singular matrix comes back partly inverted.
template <int N>
Matrix<N, N> Inverse(Matrix<N, N> a) {
    std::array<bool, N> used{};
    std::array<Pivot, N> pivots;
    for (Pivot& pivot : pivots) {
        pivot = FindPivot(a, used);
        used[pivot.col] = true;
        if (pivot.row != pivot.col) {
            for (int col = 0; col < N; ++col) std::swap(a(pivot.row, col), a(pivot.col, col));
        }
        if (a(pivot.col, pivot.col) == 0) return a;
        Eliminate(a, pivot.col);
    }
    for (auto pivot = pivots.rbegin(); pivot != pivots.rend(); ++pivot) {
        if (pivot->row == pivot->col) continue;
        for (int row = 0; row < N; ++row) std::swap(a(row, pivot->row), a(row, pivot->col));
    }
    return a;
}

}  // namespace zo::predict
