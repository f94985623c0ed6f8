// The life of the object, its switches and its plain questions.
#include "zocmdif/cmdif/zocmdif.h"

#include <algorithm>

#include "zocmdif/devmodel/zosensorframe.h"
#include "zocmdif/foundation/zodebug.h"
#include "zocmdif/transport/zocmmser.h"

CZoCmdIF::CZoCmdIF() {
    m_DevConfig.VRActvMrkArray().SetPInMrkArray(&m_InMrkArray);
    CZoCmdIF::InitCmdStructs();
    CZoCmdIF::InitCmds();
    InitUSBDrivers();
    ZoCommSer::EnumPortsWdm();
}

CZoCmdIF::~CZoCmdIF() {
    // The link goes first, as its workers call back into this object. The wait after it keeps the
    // members alive until the thread that resets the pipe has ended.
    CZoCmdIF::DelMpComm();
    ZoCommSer::ClearPortsEnum();
    if (m_pipeResetThread) WaitForSingleObject(m_pipeResetThread.Get(), INFINITE);
    ClearPipeExport(nullptr);
}

void CZoCmdIF::Trace(int on) {
    m_bTrace = on;
    if (m_pComm) m_pComm->Trace(on);
}

void CZoCmdIF::Log(int on, int flushEvery, int append, int timeStamps) {
    m_bLog = on;
    m_nLogFlushEvery = flushEvery;
    m_bLogAppend = append;
    m_bLogTimeStamp = timeStamps;
    // Any call ends a pause, so IsLogPaused cannot stay set from an earlier log.
    m_bLogPaused = FALSE;
    if (m_pComm) m_pComm->Log(on);
    if (on) {
        ZoDebug::StartLog(m_nLogFlushEvery, m_bLogAppend, m_bLogTimeStamp);
    } else {
        ZoDebug::StopLog();
    }
}

void CZoCmdIF::PauseLog(bool paused) {
    // Without this check, LogResume would set the link dumping while no log is open.
    if (!m_bLog) return;
    m_bLogPaused = paused;
    if (m_pComm) m_pComm->Log(!paused);
}

int CZoCmdIF::IsConnected() { return m_pComm && m_pComm->Connected(); }

int CZoCmdIF::IsReady() { return m_pComm && m_pComm->Ready(); }

void CZoCmdIF::CnxState(void*& link, int& state) {
    link = m_pComm.get();
    // Without a link the caller's state keeps its old value, so look at the link first.
    if (m_pComm) state = m_pComm->State();
}

void CZoCmdIF::ClearConfig() {
    // m_csCmd must come before m_csDelivery. The reverse order could deadlock with a thread that
    // holds the first and waits for the second.
    const CZoCriticalSectionLock request(&m_csCmd);
    const CZoCriticalSectionLock records(&m_csDelivery);
    m_DevConfig = CZoDevConfig(1);
    // The new configuration does not know this object's installed markers, so the constructor's
    // step is repeated.
    m_DevConfig.VRActvMrkArray().SetPInMrkArray(&m_InMrkArray);
}

void CZoCmdIF::GetSerialParams(int& port, eZoBaudRate& baud, eZoParity& parity, int& dataBits) {
    const CZoSerialInfo& serial = m_DevConfig.SerialInfo();
    port = serial.PortNum();
    baud = serial.BaudCode();
    parity = serial.ParityCode();
    dataBits = zo::kSerialDataBits;
}

void CZoCmdIF::SetSerialParams(const int& port, const eZoBaudRate& baud, const eZoParity& parity,
                               int& /*dataBits*/) {
    CZoSerialInfo& serial = m_DevConfig.SerialInfo();
    serial.SetPortNum(port);
    serial.SetBaudCode(baud);
    serial.SetParityCode(parity);
}

/// A restart may be reading the who-am-I again, on its worker.
bool CZoCmdIF::IsKelmardon() {
    const CZoCriticalSectionLock lock(&m_csDelivery);
    return DevType() == ZOTRK_KELMARDON;
}

int CZoCmdIF::HasCfgStorage() {
    return DevType() == ZOTRK_CORVANE || DevType() == ZOTRK_TALMERE || VIRELType();
}

unsigned long CZoCmdIF::MaxStationMap() {
    constexpr int kMapBits = 32;
    // The shift is done in 64 bits because shifting a 32-bit value by 32 is undefined. 16 stations
    // give 0xFFFF, 32 give 0xFFFFFFFF, and 0 or fewer give 0.
    return static_cast<unsigned long>((1ULL << std::clamp(MaxStationCount(), 0, kMapBits)) - 1);
}

/// Null for a station that the configuration lacks.
const CZoOutputList* CZoCmdIF::OutputListOf(int station) const {
    const int count =
        m_DevConfig.VIRELType() ? m_DevConfig.VRActvMrkArray().Size() : m_DevConfig.SensorCfgArray().Size();
    return station >= 1 && station <= count ? m_DevConfig.POutputList(station) : nullptr;
}

unsigned long CZoCmdIF::FrameSize() {
    const CZoCriticalSectionLock lock(&m_csDelivery);
    unsigned long size = 0;
    // The model's maximum may exceed what the configuration holds. The first station without an
    // output list ends the loop, before the arrays below are indexed past their end.
    for (int station = 1; station <= MaxStationCount() && OutputListOf(station); ++station) {
        // Simulation stands in for detection, but the station must still be enabled.
        if (!m_DevConfig.StationEnabled(station) || !(m_bSim || m_DevStatus.SensorDetected(station))) {
            continue;
        }
        CZoSensorCfg& config = VIRELType() ? m_DevConfig.VRActvMrkArray()[station - 1].SensorCfg()
                                           : m_DevConfig.SensorCfgArray()[station - 1];
        size += zo::kHeaderSize + CZoSensorFrame::FrameSize(config);
    }
    return size;
}

int CZoCmdIF::StationsPerFrame() {
    const CZoCriticalSectionLock lock(&m_csDelivery);
    int count = 0;
    for (int station = 1; station <= MaxSensorCount(); ++station) {
        // The condition adds 1 or 0: if only stations 1 and 3 are both enabled and detected, the
        // count is 2.
        count += m_DevConfig.StationEnabled(station) && m_DevStatus.SensorDetected(station);
    }
    return count;
}
