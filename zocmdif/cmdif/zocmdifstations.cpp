// The settings of single stations.
#include "zocmdif/cmdif/zocmdif.h"
#include "zocmdif/cmdif/zocmdifpatterns.h"

namespace {

void StoreBoresight(CZoDevConfig& config, const CZoOri& angles, int station) {
    config.SetBoresight(angles, station);
}

}  // namespace

int CZoCmdIF::CmdReadStationMap(unsigned long& map, CZoError* err) {
    if (IsKelmardon()) return CmdKD(ZOCMD_KD_READ_STATION_MAP, err, &map);
    return ReadConfig(ZOCMD_READ_STATION_MAP, map, err, &CZoDevConfig::SetStationMap);
}

int CZoCmdIF::CmdSetStationMap(const unsigned long& map, const unsigned long& mask, CZoError* err) {
    const auto merged = static_cast<std::uint32_t>((m_DevConfig.StationMap() & ~mask) | (map & mask));
    if (IsKelmardon()) return CmdKD(ZOCMD_KD_SET_STATION_MAP, err, merged);

    const auto readBack = [&](unsigned long& held) {
        const int read = CmdReadStationMap(held, err);
        held &= zo::kStationMapMask;
        return read;
    };
    const auto store = [this](unsigned long wanted) { m_DevConfig.SetStationMap(wanted); };
    return Send(ZOCMD_SET_STATION_MAP, err, merged) &&
           Confirm(ZOCMD_SET_STATION_MAP, merged & zo::kStationMapMask, err, readBack, store);
}

int CZoCmdIF::CmdReadStaEnabled(int& enabled, const int& station, CZoError* err) {
    unsigned long map = 0;
    if (!CmdReadStationMap(map, err)) return FALSE;
    enabled = m_DevConfig.StationEnabled(zo::OneForAll(station));
    return TRUE;
}

int CZoCmdIF::CmdSetStaEnabled(const int& enabled, const int& station, CZoError* err) {
    if (!IsKelmardon()) {
        return SetStation(ZOCMD_SET_STATION_ENABLED, enabled, station, err, &CZoCmdIF::CmdReadStaEnabled,
                          &CZoDevConfig::SetStationEnabled);
    }
    const unsigned long mask = station == zo::kAllStations ? MaxStationMap() : zo::StationBit(station);
    if (mask == 0) return Fail(err, ZOERR_INVALID_ARGUMENT, ZOCMD_KD_SET_STATION_MAP);
    return CmdSetStationMap(enabled ? mask : 0, mask, err);
}

int CZoCmdIF::CmdReadStaStatus(eZoSensorStatus& status, const int& station, CZoError* err) {
    int enabled = FALSE;
    if (!CmdReadStaEnabled(enabled, station, err) || !CmdReadCurrentStatus(err)) return FALSE;
    const bool detected = m_DevStatus.SensorDetected(zo::OneForAll(station));
    status =
        static_cast<eZoSensorStatus>((enabled ? ZOSENSOR_ENABLED : 0) | (detected ? ZOSENSOR_DETECTED : 0));
    return TRUE;
}

int CZoCmdIF::CmdReadStaAlignment(CZoAlignFrame& frame, const int& station, CZoError* err) {
    return ReadStation(ZOCMD_READ_ALIGNMENT, frame, station, err, &CZoDevConfig::SetAlignFrame);
}

int CZoCmdIF::CmdSetStaAlignment(const CZoAlignFrame& frame, const int& station, CZoError* err) {
    return SetStation(ZOCMD_SET_ALIGNMENT, frame, station, err, &CZoCmdIF::CmdReadStaAlignment,
                      &CZoDevConfig::SetAlignFrame);
}

int CZoCmdIF::CmdResetStaAlignment(CZoAlignFrame& frame, const int& station, CZoError* err) {
    if (!Send(ZOCMD_RESET_ALIGNMENT, err, zo::OneForAll(station)) ||
        !CmdReadStaAlignment(frame, station, err)) {
        return FALSE;
    }
    SetResCmd(err, ZOCMD_RESET_ALIGNMENT);
    return TRUE;
}

int CZoCmdIF::CmdReadStaHemisphere(CZoHemisphere& hemisphere, const int& station, CZoError* err) {
    return ReadStation(ZOCMD_READ_HEMISPHERE, hemisphere, station, err, &CZoDevConfig::SetHemisphere);
}

int CZoCmdIF::CmdSetStaHemisphere(const CZoHemisphere& hemisphere, const int& station, CZoError* err) {
    return SetStation(ZOCMD_SET_HEMISPHERE, hemisphere, station, err, &CZoCmdIF::CmdReadStaHemisphere,
                      &CZoDevConfig::SetHemisphere);
}

int CZoCmdIF::CmdSetStaHTracking(const int& on, const int& station, CZoError* err) {
    return CmdSetStaHemisphere(on ? CZoHemisphere(1, 0, 0) : CZoHemisphere(0, 0, 1), station, err);
}

int CZoCmdIF::CmdReadStaBoresight(CZoOri& angles, const int& station, CZoError* err) {
    return ReadStation(ZOCMD_READ_BORESIGHT, angles, station, err, StoreBoresight);
}

int CZoCmdIF::CmdSetStaBoresight(const CZoOri& angles, const int& station, int flag, CZoError* err) {
    if (VIRELType()) return CmdVRSetMrkBoresight(angles, station, err);
    return SetStation(ZOCMD_SET_BORESIGHT, angles, station, err, &CZoCmdIF::CmdReadStaBoresight,
                      StoreBoresight, flag);
}

int CZoCmdIF::CmdSetStaUNBoresight(const int& station, CZoError* err) {
    if (IsKelmardon()) return CmdKDSetStaBoresight(station, FALSE, err);
    if (VIRELType()) return CmdVRSetMrkUNBoresight(station, err);

    const auto readBack = [&](CZoOri& held) { return CmdReadStaBoresight(held, station, err); };
    const auto store = [&](const CZoOri& none) { m_DevConfig.SetBoresight(none, station); };
    if (!SendTo(station, ZOCMD_UNBORESIGHT, err) ||
        !Confirm(ZOCMD_UNBORESIGHT, CZoOri(), err, readBack, store)) {
        return FALSE;
    }
    SetResCmd(err, ZOCMD_UNBORESIGHT);
    return TRUE;
}

int CZoCmdIF::CmdReadStaStylusMode(eZoStylusMode& mode, const int& station, CZoError* err) {
    return ReadStation(ZOCMD_READ_STYLUS_MODE, mode, station, err, &CZoDevConfig::SetStylusMode);
}

int CZoCmdIF::CmdSetStaStylusMode(const eZoStylusMode& mode, const int& station, CZoError* err) {
    return SetStation(ZOCMD_SET_STYLUS_MODE, mode, station, err, &CZoCmdIF::CmdReadStaStylusMode,
                      &CZoDevConfig::SetStylusMode);
}

int CZoCmdIF::CmdReadStaOutputDataList(CZoOutputList& list, const int& station, CZoError* err) {
    if (IsKelmardon()) return CmdKD(ZOCMD_KD_READ_OUTPUT_LIST, err, zo::OneForAll(station), &list);
    return ReadStation(ZOCMD_READ_OUTPUT_LIST, list, station, err, &CZoDevConfig::SetOutputDataList);
}

int CZoCmdIF::CmdSetStaOutputDataList(const CZoOutputList& list, const int& station, CZoError* err) {
    if (IsKelmardon()) {
        const CZoKDOutputList word(list);
        return CmdKD(ZOCMD_KD_SET_OUTPUT_LIST, err, station, &word);
    }
    return SetStation(ZOCMD_SET_OUTPUT_LIST, list, station, err, &CZoCmdIF::CmdReadStaOutputDataList,
                      &CZoDevConfig::SetOutputDataList);
}

int CZoCmdIF::CmdSetStaUTHMode(const CZoDevUTHParams& params, const int& station, CZoError* err) {
    const int target = station;  // It may be the very station that storing the parameters overwrites.
    const CZoCriticalSectionLock request(&m_csCmd);
    if (IsKelmardon()) {
        CZoKDOutputList word;
        word.SetUTHParams(params);
        if (!CmdKD(ZOCMD_KD_SET_OUTPUT_LIST, err, target, &word)) return FALSE;
    } else {
        const int built = BuildStaCmd(ZOCMD_SET_UTH, target, params.DataType(), params.Frames(),
                                      params.ShowPno(), params.ShowSNR());
        if (!Exchange(built, ZOCMD_SET_UTH, err, false)) return FALSE;
    }

    const CZoCriticalSectionLock records(&m_csDelivery);
    m_DevConfig.SetUTHParams(params);
    m_DevConfig.UTHStation() = target;
    if (target == zo::kSourceStation) return TRUE;
    m_DevConfig.UTHActive() = TRUE;
    if (!IsKelmardon()) m_DevConfig.SetOutputDataList(CZoUTHOutputList(params), target);
    return TRUE;
}

int CZoCmdIF::CmdClearUTHMode(CZoError* err) {
    const CZoCriticalSectionLock request(&m_csCmd);
    if (!IsKelmardon() && !SendUnchecked(ZOCMD_CLEAR_UTH, err)) return FALSE;
    if (!m_DevConfig.UTHActive()) return TRUE;

    // The source has no list of its own and stands, like all stations, for the first. A station may also
    // have been that of an earlier tracker, or one that the configuration never had.
    const int station = m_DevConfig.UTHStation();
    const int holder = std::max(station, 1);
    const bool exists = OutputListOf(holder) != nullptr;
    if (exists && IsKelmardon()) {
        CZoKDOutputList word(m_DevConfig.OutputList(holder));
        word.ClearUTHParams();
        if (!CmdKD(ZOCMD_KD_SET_OUTPUT_LIST, err, station, &word)) return FALSE;
    }
    m_DevConfig.UTHStation() = zo::kSourceStation;
    m_DevConfig.UTHActive() = FALSE;
    if (!exists) return TRUE;

    CZoOutputList list;
    if (CmdReadStaOutputDataList(list, station, err)) return TRUE;
    const CZoCriticalSectionLock records(&m_csDelivery);
    m_DevConfig.SetOutputDataList(CZoOutputList(), station);
    return FALSE;
}
