/*
 * Runs one extended Kalman filter step on angular rates and accelerations, measured through the
 * rotation of a single frame. Update carries the state and covariance one frame forward, derives
 * the rotation that the new rate should produce, and corrects the state by the residual against
 * the measured one. Turn computes the shared terms once, so the expected rotation and its Jacobian
 * rest on the same numbers. Update changes only the caller's Estimate; the model itself carries
 * nothing from frame to frame.
 */
#include "zopredict/zomotionmodel.h"

#include <cmath>

#include "zopredict/zoinverse.h"

namespace zo::predict {
namespace {

constexpr int kMeasurementSize = 4;
using Measurement = Vector<kMeasurementSize>;
using MeasurementMatrix = Matrix<kMeasurementSize, kMeasurementSize>;
using Jacobian = Matrix<kMeasurementSize, kStateSize>;

constexpr float kDt = 1;  // frames in a step
// The sigmas enter squared, as 2.5e-5 here and 0.01 below. A larger process sigma makes the filter
// follow changes faster, a larger measurement sigma makes it smoother.
constexpr float kProcessSigma = 0.005f;
constexpr float kMeasurementSigma = 0.1f;

/// A rate below this is too short to divide by, and its small-angle limits are exact in a float.
constexpr float kSmallRate = 1e-10f;

/// What the increment and its derivative have in common.
struct Turn {
    Turn(const Vector<kAxes>& rate, float frames) : n(Length(rate)) {
        const float theta = n * frames / 2;
        const float sine = std::sin(theta);
        c = std::cos(theta);
        // For a vanishing rate, 2 * sin(n * frames / 2) / n tends to frames, which stands in for 0
        // / 0 at rest. At n = 0.2 and one frame, k is 2 * 0.0998 / 0.2 = 0.998.
        k = n < kSmallRate ? frames : 2 * sine / n;
    }

    // JacobianAt unpacks these three by position, so their order matters.
    float n;  // length of the rate
    float c;  // scalar part of the increment
    float k;  // from the rate to the vector part of the increment
};

Quaternion Increment(const Vector<kAxes>& rate, const Turn& turn) {
    // The squared length before normalising is cos^2 + 4 * sin^2 of theta. That is at least 1, so
    // the division is always defined for a finite rate.
    return Normalized({turn.c, turn.k * rate(0), turn.k * rate(1), turn.k * rate(2)});
}

Jacobian JacobianAt(const Vector<kAxes>& p, const Turn& turn, bool accelerates) {
    const auto [n, c, k] = turn;
    // This is the derivative of k by the rate, divided by n. Its limit at one frame is -1/12, but
    // it is multiplied by two rates below 1e-10, so 0 loses nothing.
    const float bend = n < kSmallRate ? 0 : (kDt * c - k) / (n * n);
    Jacobian H;
    for (int i = 0; i < kAxes; ++i) {
        H(0, i) = -kDt * k * p(i) / 4;
        for (int m = 0; m < kAxes; ++m) H(1 + m, i) = bend * p(i) * p(m) + (m == i ? k : 0);
        if (!accelerates) continue;
        for (int row = 0; row < kMeasurementSize; ++row) H(row, kAxes + i) = kDt * H(row, i);
    }
    return H;
}

Measurement Residual(const Quaternion& z, const Quaternion& expected) {
    // The scalar parts are both nearly 1, so their difference is formed as cos a - cos b, in product form.
    const float a = Length(VectorPart(z));
    const float b = Length(VectorPart(expected));
    // With a = 0.002 and b = 0.001 this gives -2 * 0.0015 * 0.0005 = -1.5e-6. Floats just below 1
    // are about 6e-8 apart, so subtracting the cosines directly would keep barely two digits.
    const float scalar = -2 * std::sin((a + b) / 2) * std::sin((a - b) / 2);
    return {{scalar, z.x - expected.x, z.y - expected.y, z.z - expected.z}};
}

}  // namespace

Quaternion Increment(const Vector<kAxes>& rate, float frames) { return Increment(rate, Turn(rate, frames)); }

// At constant rate the acceleration rows of F and Q stay zero, which wipes that part of the
// covariance just as Propagate sets the acceleration to 0. F and Propagate must describe the same
// motion.
MotionModel::MotionModel(Kind kind) : m_accelerates(kind == Kind::kConstantAcceleration) {
    constexpr float kVariance = kProcessSigma * kProcessSigma;
    StateMatrix& F = m_transition;
    StateMatrix& Q = m_processNoise;
    for (int rate = 0; rate < kAxes; ++rate) {
        F(rate, rate) = 1;
        if (m_accelerates) {
            const int acceleration = kAxes + rate;
            F(rate, acceleration) = kDt;
            F(acceleration, acceleration) = 1;
            Q(rate, rate) = kDt * kDt * kVariance;
            Q(rate, acceleration) = Q(acceleration, rate) = kDt * kVariance;
            Q(acceleration, acceleration) = kVariance;
        } else {
            Q(rate, rate) = kVariance;
        }
    }
}

State MotionModel::Propagate(const State& x, float frames) const {
    State later;
    for (int i = 0; i < kAxes; ++i) {
        const float acceleration = m_accelerates ? x(kAxes + i) : 0;
        later(i) = x(i) + acceleration * frames;
        later(kAxes + i) = acceleration;
    }
    return later;
}

Fit MotionModel::Update(Estimate& estimate, const Quaternion& z) const {
    const StateMatrix& F = m_transition;
    const StateMatrix& Q = m_processNoise;
    // R keeps S invertible. H has four rows but rank 3 at most, because its acceleration columns
    // are zero or multiples of the rate columns, so H * P * H^T alone would be singular.
    const MeasurementMatrix R = kMeasurementSigma * kMeasurementSigma * MeasurementMatrix::Identity();

    const State x = Propagate(estimate.x, kDt);
    const StateMatrix P = F * estimate.P * Transposed(F) + Q;

    const Turn turn(Rate(x), kDt);
    const Jacobian H = JacobianAt(Rate(x), turn, m_accelerates);
    const Measurement r = Residual(z, Increment(Rate(x), turn));

    const auto PHt = P * Transposed(H);
    const MeasurementMatrix S = H * PHt + R;
    const MeasurementMatrix inverseS = Inverse(S);
    // The gain weighs prediction against measurement. With P starting as the identity and almost
    // no rate, the constant-rate model's first gain is about 1.000025 / 1.010025 = 0.99, so the
    // first turn is adopted nearly whole.
    const auto K = PHt * inverseS;

    estimate.x = x + K * r;
    estimate.P = (StateMatrix::Identity() - K * H) * P;
    // The Gaussian's power of 2 pi is left out: it is equal for both models and cancels when
    // RateFilter::Weigh normalises.
    return {.distanceSquared = Dot(r, inverseS * r), .scale = 1 / std::sqrt(double{Determinant(S)})};
}

}  // namespace zo::predict
