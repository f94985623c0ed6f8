/*
 * Multiplies and normalises quaternions and converts them to and from azimuth, elevation and roll.
 * ToQuaternion works from half angles, while ToEulerAngles reads the angles from entries of the
 * rotation matrix. A round trip therefore keeps the orientation but not always the numbers: an
 * azimuth of 270 comes back as -90.
 */
#include "zopredict/zoquaternion.h"

#include <cmath>

namespace zo::predict {
namespace {

constexpr float kRadiansPerDegree = 0.017453292f;

/// Below this cosine of the elevation, the azimuth is rounding noise.
constexpr float kPoleCosine = 1e-6f;

// Only the signs and the ratio count, so both arguments may share a positive factor. The result
// lies between -180 and 180.
float Degrees(float sine, float cosine) { return std::atan2(sine, cosine) / kRadiansPerDegree; }

}  // namespace

Quaternion operator*(const Quaternion& a, const Quaternion& b) {
    // A product of two floats is exact in double, so widening one factor of each pair leaves
    // rounding only to the sums and the final casts.
    const double w = a.w, x = a.x, y = a.y, z = a.z;
    return {static_cast<float>(w * b.w - x * b.x - y * b.y - z * b.z),
            static_cast<float>(w * b.x + x * b.w + y * b.z - z * b.y),
            static_cast<float>(w * b.y - x * b.z + y * b.w + z * b.x),
            static_cast<float>(w * b.z + x * b.y - y * b.x + z * b.w)};
}

// The quaternion must not be zero, or the divisions yield NaN.
Quaternion Normalized(const Quaternion& q) {
    const float length = std::sqrt(q.w * q.w + q.x * q.x + q.y * q.y + q.z * q.z);
    return {q.w / length, q.x / length, q.y / length, q.z / length};
}

bool IsFinite(const Quaternion& q) {
    return std::isfinite(q.w) && std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z);
}

Quaternion ToQuaternion(const EulerAngles& angles) {
    const float a = angles.azimuth * kRadiansPerDegree / 2;
    const float e = angles.elevation * kRadiansPerDegree / 2;
    const float r = angles.roll * kRadiansPerDegree / 2;
    const float ca = std::cos(a), ce = std::cos(e), cr = std::cos(r);
    const float sa = std::sin(a), se = std::sin(e), sr = std::sin(r);
    // An azimuth of 90 alone gives w = z = cos 45 = 0.7071. The products already have unit length
    // up to rounding, which normalising removes.
    return Normalized({.w = ca * ce * cr + sa * se * sr,
                       .x = ca * ce * sr - sa * se * cr,
                       .y = ca * se * cr + sa * ce * sr,
                       .z = sa * ce * cr - ca * se * sr});
}

EulerAngles ToEulerAngles(const Quaternion& q) {
    const auto [w, x, y, z] = q;
    const float m00 = w * w + x * x - y * y - z * z;
    const float m01 = 2 * (x * y - w * z);
    const float m02 = 2 * (w * y + x * z);
    const float m10 = 2 * (x * y + w * z);
    const float m11 = w * w - x * x + y * y - z * z;
    const float m12 = 2 * (y * z - w * x);
    const float m20 = 2 * (x * z - w * y);

    // Near the poles sqrt(1 - m20^2) has no correct digit left; the rest of the column still has.
    const float cosElevation = std::hypot(m00, m10);
    // At elevation 90 with azimuth 30 and roll 50, only their difference is visible: the result is
    // azimuth 0 and roll 20.
    const bool atPole = cosElevation < kPoleCosine;
    const float sinAzimuth = atPole ? 0 : m10 / cosElevation;
    const float cosAzimuth = atPole ? 1 : m00 / cosElevation;
    // The roll is read after turning the azimuth back out of the second and third columns, which
    // leaves its plain sine and cosine. Nothing there is divided by the cosine of the elevation,
    // so it holds at the poles too.
    return {.azimuth = Degrees(sinAzimuth, cosAzimuth),
            .elevation = Degrees(-m20, cosElevation),
            .roll = Degrees(sinAzimuth * m02 - cosAzimuth * m12, cosAzimuth * m11 - sinAzimuth * m01)};
}

}  // namespace zo::predict
