// A KELMARDON's configuration dump, and its forms of a station's settings.
#include "zocmdif/devmodel/zokdconfig.h"

#include "zocmdif/devmodel/zodevconfig.h"
#include "zocmdif/devmodel/zooutputlist.h"
#include "zocmdif/devmodel/zosenconfig.h"
#include "zocmdif/platform/win32.h"

int CZoSensorCfg::ExtractKDOutputListData(CZoStreamBuf& buf) {
    CZoKDOutputList list;
    // Reading into a local list leaves the station's own list as it was when the data breaks off.
    if (!list.Extract(buf)) return FALSE;
    m_outputList = list;
    return TRUE;
}

int CZoSensorCfg::SerializeKDOutputListData(CZoStreamBuf& buf) const {
    return CZoKDOutputList(m_outputList).Serialize(buf);
}

int CZoSensorCfg::ExtractKDBoresighted(CZoStreamBuf& buf) {
    // The flag travels as one byte but is kept in a wider member, so it cannot be read in place.
    std::uint8_t state = 0;
    if (!zo::ExtractAll(buf, state)) return FALSE;
    m_boresighted = state;
    return TRUE;
}

int CZoSensorCfg::SerializeKDBoresighted(CZoStreamBuf& buf) const {
    return zo::SerializeAll(buf, static_cast<std::uint8_t>(m_boresighted));
}

int CZoSensorCfg::ExtractKDISBoreRefAng(CZoStreamBuf& buf) { return m_kdBoresightReference.Extract(buf); }

int CZoSensorCfg::SerializeKDISBoreRefAng(CZoStreamBuf& buf) const {
    return m_kdBoresightReference.Serialize(buf);
}

// The dump goes setting by setting, not station by station. For two stations it holds list 1, list
// 2, flag 1, flag 2. If the flags fail, the lists already read stay.
int CZoSensorCfgArray::ExtractKDConfig(CZoStreamBuf& buf) {
    return zo::TransferEach(*this, &CZoSensorCfg::ExtractKDOutputListData, buf) &&
           zo::TransferEach(*this, &CZoSensorCfg::ExtractKDBoresighted, buf);
}

int CZoSensorCfgArray::SerializeKDConfig(CZoStreamBuf& buf) const {
    return zo::TransferEach(*this, &CZoSensorCfg::SerializeKDOutputListData, buf) &&
           zo::TransferEach(*this, &CZoSensorCfg::SerializeKDBoresighted, buf);
}

int CZoDevConfig::ExtractKD(CZoStreamBuf& buf) {
    if (!m_sensors.ExtractKDConfig(buf) || !zo::ExtractAll(buf, m_kd.pnoFilter)) return FALSE;
    // The dump does not carry this setting, so each successful read puts it back to 1.
    m_kd.incrementEnabled = 1;
    return TRUE;
}

// Must write in the order in which ExtractKD reads: the stations' settings, then the filter.
int CZoDevConfig::SerializeKD(CZoStreamBuf& buf) const {
    return m_sensors.SerializeKDConfig(buf) && zo::SerializeAll(buf, m_kd.pnoFilter);
}
