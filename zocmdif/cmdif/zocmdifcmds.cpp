// The settings of the tracker as a whole.
#include <cstdlib>

#include "zocmdif/cmdif/zocmdif.h"
#include "zocmdif/cmdif/zocmdifpatterns.h"
#include "zocmdif/transport/zocmmser.h"

int CZoCmdIF::CmdReadFrameRate(eZoFrameRate& rate, CZoError* err) {
    return ReadConfig(ZOCMD_READ_FRAME_RATE, rate, err, &CZoDevConfig::SetFrameRate);
}

int CZoCmdIF::CmdSetFrameRate(const eZoFrameRate& rate, CZoError* err) {
    return SetConfig(ZOCMD_SET_FRAME_RATE, rate, err, &CZoCmdIF::CmdReadFrameRate,
                     &CZoDevConfig::SetFrameRate);
}

int CZoCmdIF::CmdReadUnits(int& metric, CZoError* err) {
    return ReadConfig(ZOCMD_READ_UNITS, metric, err, &CZoDevConfig::SetUnits);
}

int CZoCmdIF::CmdSetUnits(const int& metric, CZoError* err) {
    return SetConfig(ZOCMD_SET_UNITS, metric, err, &CZoCmdIF::CmdReadUnits, &CZoDevConfig::SetUnits);
}

int CZoCmdIF::CmdReadSyncMode(eZoSyncMode& mode, CZoError* err) {
    return ReadConfig(ZOCMD_READ_SYNC_MODE, mode, err, &CZoDevConfig::SetSyncMode);
}

int CZoCmdIF::CmdSetSyncMode(const eZoSyncMode& mode, CZoError* err) {
    return SetConfig(ZOCMD_SET_SYNC_MODE, mode, err, &CZoCmdIF::CmdReadSyncMode, &CZoDevConfig::SetSyncMode);
}

int CZoCmdIF::CmdReadAlgorithm(eZoAlgorithm& algorithm, CZoError* err) {
    return ReadConfig(ZOCMD_READ_ALGORITHM, algorithm, err, &CZoDevConfig::SetAlgorithm);
}

int CZoCmdIF::CmdSetAlgorithm(const eZoAlgorithm& algorithm, CZoError* err) {
    return SetConfig(ZOCMD_SET_ALGORITHM, algorithm, err, &CZoCmdIF::CmdReadAlgorithm,
                     &CZoDevConfig::SetAlgorithm);
}

int CZoCmdIF::CmdReadVerbosity(eZoVerbosity& verbosity, CZoError* err) {
    return ReadConfig(ZOCMD_READ_VERBOSITY, verbosity, err, &CZoDevConfig::SetVerbosity);
}

int CZoCmdIF::CmdSetVerbosity(const eZoVerbosity& verbosity, CZoError* err) {
    return SetConfig(ZOCMD_SET_VERBOSITY, verbosity, err, &CZoCmdIF::CmdReadVerbosity,
                     &CZoDevConfig::SetVerbosity);
}

int CZoCmdIF::CmdReadEchoMode(int& echo, CZoError* err) {
    return ReadConfig(ZOCMD_READ_ECHO, echo, err, &CZoDevConfig::SetEcho);
}

int CZoCmdIF::CmdSetEchoMode(const int& echo, CZoError* err) {
    return SetConfig(ZOCMD_SET_ECHO, echo, err, &CZoCmdIF::CmdReadEchoMode, &CZoDevConfig::SetEcho);
}

int CZoCmdIF::CmdReadBufEnabled(int& enabled, CZoError* err) {
    return ReadConfig(ZOCMD_READ_BUFFERING, enabled, err, &CZoDevConfig::SetBufEnabled);
}

int CZoCmdIF::CmdSetBufEnabled(const int& enabled, CZoError* err) {
    return SetConfig(ZOCMD_SET_BUFFERING, enabled, err, &CZoCmdIF::CmdReadBufEnabled,
                     &CZoDevConfig::SetBufEnabled);
}

int CZoCmdIF::CmdReadSourceFrame(CZoOri& angles, CZoError* err) {
    return ReadConfig(ZOCMD_READ_SOURCE_FRAME, angles, err, &CZoDevConfig::SetSourceRot);
}

int CZoCmdIF::CmdSetSourceFrame(const CZoOri& angles, CZoError* err) {
    return SetConfig(ZOCMD_SET_SOURCE_FRAME, angles, err, &CZoCmdIF::CmdReadSourceFrame,
                     &CZoDevConfig::SetSourceRot);
}

int CZoCmdIF::CmdReadOutputFormat(int& binary, CZoError* err) {
    const CZoCriticalSectionLock lock(&m_csCmd);
    if (ReadConfig(ZOCMD_READ_FORMAT, binary, err, &CZoDevConfig::SetBinary)) return TRUE;

    char* text = nullptr;
    if (m_LastResult != ZOERR_NOT_RECOGNIZED || !TestAsciiResp(ZOCMD_READ_FORMAT, text, 0, err)) return FALSE;
    binary = std::strtol(text, nullptr, 10) == 1;

    // A tracker that says in text that it answers in binary is not one that we know.
    if (binary) return Fail(err, ZOERR_NOT_RECOGNIZED, ZOCMD_READ_FORMAT);
    m_DevConfig.SetBinary(FALSE);
    return TRUE;
}

int CZoCmdIF::CmdSetFormatBinary(const int& binary, CZoError* err) {
    return SetConfig(ZOCMD_SET_FORMAT, binary, err, &CZoCmdIF::CmdReadOutputFormat, &CZoDevConfig::SetBinary);
}

int CZoCmdIF::CmdReadSerialPortConfig(CZoSerialInfo& serial, CZoError* err) {
    return ReadReply(ZOCMD_READ_SERIAL, err, [&] {
        CZoSerialInfo held = m_DevConfig.SerialInfo();
        if (!held.ExtractLong(m_strbuf)) return false;
        m_DevConfig.SetSerial(held);
        serial = held;
        return true;
    });
}

int CZoCmdIF::CmdSetSerialPortConfig(const CZoSerialInfo& serial, CZoError* err) {
    constexpr DWORD kLineChangeMs = 500;
    if (!IsReady()) {
        m_DevConfig.SetSerial(serial);
        return TRUE;
    }

    // The port is the host's, and the tracker is still on it afterwards.
    CZoSerialInfo wanted = m_DevConfig.SerialInfo();
    wanted.SetBaudCode(serial.BaudCode());
    wanted.SetParityCode(serial.ParityCode());
    if (CnxType() != ZOCNX_SERIAL || wanted == m_DevConfig.SerialInfo()) {
        return SetConfig(ZOCMD_SET_SERIAL, wanted, err, &CZoCmdIF::CmdReadSerialPortConfig,
                         &CZoDevConfig::SetSerial);
    }

    if (!Send(ZOCMD_SET_SERIAL, err, wanted)) return FALSE;
    m_DevConfig.SetSerial(wanted);
    Sleep(kLineChangeMs);

    // Only the link knows its port for certain: the client may have replaced the configuration since.
    const auto* const link = dynamic_cast<ZoCommSer*>(m_pComm.get());
    const std::wstring path = link ? link->DevicePath() : L"";
    return TryConnectSer(path.c_str(), path.c_str(), err, FALSE, TRUE);
}

int CZoCmdIF::CmdReadFilter(CZoFilterInfo& filter, const eZoCommand& readId, CZoError* err) {
    return ReadReply(readId, err, [&] { return filter.Extract(m_strbuf); });
}

int CZoCmdIF::CmdSetFilter(const CZoFilterInfo& filter, const eZoCommand& setId, CZoError* err) {
    return Send(setId, err, filter);
}

int CZoCmdIF::CmdDisableFilter(CZoFilterInfo& filter, const eZoCommand& readId, CZoError* err) {
    const eZoCommand id =
        readId == ZOCMD_READ_ATT_FILTER ? ZOCMD_DISABLE_ATT_FILTER : ZOCMD_DISABLE_POS_FILTER;
    if (!Send(id, err) || !CmdReadFilter(filter, readId, err)) return FALSE;
    if (!filter.Disabled()) return FailUnlessSimulated(err, ZOERR_COMMAND_FAILED, readId);
    SetResult(err, ZOERR_NONE, readId);
    return TRUE;
}

int CZoCmdIF::CmdReadAttFilter(CZoFilterInfo& filter, CZoError* err) {
    const CZoCriticalSectionLock lock(&m_csCmd);
    if (!CmdReadFilter(filter, ZOCMD_READ_ATT_FILTER, err)) return FALSE;
    m_DevConfig.SetAttFilter(filter);
    return TRUE;
}

int CZoCmdIF::CmdReadPosFilter(CZoFilterInfo& filter, CZoError* err) {
    const CZoCriticalSectionLock lock(&m_csCmd);
    if (!CmdReadFilter(filter, ZOCMD_READ_POS_FILTER, err)) return FALSE;
    m_DevConfig.SetPosFilter(filter);
    return TRUE;
}

int CZoCmdIF::CmdSetAttFilter(const CZoFilterInfo& filter, CZoError* err) {
    return SetConfig(ZOCMD_SET_ATT_FILTER, filter, err, &CZoCmdIF::CmdReadAttFilter,
                     &CZoDevConfig::SetAttFilter);
}

int CZoCmdIF::CmdSetPosFilter(const CZoFilterInfo& filter, CZoError* err) {
    return SetConfig(ZOCMD_SET_POS_FILTER, filter, err, &CZoCmdIF::CmdReadPosFilter,
                     &CZoDevConfig::SetPosFilter);
}

int CZoCmdIF::DisableFilter(eZoCommand readId, eZoDataType type, CZoError* err) {
    const CZoCriticalSectionLock lock(&m_csCmd);
    CZoFilterInfo held;
    if (!CmdDisableFilter(held, readId, err)) return FALSE;
    m_DevConfig.SetFilter(held, type);
    return TRUE;
}

int CZoCmdIF::CmdDisableAttFilter(CZoError* err) {
    return DisableFilter(ZOCMD_READ_ATT_FILTER, ZODATATYPE_ATTITUDE, err) || m_bSim;
}

int CZoCmdIF::CmdDisablePosFilter(CZoError* err) {
    return DisableFilter(ZOCMD_READ_POS_FILTER, ZODATATYPE_POSITION, err);
}
