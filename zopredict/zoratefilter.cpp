#include "zopredict/zoratefilter.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace zo::predict {
namespace {

/// The weight of a change of model, as [to][from].
constexpr float kTransition[RateFilter::kModels][RateFilter::kModels] = {{0.5f, 0.5f}, {0.1f, 0.9f}};

constexpr float kInitialState = 1e-6f;

/// Half a turn in a frame. A faster rate looks like a slower one, so measurements would never correct it.
constexpr float kMaxRate = std::numbers::pi_v<float>;

// On a still axis the estimates decay towards zero, and would end as denormals, which are slow. They are
// cut off far below what an orientation in floats can resolve, and high enough that products stay normal.
constexpr float kStateFloor = 1e-10f;
constexpr float kCovarianceFloor = 1e-14f;
constexpr float kProbabilityFloor = 1e-10f;

Quaternion Flushed(const Quaternion& q, float floor) {
    using predict::Flushed;
    return {q.w, Flushed(q.x, floor), Flushed(q.y, floor), Flushed(q.z, floor)};
}

/// Also false for an estimate that is not finite.
bool IsPlausible(const Estimate& estimate) { return Length(Rate(estimate.x)) <= kMaxRate; }

/// The mean of two estimates. Its covariance also covers how far they lie apart.
Estimate Blend(float weightA, const Estimate& a, float weightB, const Estimate& b) {
    const State x = weightA * a.x + weightB * b.x;
    const auto about = [&x](const Estimate& e) { return e.P + (e.x - x) * Transposed(e.x - x); };
    const StateMatrix P = weightA * about(a) + weightB * about(b);
    return {Flushed(x, kStateFloor), Flushed(P, kCovarianceFloor)};
}

}  // namespace

RateFilter::RateFilter() {
    for (Estimate& estimate : m_estimates) {
        estimate.x.cells.fill(kInitialState);
        estimate.P = StateMatrix::Identity();
    }
    m_probabilities.fill(1.0f / kModels);
    m_priors = m_probabilities;
}

Quaternion RateFilter::Step(const Quaternion& z, float horizon) {
    const Quaternion measured = Flushed(z, kStateFloor);
    PerModel<Fit> fits;
    for (int j = 0; j < kModels; ++j) fits[j] = m_models[j].Update(m_estimates[j], measured);
    Weigh(fits);
    const Quaternion lead = Extrapolate(horizon);
    Mix();
    if (std::ranges::all_of(m_estimates, IsPlausible)) return lead;

    *this = RateFilter();
    return {};
}

void RateFilter::Weigh(const PerModel<Fit>& fits) {
    // After a large jump both likelihoods would underflow. Only their ratio counts, so they are taken
    // relative to the nearer model.
    const double nearest = std::min(fits[0].distanceSquared, fits[1].distanceSquared);
    PerModel<double> weights;
    for (int j = 0; j < kModels; ++j) {
        weights[j] = m_priors[j] * fits[j].scale * std::exp((nearest - fits[j].distanceSquared) / 2);
    }
    for (int j = 0; j < kModels; ++j) {
        const auto probability = static_cast<float>(weights[j] / (weights[0] + weights[1]));
        m_probabilities[j] = Flushed(probability, kProbabilityFloor);
    }
}

Quaternion RateFilter::Extrapolate(float horizon) const {
    State x;
    for (int j = 0; j < kModels; ++j) {
        x = x + m_probabilities[j] * m_models[j].Propagate(m_estimates[j].x, horizon);
    }
    // The rate at the horizon already holds the acceleration. Counting it again is part of the response to
    // which clients tune their horizons.
    return Increment(Rate(x) + horizon * Acceleration(x), horizon);
}

void RateFilter::Mix() {
    const PerModel<Estimate> updated = m_estimates;
    for (int j = 0; j < kModels; ++j) {
        const float from0 = kTransition[j][0] * m_probabilities[0];
        const float from1 = kTransition[j][1] * m_probabilities[1];
        m_priors[j] = from0 + from1;
        m_estimates[j] = Blend(from0 / m_priors[j], updated[0], from1 / m_priors[j], updated[1]);
    }
}

}  // namespace zo::predict
