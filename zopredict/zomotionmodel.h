#pragma once

#include "zopredict/zomatrix.h"
#include "zopredict/zoquaternion.h"

namespace zo::predict {

constexpr int kAxes = 3;
constexpr int kStateSize = 2 * kAxes;

/// The angular rate about each axis, then the angular acceleration. The unit of time is the frame.
using State = Vector<kStateSize>;
using StateMatrix = Matrix<kStateSize, kStateSize>;

inline Vector<kAxes> Rate(const State& x) { return {{x(0), x(1), x(2)}}; }
inline Vector<kAxes> Acceleration(const State& x) { return {{x(3), x(4), x(5)}}; }

/// The rotation that `rate` makes in `frames`. Its vector part is twice that of the textbook formula. The
/// filter measures and extrapolates with the same function, so for small angles the factor cancels; what
/// remains of it is part of the response to which clients tune their horizons.
Quaternion Increment(const Vector<kAxes>& rate, float frames);

/// A state and its covariance.
struct Estimate {
    State x;
    StateMatrix P;
};

/// How well a model foresaw a measurement: its likelihood is `scale * exp(-distanceSquared / 2)`.
struct Fit {
    float distanceSquared = 0;
    double scale = 0;
};

/// One assumption about how a sensor turns, and the extended Kalman filter that follows from it.
class MotionModel {
public:
    enum class Kind { kConstantRate, kConstantAcceleration };

    explicit MotionModel(Kind kind);

    /// Where the model takes `x` in `frames`.
    State Propagate(const State& x, float frames) const;

    /// Advances `estimate` by one frame and corrects it with `z`, the rotation measured over that frame.
    Fit Update(Estimate& estimate, const Quaternion& z) const;

private:
    bool m_accelerates;
    StateMatrix m_transition;
    StateMatrix m_processNoise;
};

}  // namespace zo::predict
