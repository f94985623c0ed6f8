// Replacing the orientations in a frame by predicted ones.
#include <array>
#include <cstring>
#include <limits>

#include "zocmdif/cmdif/zocmdif.h"
#include "zocmdif/cmdif/zocmdifpatterns.h"
#include "zopredict/zopredict.h"

namespace {

/// Where an unsigned long is wider than the predictors' mask, the map can name a station that has no bit
/// there.
bool IsInMap(unsigned long map, int index) {
    return index < std::numeric_limits<unsigned long>::digits && (map >> index & 1);
}

CZoQtrn ToQuaternion(const CZoQtrn& q) { return q; }
CZoQtrn ToQuaternion(const CZoOri& angles) { return angles; }

CZoQtrn ToQuaternion(const CZoDirCos& matrix) {
    if (ZoDebug::IsOn(7)) {
        std::wstring text;
        matrix.ToDispString(text, L"%+f", L'\t', L"\r\n");
        ZoDebug::ZODOUT7("DC:\tBody:\r\n%s\r\n", text.c_str());
    }
    CZoQtrn q;
    matrix.toQtrn(q);
    return q;
}

/// Rewrites the attitude at the start of the bytes, unless it is cut off or not finite.
template <class Attitude>
void PredictItem(CZoPredict& predictor, std::span<unsigned char> item) {
    const std::optional values = zo::ReadAt<std::array<float, Attitude::Size() / sizeof(float)>>(item);
    if (!values) return;

    CZoQtrn predicted;
    predictor.Predict(predicted, ToQuaternion(Attitude(values->data())), CZoPredict::kQuaternionForm);
    if (std::ranges::any_of(*values, CZoMath::isnan) || std::ranges::any_of(predicted.v, CZoMath::isnan)) {
        return;
    }

    Attitude attitude(predicted);
    std::memcpy(item.data(), static_cast<float*>(attitude), Attitude::Size());
}

}  // namespace

void CZoCmdIF::ResizePredictors() {
    const CZoCriticalSectionLock lock(&m_csDelivery);
    m_pPredictors->Resize(MaxSensorCount());
}

int CZoCmdIF::EnableHostPrediction(unsigned long stationMap, int milliseconds, CZoError* err) {
    if (!IsReady()) return Fail(err, ZOERR_NO_CONNECTION);
    const CZoCriticalSectionLock request(&m_csCmd);
    const CZoCriticalSectionLock delivery(&m_csDelivery);

    // A connection that was not initialised has left the array as it was.
    ResizePredictors();
    int succeeded = TRUE;
    for (int index = 0; index < MaxSensorCount(); ++index) {
        if (!IsInMap(stationMap, index)) continue;
        const int station = index + 1;
        float frames = 0;
        if (index >= CZoPredictArray::kMaskBits || !OutputListOf(station) ||
            !m_DevConfig.EnableHostPrediction(station, frames, milliseconds)) {
            succeeded = Fail(err, ZOERR_INVALID_CONFIG);
            continue;
        }
        ZoDebug::ZODOUT1("EnableHostPrediction station %d, %f frames, %d ms\r\n", station, frames,
                         milliseconds);
        m_pPredictors->Set(index, frames);
    }
    m_bHostPrediction = m_pPredictors->Mask() != 0;
    return succeeded;
}

int CZoCmdIF::DisableHostPrediction(unsigned long stationMap) {
    const CZoCriticalSectionLock lock(&m_csDelivery);
    for (int index = 0; index < m_DevConfig.SensorCfgArray().Size(); ++index) {
        if (!IsInMap(stationMap, index)) continue;
        m_DevConfig.DisableHostPrediction(index + 1);
        m_pPredictors->Remove(index);
    }
    m_bHostPrediction = m_pPredictors->Mask() != 0;
    return TRUE;
}

void CZoCmdIF::ApplyHostPrediction(unsigned char* frame, unsigned long size) {
    const CZoCriticalSectionLock lock(&m_csDelivery);
    std::span<unsigned char> rest(frame, size);
    while (const std::optional header = zo::ReadHeader(rest)) {
        rest = rest.subspan(zo::kHeaderSize);
        if (header->length < 0 || header->length > std::ssize(rest)) return;
        PredictRecord(header->station, rest.first(header->length));
        rest = rest.subspan(header->length);
    }
}

void CZoCmdIF::PredictRecord(int station, std::span<unsigned char> payload) {
    CZoPredict* const predictor = m_pPredictors->At(station - 1);
    const CZoOutputList* const list = OutputListOf(station);
    const CZoSensorCfgArray& sensors = m_DevConfig.SensorCfgArray();
    if (!predictor || !list || station > sensors.Size() || !sensors[station - 1].HostPrediction()) return;
    if (list->AttIndex < 0 || list->AttIndex > std::ssize(payload)) return;

    const std::span<unsigned char> item = payload.subspan(list->AttIndex);
    switch (list->AttType) {
        case ZODATA_EULER:
        case ZODATA_EULER_EXT: return PredictItem<CZoOri>(*predictor, item);
        case ZODATA_DIRCOS: return PredictItem<CZoDirCos>(*predictor, item);
        case ZODATA_QUATERNION: return PredictItem<CZoQtrn>(*predictor, item);
        default: return;
    }
}
