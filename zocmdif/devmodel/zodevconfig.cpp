/*
 * Gives the configuration the operations that need more than an accessor: applying a setter to one
 * or many stations, working out the frame rate, and turning a prediction time into frames. A
 * setter's station number passes through `ForStations` and then through `Sensor` or `Marker`,
 * which make an array index of it. The tracker type in the who-am-I decides whether output lists
 * and boresight states belong to sensors or markers, how far the loops run and which rate applies.
 * The who-am-I must therefore be in place before these operations are used.
 */
#include "zocmdif/devmodel/zodevconfig.h"

#include <algorithm>

#include "zocmdif/platform/win32.h"

namespace {

constexpr double kMsPerSecond = 1000.0;

// Frames per second at `ZORATE_FULL`, or always where a model has one rate.
constexpr float kCorvaneRate = 240;
constexpr float kTalmereRate = 60;
constexpr float kVirelRate = 94;
constexpr float kVirelSpeedRate = 188;
constexpr float kKelmardonRate = 75;
constexpr float kVirel2Rate = 50;

// For a full rate of 240, the half code gives 120. Another code gives 0, so a caller must be ready
// for a rate of zero before dividing by it.
float RateAt(eZoFrameRate code, float fullRate) {
    switch (code) {
        case ZORATE_FULL: return fullRate;
        case ZORATE_HALF: return fullRate / 2;
        default: return 0;
    }
}

/// Calls `change` with each station that a setter's station number stands for, of `count` stations.
template <class Change>
void ForStations(int station, int count, const Change& change) {
    // The loop is bounded by `count`, but a single number is passed on without being compared with
    // it. One that is out of range is caught by the array lookup inside `change`.
    if (station == zo::kAllStations) {
        for (int each = 1; each <= count; ++each) change(each);
    } else if (station != zo::kSourceStation) {
        change(station);
    }
}

}  // namespace

CZoDevConfig::CZoDevConfig(int maxSensors) : m_sensors(0) { ResetWho(maxSensors); }

void CZoDevConfig::SetINTSyncMode(const int& mode) {
    if (mode <= ZOSYNC_MODE3) SetSyncMode(static_cast<eZoSyncMode>(mode));
}

float CZoDevConfig::FramesPerSec() const {
    switch (TrackerType()) {
        case ZOTRK_CORVANE: return RateAt(FrameRate(), kCorvaneRate);
        case ZOTRK_TALMERE: return kTalmereRate;
        case ZOTRK_VIREL:
            // The receptor mode picks the full rate before the code halves it: 94 or 47 frames
            // with `ZOVROPT_MARKERS`, 188 or 94 otherwise.
            return RateAt(FrameRate(), m_vrOptMode == ZOVROPT_MARKERS ? kVirelRate : kVirelSpeedRate);
        case ZOTRK_KELMARDON: return kKelmardonRate;
        case ZOTRK_VIREL2: return kVirel2Rate;
        default: return 0;
    }
}

void CZoDevConfig::SetFilter(const CZoFilterInfo& filter, eZoDataType type) {
    (type == ZODATATYPE_POSITION ? m_posFilter : m_attFilter) = filter;
}

void CZoDevConfig::SetAlignFrame(const CZoAlignFrame& frame, const int& station) {
    ForStations(station, MaxSensors(), [&](int each) { Sensor(each).SetAlignment(frame); });
}

void CZoDevConfig::SetHemisphere(const CZoHemisphere& hemisphere, const int& station) {
    ForStations(station, MaxSensors(), [&](int each) { Sensor(each).SetHemisphere(hemisphere); });
}

void CZoDevConfig::SetBoresight(const CZoOri& angles, const int& station) {
    ForStations(station, MaxSensors(), [&](int each) { Sensor(each).SetBoresight(angles); });
}

void CZoDevConfig::SetStylusMode(const eZoStylusMode& mode, const int& station) {
    ForStations(station, MaxSensors(), [&](int each) { Sensor(each).SetStylusMode(mode); });
}

void CZoDevConfig::SetOutputDataList(const CZoOutputList& list, const int& station) {
    // The count has to come from the same array that `POutputList` looks in, or -1 would miss
    // markers or run past the last one.
    ForStations(station, VIRELType() ? MarkerCount() : MaxSensors(),
                [&](int each) { *POutputList(each) = list; });
}

void CZoDevConfig::SetVRIncrements(const CZoVRIncrements& increments, int marker) {
    if (VIRELType()) ForStations(marker, MarkerCount(), [&](int each) { VRIncrements(each) = increments; });
}

int CZoDevConfig::HTracking(int station) {
    // The test for -1 must come before the lookup, which would throw for it. Station 0 is not
    // excepted and does throw.
    return !VIRELType() && station != zo::kAllStations && Sensor(station).HTracking();
}

int CZoDevConfig::StylusPointMode() const {
    return std::ranges::any_of(
        m_sensors, [](const CZoSensorCfg& sensor) { return sensor.StylusMode() == ZOSTYLUS_POINT; });
}

int CZoDevConfig::EnableHostPrediction(int station, float& frames, int milliseconds) {
    // On a VIREL this looks at the marker's output list, while the horizon is noted in the
    // sensor's record, so the number must exist in both arrays.
    if (OutputList(station).AttIndex < 0) return FALSE;

    // Looked up before the first write, so that a number without a sensor throws while `frames` is
    // still untouched.
    CZoSensorCfg& sensor = Sensor(station);
    // At 240 frames per second, 50 ms become 240 * 50 / 1000 = 12 frames. The result may be a
    // fraction, and is 0 when the rate is unknown.
    frames = static_cast<float>(static_cast<double>(FramesPerSec()) * milliseconds / kMsPerSecond);
    sensor.HostPrediction() = 1;
    sensor.HostPredictionMS() = milliseconds;
    sensor.HostPredictionFC() = frames;
    return TRUE;
}

void CZoDevConfig::DisableHostPrediction(int station) {
    CZoSensorCfg& sensor = Sensor(station);
    sensor.HostPrediction() = 0;
    sensor.HostPredictionMS() = 0;
    sensor.HostPredictionFC() = 0;
}

int CZoDevConfig::StaHostPredEnabled(const int& station, int& milliseconds) const {
    const CZoSensorCfg& sensor = Sensor(station);
    milliseconds = sensor.HostPredictionMS();
    return sensor.HostPrediction();
}

// Gives a changeable record from a const method. Both forms of `POutputList` and
// `SetBoreSightState` share it for that reason.
CZoSensorCfg& CZoDevConfig::SensorOrMarker(int station) const {
    return VIRELType() ? Marker(station).SensorCfg() : Sensor(station);
}

int CZoDevConfig::MarkerCount() const {
    // Only the second variant says how many markers it has.
    return TrackerType() == ZOTRK_VIREL2 ? MaxMarkers() : m_markers.Size();
}
