#include "zopredict/zopredict.h"

#include <algorithm>
#include <array>

void CZoPredict::Init(float frames) { m_horizon = frames; }

void CZoPredict::Predict(float* out, const float* in, int form) {
    if (form == kEulerForm) {
        const zo::predict::EulerAngles measured{in[0], in[1], in[2]};
        const Quaternion q = Step(ToQuaternion(measured));
        const auto [azimuth, elevation, roll] = IsFinite(q) ? ToEulerAngles(q) : measured;
        std::ranges::copy(std::array{azimuth, elevation, roll}, out);
    } else {
        const auto [w, x, y, z] = Step({in[0], in[1], in[2], in[3]});
        std::ranges::copy(std::array{w, x, y, z}, out);
    }
}

CZoPredict::Quaternion CZoPredict::Step(const Quaternion& q) {
    if (!IsFinite(q)) {
        // The turn across the gap must not be taken for that of a single frame.
        m_previous.reset();
        return q;
    }
    if (m_previous) Learn(q * Conjugate(*m_previous));
    m_previous = q;
    return m_lead ? *m_lead * q : q;
}

void CZoPredict::Learn(const Quaternion& turn) {
    // q and -q are one orientation, so a change of sign between two frames is no motion.
    m_lead = m_filter.Step(turn.w < 0 ? -turn : turn, m_horizon);
}
