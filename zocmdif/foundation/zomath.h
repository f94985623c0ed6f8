#pragma once

#include <concepts>

#include "zocmdif/platform/export.h"

/// Units of length, as `CZoMath::ScaleFactorPos` is indexed.
enum eTDXposUnits : int { ZOPOS_INCH = 0, ZOPOS_FOOT = 1, ZOPOS_CM = 2, ZOPOS_METER = 3 };

/// Units of angle. The trackers report degrees only.
enum eTDXoriUnits : int { ZOORI_DEGREE = 0 };

/// Constants and small numeric helpers.
class ZO_API CZoMath {
public:
    static const double PI;
    static const double MU_OVER_4PI;
    static const double M_TO_CM;
    static const double CM_TO_M;
    static const double IN_TO_CM;
    static const double IN_TO_M;
    static const double FT_TO_IN;
    static const double TWOPI;
    static const double DEG_TO_RAD;
    static const double RAD_TO_DEG;
    static const double CM_TO_IN;
    static const double M_TO_IN;
    static const double IN_TO_FT;
    static const double FT_TO_CM;
    static const double CM_TO_FT;
    static const double FT_TO_M;
    static const double M_TO_FT;

    /// What to multiply a length by, indexed `[from][to]` with `eTDXposUnits`.
    static const double ScaleFactorPos[4][4];

    static float degToRad(float degrees) { return static_cast<float>(DEG_TO_RAD) * degrees; }
    static float radToDeg(float radians) { return static_cast<float>(RAD_TO_DEG) * radians; }

    /// The library's equality of floats: less than 1e-5 apart. A NaN or an infinity equals nothing.
    static bool fpEQ(float a, float b);
    template <std::same_as<int> Int>
    static bool fpEQ(Int a, Int b) {
        return fpEQ(static_cast<float>(a), static_cast<float>(b));
    }

    /// True for the infinities too.
    static bool isnan(float value);

    /// Rounds halves toward zero.
    static double rint(double value);

    static double SQR(double value) { return value * value; }
    static unsigned char CalcXOR(const unsigned char* bytes, unsigned short count);
    static int count_bits(unsigned int bits);
};
