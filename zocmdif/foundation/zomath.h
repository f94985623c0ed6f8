#pragma once

#include "zocmdif/platform/export.h"

/// Units of length, as `CZoMath::ScaleFactorPos` is indexed.
enum eTDXposUnits : int { ZOPOS_INCH = 0, ZOPOS_FOOT = 1, ZOPOS_CM = 2, ZOPOS_METER = 3 };

/// Units of angle. The trackers report degrees only.
enum eTDXoriUnits : int { ZOORI_DEGREE = 0 };

/// Constants and small numeric helpers.
class ZO_API CZoMath {
public:
    static constexpr double PI = 3.141592653589793;
    static constexpr double MU_OVER_4PI = 1e-07;
    static constexpr double M_TO_CM = 100.0;
    static constexpr double CM_TO_M = 0.01;
    static constexpr double IN_TO_CM = 2.54;
    static constexpr double IN_TO_M = 0.0254;
    static constexpr double FT_TO_IN = 12.0;
    static constexpr double TWOPI = PI + PI;
    static constexpr double DEG_TO_RAD = PI / 180.0;
    static constexpr double RAD_TO_DEG = 180.0 / PI;
    static constexpr double CM_TO_IN = 1.0 / IN_TO_CM;
    static constexpr double M_TO_IN = 1.0 / IN_TO_M;
    static constexpr double IN_TO_FT = 1.0 / FT_TO_IN;
    static constexpr double FT_TO_CM = FT_TO_IN * IN_TO_CM;
    static constexpr double CM_TO_FT = 1.0 / FT_TO_CM;
    static constexpr double FT_TO_M = FT_TO_IN * IN_TO_M;
    static constexpr double M_TO_FT = 1.0 / FT_TO_M;

    /// What to multiply a length by, indexed `[from][to]` with `eTDXposUnits`.
    static const double ScaleFactorPos[4][4];

    static float degToRad(float degrees) { return static_cast<float>(DEG_TO_RAD) * degrees; }
    static float radToDeg(float radians) { return static_cast<float>(RAD_TO_DEG) * radians; }

    /// The library's equality of floats: less than 1e-5 apart. A NaN equals nothing.
    static bool fpEQ(float a, float b);
    static bool fpEQ(int a, int b) { return fpEQ(static_cast<float>(a), static_cast<float>(b)); }

    /// True for the infinities too.
    static bool isnan(float value);

    /// Rounds halves toward zero.
    static double rint(double value);

    static double SQR(double value) { return value * value; }
    static unsigned char CalcXOR(const unsigned char* bytes, unsigned short count);
    static int count_bits(unsigned int bits);
};
