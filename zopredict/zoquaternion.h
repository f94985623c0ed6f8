#pragma once

#include "zopredict/zomatrix.h"

namespace zo::predict {

/// A rotation; `w` is the scalar part.
struct Quaternion {
    float w = 1;
    float x = 0;
    float y = 0;
    float z = 0;
};

/// The rotation Rz(azimuth) Ry(elevation) Rx(roll), in degrees.
struct EulerAngles {
    float azimuth = 0;
    float elevation = 0;
    float roll = 0;
};

/// The Hamilton product. It is summed in double precision, because the rotation between two frames is a
/// small difference of large terms.
Quaternion operator*(const Quaternion& a, const Quaternion& b);

inline Quaternion operator-(const Quaternion& q) { return {-q.w, -q.x, -q.y, -q.z}; }
inline Quaternion Conjugate(const Quaternion& q) { return {q.w, -q.x, -q.y, -q.z}; }
inline Vector<3> VectorPart(const Quaternion& q) { return {{q.x, q.y, q.z}}; }

Quaternion Normalized(const Quaternion& q);
bool IsFinite(const Quaternion& q);

Quaternion ToQuaternion(const EulerAngles& angles);

/// Straight up or down, azimuth and roll turn about one axis: the azimuth is then 0 and the roll has it all.
EulerAngles ToEulerAngles(const Quaternion& q);

}  // namespace zo::predict
