#pragma once

#include <array>

#include "zopredict/zomotionmodel.h"
#include "zopredict/zoquaternion.h"

namespace zo::predict {

/// Follows the angular rate of a sensor with two interacting motion models: constant rate (0) and constant
/// acceleration (1). Each counts by how well it has foreseen the measurements.
class RateFilter {
public:
    static constexpr int kModels = 2;

    RateFilter();

    /// Takes `z`, the rotation over the last frame, and returns the one expected over the next `horizon`
    /// frames. If wild input has driven the estimates astray, the filter starts anew and expects no rotation.
    Quaternion Step(const Quaternion& z, float horizon);

    /// The probability of a model after the last step.
    float Probability(int model) const { return m_probabilities[model]; }

private:
    template <class T>
    using PerModel = std::array<T, kModels>;

    void Weigh(const PerModel<Fit>& fits);
    Quaternion Extrapolate(float horizon) const;
    void Mix();

    PerModel<MotionModel> m_models{MotionModel(MotionModel::Kind::kConstantRate),
                                   MotionModel(MotionModel::Kind::kConstantAcceleration)};
    PerModel<Estimate> m_estimates;
    PerModel<float> m_probabilities;
    PerModel<float> m_priors;  ///< The weights with which the models enter the next step.
};

}  // namespace zo::predict
