#pragma once

#include <optional>

#include "zopredict/zoquaternion.h"
#include "zopredict/zoratefilter.h"

/// Predicts the orientation of one station a number of frames ahead, from one measured orientation a frame.
///
/// Objects share nothing. One object has no lock: use it from one thread at a time.
class CZoPredict {
public:
    /// The forms that `Predict` takes.
    static constexpr int kQuaternionForm = 0;  ///< Four floats: w, x, y, z, of unit length.
    static constexpr int kEulerForm = 1;       ///< Three floats: azimuth, elevation, roll, in degrees.

    /// The horizon starts at 0, where the prediction is the measurement.
    CZoPredict() = default;
    virtual ~CZoPredict() = default;

    /// Sets the horizon, which may be fractional. What the filter has learnt stays.
    void Init(float frames);

    /// Takes the orientation of the next frame from `in` and writes the predicted one to `out`, a different
    /// array. Any `form` but `kEulerForm` means quaternions. Allocates nothing.
    ///
    /// The first orientation comes back as it is. So does one that is not finite, and the filter skips it.
    void Predict(float* out, const float* in, int form);

private:
    using Quaternion = zo::predict::Quaternion;

    Quaternion Step(const Quaternion& q);
    void Learn(const Quaternion& turn);

    zo::predict::RateFilter m_filter;
    float m_horizon = 0;
    std::optional<Quaternion> m_previous;  ///< The last frame's orientation, if it had one.
    std::optional<Quaternion> m_lead;      ///< From measured to predicted, once motion has been seen.
};
