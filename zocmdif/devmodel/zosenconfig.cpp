#include "zocmdif/devmodel/zosenconfig.h"

#include "zocmdif/foundation/zotypebase.h"

int CZoSensorCfg::ExtractBoardOpData(CZoStreamBuf& buf) {
    return zo::ExtractAll(buf, m_alignment, m_hemisphere, m_boresight, m_stylusMode);
}

int CZoSensorCfg::SerializeBoardOpData(CZoStreamBuf& buf) const {
    return zo::SerializeAll(buf, m_alignment, m_hemisphere, m_boresight, m_stylusMode);
}

int CZoSensorCfg::ExtractBoardOpDataBK(CZoStreamBuf& buf) {
    return ExtractBoardOpData(buf) &&
           zo::ExtractAll(buf, m_increments, m_bkSourceRotation, m_bkAngularEnvelope, m_bkPositionEnvelope);
}

int CZoSensorCfg::SerializeBoardOpDataBK(CZoStreamBuf& buf) const {
    return SerializeBoardOpData(buf) &&
           zo::SerializeAll(buf, m_increments, m_bkSourceRotation, m_bkAngularEnvelope, m_bkPositionEnvelope);
}

int CZoSensorCfg::ExtractOutputListData(CZoStreamBuf& buf) { return m_outputList.Extract(buf); }
int CZoSensorCfg::SerializeOutputListData(CZoStreamBuf& buf) const { return m_outputList.Serialize(buf); }

int CZoSensorCfg::ExtractPosIncrement(CZoStreamBuf& buf) { return zo::ExtractAll(buf, m_increments[0]); }
int CZoSensorCfg::ExtractOriIncrement(CZoStreamBuf& buf) { return zo::ExtractAll(buf, m_increments[1]); }

int CZoSensorCfg::SerializePosIncrement(CZoStreamBuf& buf) const {
    return zo::SerializeAll(buf, m_increments[0]);
}

int CZoSensorCfg::SerializeOriIncrement(CZoStreamBuf& buf) const {
    return zo::SerializeAll(buf, m_increments[1]);
}

int CZoSensorCfgArray::ExtractBoardOpData(CZoStreamBuf& buf) {
    return zo::TransferEach(*this, &CZoSensorCfg::ExtractBoardOpData, buf);
}

int CZoSensorCfgArray::SerializeBoardOpData(CZoStreamBuf& buf) const {
    return zo::TransferEach(*this, &CZoSensorCfg::SerializeBoardOpData, buf);
}

int CZoSensorCfgArray::ExtractBoardOpDataBK(CZoStreamBuf& buf) {
    return zo::TransferEach(*this, &CZoSensorCfg::ExtractBoardOpDataBK, buf);
}

int CZoSensorCfgArray::SerializeBoardOpDataBK(CZoStreamBuf& buf) const {
    return zo::TransferEach(*this, &CZoSensorCfg::SerializeBoardOpDataBK, buf);
}

int CZoSensorCfgArray::ExtractOutputListData(CZoStreamBuf& buf) {
    return zo::TransferEach(*this, &CZoSensorCfg::ExtractOutputListData, buf);
}

int CZoSensorCfgArray::SerializeOutputListData(CZoStreamBuf& buf) const {
    return zo::TransferEach(*this, &CZoSensorCfg::SerializeOutputListData, buf);
}
