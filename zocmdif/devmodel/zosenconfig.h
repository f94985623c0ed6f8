#pragma once

#include <utility>

#include "zocmdif/devmodel/zoalignframe.h"
#include "zocmdif/devmodel/zodevobjarray.h"
#include "zocmdif/devmodel/zooutputlist.h"
#include "zocmdif/devmodel/zosettings.h"
#include "zocmdif/foundation/zostreambuf.h"
#include "zocmdif/foundation/zotypes.h"
#include "zocmdif/platform/export.h"

/// The settings of one station. It has no lock.
///
/// Readers and writers give FALSE at the first field that is not whole; those before it stay transferred.
class ZO_API CZoSensorCfg {
public:
    CZoAlignFrame Alignment() const { return m_alignment; }
    CZoHemisphere Hemisphere() const { return m_hemisphere; }
    CZoOri Boresight() const { return m_boresight; }
    eZoStylusMode StylusMode() const { return m_stylusMode; }
    void SetAlignment(const CZoAlignFrame& frame) { m_alignment = frame; }
    void SetHemisphere(const CZoHemisphere& hemisphere) { m_hemisphere = hemisphere; }
    void SetBoresight(const CZoOri& angles) { m_boresight = angles; }
    void SetStylusMode(eZoStylusMode mode) { m_stylusMode = mode; }

    /// Hemisphere tracking, which the hemisphere (1, 0, 0) stands for.
    int HTracking() const { return m_hemisphere == CZoHemisphere(1, 0, 0); }

    const CZoOutputList& OutputList() const { return m_outputList; }
    CZoOutputList* POutputList() { return &m_outputList; }
    void SetOutputList(CZoOutputList list) { m_outputList = std::move(list); }

    float& PosIncrement() { return m_increments[0]; }
    float& OriIncrement() { return m_increments[1]; }
    int& BoreSighted() { return m_boresighted; }
    int BoreSighted() const { return m_boresighted; }

    /// Whether the host predicts the orientation, and how far ahead in milliseconds and in frames.
    int& HostPrediction() { return m_hostPrediction; }
    int& HostPredictionMS() { return m_hostPredictionMs; }
    float& HostPredictionFC() { return m_hostPredictionFrames; }
    int HostPrediction() const { return m_hostPrediction; }
    int HostPredictionMS() const { return m_hostPredictionMs; }
    float HostPredictionFC() const { return m_hostPredictionFrames; }

    /// A BRISKEL's source rotation, and its envelopes of angle and position.
    CZoOri& BKSrcRot() { return m_bkSourceRotation; }
    CZo6Vector& BKAngEnv() { return m_bkAngularEnvelope; }
    CZo6Vector& BKPosEnv() { return m_bkPositionEnvelope; }

    /// The reference angles of a KELMARDON's boresight.
    CZoOri& KDISBoreRefAng() { return m_kdBoresightReference; }

    /// Alignment, hemisphere, boresight and stylus mode.
    int ExtractBoardOpData(CZoStreamBuf& buf);
    int SerializeBoardOpData(CZoStreamBuf& buf) const;

    /// The same, followed by the increments and a BRISKEL's own fields.
    int ExtractBoardOpDataBK(CZoStreamBuf& buf);
    int SerializeBoardOpDataBK(CZoStreamBuf& buf) const;

    int ExtractOutputListData(CZoStreamBuf& buf);
    int SerializeOutputListData(CZoStreamBuf& buf) const;
    int ExtractPosIncrement(CZoStreamBuf& buf);
    int SerializePosIncrement(CZoStreamBuf& buf) const;
    int ExtractOriIncrement(CZoStreamBuf& buf);
    int SerializeOriIncrement(CZoStreamBuf& buf) const;

    /// A KELMARDON's forms: the output list in one word, the boresighted state in one byte, three angles.
    int ExtractKDOutputListData(CZoStreamBuf& buf);
    int SerializeKDOutputListData(CZoStreamBuf& buf) const;
    int ExtractKDBoresighted(CZoStreamBuf& buf);
    int SerializeKDBoresighted(CZoStreamBuf& buf) const;
    int ExtractKDISBoreRefAng(CZoStreamBuf& buf);
    int SerializeKDISBoreRefAng(CZoStreamBuf& buf) const;

private:
    CZoAlignFrame m_alignment;
    CZoHemisphere m_hemisphere;
    CZoOri m_boresight;
    eZoStylusMode m_stylusMode = ZOSTYLUS_DEFAULT;
    CZo2Vector m_increments;
    CZoOri m_bkSourceRotation;
    CZo6Vector m_bkAngularEnvelope;
    CZo6Vector m_bkPositionEnvelope;
    int m_boresighted = 0;
    CZoOri m_kdBoresightReference;
    int m_hostPrediction = 0;
    int m_hostPredictionMs = 0;
    float m_hostPredictionFrames = 0;
    CZoOutputList m_outputList;
};

/// The settings of every station; station n has index n - 1.
///
/// Its readers and writers do for each station in turn what those of `CZoSensorCfg` do for one.
class ZO_API CZoSensorCfgArray : public DevObjArray<CZoSensorCfg> {
public:
    using DevObjArray::DevObjArray;

    int ExtractBoardOpData(CZoStreamBuf& buf);
    int SerializeBoardOpData(CZoStreamBuf& buf) const;
    int ExtractBoardOpDataBK(CZoStreamBuf& buf);
    int SerializeBoardOpDataBK(CZoStreamBuf& buf) const;
    int ExtractOutputListData(CZoStreamBuf& buf);
    int SerializeOutputListData(CZoStreamBuf& buf) const;

    /// Every station's output word, then every station's boresighted byte.
    int ExtractKDConfig(CZoStreamBuf& buf);
    int SerializeKDConfig(CZoStreamBuf& buf) const;
};
