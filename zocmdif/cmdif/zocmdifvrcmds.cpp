// The settings of a VIREL tracker as a whole.
#include "zocmdif/cmdif/zocmdif.h"
#include "zocmdif/cmdif/zocmdifpatterns.h"

/// Sets a value that the host keeps in `record`.
int CZoCmdIF::SetRecord(eZoCommand id, const auto& value, CZoError* err, auto twin, auto& record) {
    // Copied before anything is sent, because the read-back stores what it reads into the same
    // record and the caller may have passed a reference to that record. Without the copy, the
    // comparison would then be between the tracker's value and itself.
    const auto wanted = value;
    // The twin is the matching read command; besides filling `held`, it stores what it read in the
    // host's record.
    const auto readBack = [&](auto& held) { return std::invoke(twin, this, held, err); };
    const CZoCriticalSectionLock lock(&m_csCmd);
    if (!Send(id, err, wanted) || !Confirm(id, wanted, err, readBack)) return FALSE;
    // On a failed confirmation this is not reached, so the record may then hold what the read-back
    // found instead of the wanted value.
    record = wanted;
    return TRUE;
}

int CZoCmdIF::CmdVRReadAACriteria(int& criteria, CZoError* err) {
    return ReadSetting(ZOCMD_VR_READ_AA_CRITERIA, criteria, err,
                       [&] { m_RcpCfgArray.MinSigIndex() = criteria; });
}

int CZoCmdIF::CmdVRSetAACriteria(const int& criteria, CZoError* err) {
    return SetRecord(ZOCMD_VR_SET_AA_CRITERIA, criteria, err, &CZoCmdIF::CmdVRReadAACriteria,
                     m_RcpCfgArray.MinSigIndex());
}

int CZoCmdIF::CmdVRReadALCrit(CZo2VectorInt& criteria, CZoError* err) {
    return ReadConfig(ZOCMD_VR_READ_AL_CRITERIA, criteria, err, &CZoDevConfig::SetVRALCriteria);
}

int CZoCmdIF::CmdVRSetALCrit(const CZo2VectorInt& criteria, CZoError* err) {
    return SetRecord(ZOCMD_VR_SET_AL_CRITERIA, criteria, err, &CZoCmdIF::CmdVRReadALCrit,
                     m_DevConfig.VRALCriteria());
}

int CZoCmdIF::CmdVRReadALMode(int& mode, CZoError* err) {
    return ReadSetting(ZOCMD_VR_READ_AL_MODE, mode, err, [&] { m_DevConfig.VRALEnabled() = mode; });
}

int CZoCmdIF::CmdVRSetALMode(const int& mode, CZoError* err) {
    return SetRecord(ZOCMD_VR_SET_AL_MODE, mode, err, &CZoCmdIF::CmdVRReadALMode, m_DevConfig.VRALEnabled());
}

int CZoCmdIF::CmdVRReadRefFrame(CZoPNO& frame, CZoError* err) {
    return ReadSetting(ZOCMD_VR_READ_REF_FRAME, frame, err, [&] { m_VRRefFrame = frame; });
}

int CZoCmdIF::CmdVRSetRefFrame(const CZoPNO& frame, CZoError* err) {
    return SetRecord(ZOCMD_VR_SET_REF_FRAME, frame, err, &CZoCmdIF::CmdVRReadRefFrame, m_VRRefFrame);
}

/// Its format takes no value: the zero frame is only what the tracker must then hold.
int CZoCmdIF::CmdVRResetRefFrame(CZoError* err) {
    return SetRecord(ZOCMD_VR_RESET_REF_FRAME, CZoPNO(), err, &CZoCmdIF::CmdVRReadRefFrame, m_VRRefFrame);
}

// The tracker works out the frame from the marker, so there is no wanted value to compare. The
// frame is read back instead, which stores it in `m_VRRefFrame`; the local copy is dropped.
int CZoCmdIF::CmdVRSetRefFrameRTMrk(CZoError* err) {
    CZoPNO frame;
    return Send(ZOCMD_VR_REF_FRAME_RT_MRK, err) && CmdVRReadRefFrame(frame, err);
}

int CZoCmdIF::CmdVRSetRefFrameRMrk(CZoError* err) {
    CZoPNO frame;
    return Send(ZOCMD_VR_REF_FRAME_R_MRK, err) && CmdVRReadRefFrame(frame, err);
}

// The mode and the marker limit change together under the delivery lock, not the command lock.
// Speed mode gives a limit of 8, any other mode `zo::kMarkerFrequencies`.
void CZoCmdIF::SetVROptMode(eZoVROptMode mode) {
    constexpr int kMarkersAtSpeed = 8;
    const CZoCriticalSectionLock lock(&m_csDelivery);
    m_DevConfig.VROptMode() = mode;
    m_nVRMaxMarkers = mode == ZOVROPT_SPEED ? kMarkersAtSpeed : zo::kMarkerFrequencies;
}

int CZoCmdIF::CmdVRReadOptMode(eZoVROptMode& mode, CZoError* err) {
    return ReadSetting(ZOCMD_VR_READ_OPT_MODE, mode, err, [&] { SetVROptMode(mode); });
}

// There is no read-back here, since the command ends in a disconnect. The mode is stored before
// that, so it stays stored even if the disconnect reports failure. When the send fails, the mode
// is left as it was and the call counts as a success in simulation only.
int CZoCmdIF::CmdVRSetOptMode(const eZoVROptMode& mode, CZoError* err) {
    if (!Send(ZOCMD_VR_SET_OPT_MODE, err, mode)) {
        SetResCmd(err, ZOCMD_VR_SET_OPT_MODE);
        return m_bSim;
    }
    SetVROptMode(mode);
    return DisconnectAfterCommand(err);
}
