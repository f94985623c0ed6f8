/*
 * Defines conversion factors and small numeric helpers that keep no state. The derived factors are
 * constant expressions built from those defined above them, so the order of the definitions
 * matters. The length table is filled from the same factors, which keeps the two in agreement.
 */
#include "zocmdif/foundation/zomath.h"

#include <bit>
#include <cmath>
#include <functional>
#include <numeric>

constexpr double CZoMath::PI = 3.141592653589793;
constexpr double CZoMath::MU_OVER_4PI = 1e-07;
constexpr double CZoMath::M_TO_CM = 100.0;
constexpr double CZoMath::CM_TO_M = 0.01;
constexpr double CZoMath::IN_TO_CM = 2.54;
constexpr double CZoMath::IN_TO_M = 0.0254;
constexpr double CZoMath::FT_TO_IN = 12.0;
constexpr double CZoMath::TWOPI = PI + PI;
constexpr double CZoMath::DEG_TO_RAD = PI / 180.0;
constexpr double CZoMath::RAD_TO_DEG = 180.0 / PI;
constexpr double CZoMath::CM_TO_IN = 1.0 / IN_TO_CM;
constexpr double CZoMath::M_TO_IN = 1.0 / IN_TO_M;
constexpr double CZoMath::IN_TO_FT = 1.0 / FT_TO_IN;
constexpr double CZoMath::FT_TO_CM = FT_TO_IN * IN_TO_CM;
constexpr double CZoMath::CM_TO_FT = 1.0 / FT_TO_CM;
constexpr double CZoMath::FT_TO_M = FT_TO_IN * IN_TO_M;
constexpr double CZoMath::M_TO_FT = 1.0 / FT_TO_M;

// A foot in centimetres is row 1, column 2: 12 * 2.54 = 30.48.
const double CZoMath::ScaleFactorPos[4][4] = {
    {1.0, IN_TO_FT, IN_TO_CM, IN_TO_M},
    {FT_TO_IN, 1.0, FT_TO_CM, FT_TO_M},
    {CM_TO_IN, CM_TO_FT, 1.0, CM_TO_M},
    {M_TO_IN, M_TO_FT, M_TO_CM, 1.0},
};

bool CZoMath::fpEQ(float a, float b) {
    constexpr double kTolerance = 1e-5;
    // From about 1e11 on, adding the tolerance no longer changes a double.
    if (a == b) return std::isfinite(a);
    return b - kTolerance < a && a < b + kTolerance;
}

bool CZoMath::isnan(float value) { return !std::isfinite(value); }

double CZoMath::rint(double value) {
    // 2.5 leaves exactly 0.5 and stays 2; -2.7 leaves more and becomes -2 - 1 = -3.
    const double whole = std::trunc(value);
    // Adding 0 turns a negative zero into a plain one.
    return whole + (std::fabs(value - whole) > 0.5 ? std::copysign(1.0, value) : 0.0);
}

unsigned char CZoMath::CalcXOR(const unsigned char* bytes, unsigned short count) {
    // Starts from 0, which is also the result for no bytes.
    return static_cast<unsigned char>(std::accumulate(bytes, bytes + count, 0, std::bit_xor()));
}

int CZoMath::count_bits(unsigned int bits) { return std::popcount(bits); }
