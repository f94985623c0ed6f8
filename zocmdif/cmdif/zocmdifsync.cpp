// The configuration as a whole: what the library must know of it, pulling all of it, and pushing it.
#include "zocmdif/cmdif/zocmdif.h"
#include "zocmdif/cmdif/zocmdifpatterns.h"

using zo::Noted;

int CZoCmdIF::InitializeConfig(CZoError* err) {
    ZoDebug::ZODOUT1("Initialize Config==============================\r\n");
    const CZoCriticalSectionLock lock(&m_csCmd);
    return m_bConfigInit = IsKelmardon() ? InitializeKelmardon(err) : InitializeTextTracker(err);
}

bool CZoCmdIF::InitializeKelmardon(CZoError* err) {
    unsigned long map = 0;
    if (!CmdKD(ZOCMD_KD_WHO_AM_I, err) || !CmdReadStationMap(map, err)) return false;
    ZoDebug::ZODOUT0("KELMARDON staMap %x\r\n", static_cast<unsigned>(map));

    // It has no commands for these.
    m_DevConfig.SetUnits(TRUE);
    m_DevConfig.SetBinary(TRUE);
    m_DevConfig.SetFrameRate(ZORATE_FULL);
    ResizePredictors();
    return true;
}

bool CZoCmdIF::InitializeTextTracker(CZoError* err) {
    CZoBITErr errors;
    if (!VIRELType() &&
        !Noted(CmdReadBITErr(errors, err), "CZoCmdIF::InitializeConfig - CmdReadBITErr failed\n")) {
        return false;
    }
    if (!Noted(CmdReadCurrentLabels(err), "CZoCmdIF::InitializeConfig - CmdReadCurrentLabels failed\n")) {
        return false;
    }
    ResizePredictors();

    const eZoTrackerType type = DevType();
    const bool hasSensors = type == ZOTRK_CORVANE || type == ZOTRK_TALMERE;
    m_nVRMaxMarkers = hasSensors             ? 0
                      : type == ZOTRK_VIREL2 ? m_DevConfig.MaxMarkers()
                                             : zo::kMarkerFrequencies;
    if (VIRELType() && !InitializeVirel(err)) return false;

    eZoFrameRate rate{};
    unsigned long map = 0;
    const bool hasRates = type == ZOTRK_CORVANE || VIRELType();
    return (!hasRates ||
            Noted(CmdReadFrameRate(rate, err), "CZoCmdIF::InitializeConfig - CmdReadFrameRate failed\n")) &&
           (!hasSensors ||
            Noted(CmdReadStationMap(map, err), "CZoCmdIF::InitializeConfig - CmdReadStationMap failed\n"));
}

bool CZoCmdIF::InitializeVirel(CZoError* err) {
    m_RcpCfgArray.Resize(MaxSensorCount());
    CZoVRInMrkArray installed;
    CZoVRAlignMap map;
    eZoVROptMode mode{};
    return Noted(CmdVRReadInstMarkers(installed, err),
                 "CZoCmdIF::InitializeConfig - CmdVRReadInstMarkers failed\n") &&
           Noted(CmdVRReadActvMarkers(err), "CZoCmdIF::InitializeConfig - CmdVRReadActvMarkers failed\n") &&
           Noted(CmdVRReadRcpMap(map, err), "CZoCmdIF::InitializeConfig - CmdVRReadRcpMap failed\n") &&
           (DevType() != ZOTRK_VIREL ||
            Noted(CmdVRReadOptMode(mode, err), "CZoCmdIF::InitializeConfig - CmdVRReadOptMode failed\n"));
}

int CZoCmdIF::CmdPullConfig(CZoError* err, int force) {
    ZoDebug::ZODOUT1("Pull Config====================================\r\n");
    if ((force || !m_bConfigInit) && !InitializeConfig(err)) return FALSE;
    if (!CmdReadCurrentConfig(err)) return FALSE;

    unsigned long map = 0;
    if (!IsKelmardon() && !(VIRELType() ? PullVirel(err) : CmdReadStationMap(map, err))) return FALSE;
    SetResCmd(err, ZOCMD_NONE);
    return TRUE;
}

bool CZoCmdIF::PullVirel(CZoError* err) {
    const bool secondVariant = DevType() == ZOTRK_VIREL2;
    CZoPNO frame;
    int criteria = 0;
    return CmdVRReadActvMarkers(err) &&
           Noted(CmdVRReadAllRcpAlign(err), "CZoCmdIF::CmdPullConfig - CmdVRReadAllRcpAlign failed\n") &&
           (!secondVariant || Noted(CmdVRReadAllRcpCloseRng(err),
                                    "CZoCmdIF::CmdPullConfig - CmdVRReadAllRcpCloseRng failed\n")) &&
           Noted(CmdVRReadRefFrame(frame, err), "CZoCmdIF::CmdPullConfig - CmdVRReadRefFrame failed\n") &&
           (secondVariant || Noted(CmdVRReadAACriteria(criteria, err),
                                   "CZoCmdIF::CmdPullConfig - CmdVRReadAACriteria failed\n"));
}

int CZoCmdIF::CmdPushConfig(CZoError* err) {
    if (!IsReady()) return Fail(err, ZOERR_NO_CONNECTION);
    if (IsKelmardon()) return CmdKD(ZOCMD_KD_SET_CONFIG, err);

    return CmdPushFlags(err) && CmdSetAttFilter(m_DevConfig.FilterInfoAtt(), err) &&
           CmdSetPosFilter(m_DevConfig.FilterInfoPos(), err) &&
           (VIRELType() ? PushMarkers(err) : PushSensors(err)) &&
           CmdSetConfigLabel(m_DevConfig.ConfigID(), err) && CmdReadCurrentLabels(err) && CmdReadWhoAmI(err);
}

bool CZoCmdIF::PushSensors(CZoError* err) {
    bool pushed = CmdSetSourceFrame(m_DevConfig.SourceRot(), err);
    for (int station = 1; pushed && station <= MaxSensorCount(); ++station) {
        pushed = CmdSetStaAlignment(m_DevConfig.Alignment(station), station, err) &&
                 CmdSetStaHemisphere(m_DevConfig.Hemisphere(station), station, err) &&
                 CmdSetStaBoresight(m_DevConfig.Boresight(station), station, FALSE, err) &&
                 CmdSetStaStylusMode(m_DevConfig.StylusMode(station), station, err) &&
                 CmdSetStaOutputDataList(m_DevConfig.OutputList(station), station, err);
    }
    return pushed;
}

/// A VIREL has only the output lists of all that. The letters of the rest would start its align mode and
/// launch its markers.
bool CZoCmdIF::PushMarkers(CZoError* err) {
    for (int marker = 1; marker <= VRMaxMarkerCount() && Marker(marker); ++marker) {
        if (!CmdSetStaOutputDataList(m_DevConfig.OutputList(marker), marker, err)) return false;
    }
    return true;
}

int CZoCmdIF::CmdPushFlags(CZoError* err) {
    if (!IsReady()) return Fail(err, ZOERR_NO_CONNECTION);
    const eZoTrackerType type = m_DevConfig.TrackerType();
    const bool hasMap = type == ZOTRK_CORVANE || type == ZOTRK_TALMERE || m_DevConfig.VIRELType();
    const bool hasTiming = type == ZOTRK_CORVANE || type == ZOTRK_VIREL;
    const bool hasAlgorithm = type == ZOTRK_CORVANE;

    if (!CmdSetFormatBinary(m_DevConfig.Binary(), err) || !CmdSetUnits(m_DevConfig.Metric(), err)) {
        return FALSE;
    }
    if (hasMap && !CmdSetStationMap(m_DevConfig.StationMap(), zo::kStationMapMask, err)) return FALSE;

    // A tracker that will not take the echo setting is still of use.
    CmdSetEchoMode(m_DevConfig.Echo(), err);
    return (!hasTiming || CmdSetSyncMode(m_DevConfig.SyncMode(), err)) &&
           (!hasAlgorithm || CmdSetAlgorithm(m_DevConfig.Algorithm(), err)) &&
           (!hasTiming || CmdSetFrameRate(m_DevConfig.FrameRate(), err));
}
