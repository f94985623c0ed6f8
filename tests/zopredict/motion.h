#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

#include "zopredict/zopredict.h"

/// Motions whose orientation is known at any time, computed without the predictor's own arithmetic.
namespace zo::test {

using Quat = std::array<float, 4>;
using Angles = std::array<float, 3>;

/// The orientation at a frame.
using Motion = Quat (*)(double frame);

constexpr double kPi = std::numbers::pi;
constexpr double kFramesPerSecond = 240;
constexpr int kHorizon = 12;

/// Turns about x by the roll, then about y by the elevation, then about z by the azimuth (degrees).
inline Quat Orientation(double azimuth, double elevation, double roll) {
    std::array<double, 4> q{1, 0, 0, 0};
    const std::array degrees{roll, elevation, azimuth};
    for (int axis = 0; axis < 3; ++axis) {
        const double c = std::cos(degrees[axis] * kPi / 360), s = std::sin(degrees[axis] * kPi / 360);
        const int i = 1 + axis, j = 1 + (axis + 1) % 3, k = 1 + (axis + 2) % 3;
        const auto p = q;
        q[0] = c * p[0] - s * p[i];
        q[i] = c * p[i] + s * p[0];
        q[j] = c * p[j] - s * p[k];
        q[k] = c * p[k] + s * p[j];
    }
    return {float(q[0]), float(q[1]), float(q[2]), float(q[3])};
}

inline Quat Orientation(const Angles& angles) { return Orientation(angles[0], angles[1], angles[2]); }

/// The angle of the rotation from one orientation to the other; 180 if one of them is not finite.
inline double DegreesBetween(const Quat& a, const Quat& b) {
    double minus = 0, plus = 0;
    for (int i = 0; i < 4; ++i) {
        minus = std::hypot(minus, a[i] - b[i]);
        plus = std::hypot(plus, a[i] + b[i]);
    }
    if (!std::isfinite(minus)) return 180;
    return 4 * std::atan2(std::min(minus, plus), std::max(minus, plus)) * 180 / kPi;
}

inline Quat Still(double) { return Orientation(31, 22, -73); }

/// 90 degrees a second.
inline Quat SteadyTurn(double frame) { return Orientation(90 * frame / kFramesPerSecond, 0, 0); }

/// A head that looks about.
inline Quat Sway(double frame) {
    const auto wave = [frame](double hertz) { return std::sin(2 * kPi * hertz * frame / kFramesPerSecond); };
    return Orientation(30 * wave(0.7), 15 * wave(0.9), 5 * wave(0.4));
}

inline CZoPredict Predictor(float horizon = kHorizon) {
    CZoPredict predictor;
    predictor.Init(horizon);
    return predictor;
}

inline Quat Predict(CZoPredict& predictor, const Quat& measured) {
    Quat predicted{};
    predictor.Predict(predicted.data(), measured.data(), CZoPredict::kQuaternionForm);
    return predicted;
}

inline Angles Predict(CZoPredict& predictor, const Angles& measured) {
    Angles predicted{};
    predictor.Predict(predicted.data(), measured.data(), CZoPredict::kEulerForm);
    return predicted;
}

/// Degrees between the predictions and the orientations that came true.
struct Errors {
    double rms = 0;
    double worst = 0;
};

/// Feeds the frames from `begin` up to `end`.
inline Errors Follow(CZoPredict& predictor, Motion motion, int begin, int end, double horizon = kHorizon) {
    double squares = 0, worst = 0;
    for (int frame = begin; frame < end; ++frame) {
        const double error = DegreesBetween(Predict(predictor, motion(frame)), motion(frame + horizon));
        squares += error * error;
        worst = std::max(worst, error);
    }
    return {std::sqrt(squares / (end - begin)), worst};
}

}  // namespace zo::test
