// Making, opening and ending the link to one given device.
#include <string_view>

#include "zocmdif/cmdif/zocmdif.h"
#include "zocmdif/cmdif/zocmdifpatterns.h"
#include "zocmdif/foundation/zoformat.h"
#include "zocmdif/transport/zocmmser.h"
#include "zocmdif/transport/zocmmusb.h"

namespace {

struct Driver {
    eZoTrackerType type;
    const wchar_t* name;
    eZoErrCode refusal;
};

constexpr Driver kDrivers[] = {
    {ZOTRK_CORVANE, L"//./CRVNUSBDRV", ZOERR_NONE},
    {ZOTRK_TALMERE, L"//./TLMUSBDRV", ZOERR_NONE},
    {ZOTRK_W6, L"//./W6WINDRV", ZOERR_USE_W6},
    {ZOTRK_BRISKEL, L"//./BKUSBDRV", ZOERR_USE_BRISKEL},
    {ZOTRK_BRISKEL3, L"//./BK3WINDRV", ZOERR_USE_BRISKEL},
};

/// The driver of a device, whose name may have a suffix. An unknown one is taken for a TALMERE's.
const Driver& DriverOf(std::wstring_view device) {
    const auto driver =
        std::ranges::find_if(kDrivers, [&](const Driver& d) { return device.starts_with(d.name); });
    return driver != std::end(kDrivers) ? *driver
                                        : *std::ranges::find(kDrivers, ZOTRK_TALMERE, &Driver::type);
}

}  // namespace

std::atomic<const wchar_t*> CZoCmdIF::g_szUSBDrivers[ZOTRK_UNDETERMINED];

void CZoCmdIF::InitUSBDrivers() {
    for (int type = 0; type < ZOTRK_UNDETERMINED; ++type) {
        const auto driver = std::ranges::find(kDrivers, type, &Driver::type);
        g_szUSBDrivers[type] = driver != std::end(kDrivers) ? driver->name : L"";
    }
}

void CZoCmdIF::AllocMpCommUSB() {
    ZoDebug::ZODOUT7("Entering CZoCmdIF::AllocMpCommUSB\r\n");
    DelMpComm();
    m_pComm = std::make_unique<ZoCommUSB>(this);
    ZoDebug::ZODOUT7("Leaving CZoCmdIF::AllocMpCommUSB %x\r\n", zo::Low32(m_pComm.get()));
}

void CZoCmdIF::AllocMpCommSer(const CZoSerialInfo& serial) {
    ZoDebug::ZODOUT7("Entering CZoCmdIF::AllocMpCommSer\r\n");
    DelMpComm();
    m_pComm = std::make_unique<ZoCommSer>(this, serial.PortNum(), serial.BaudRate(), serial.Parity());
    ZoDebug::ZODOUT7("Leaving CZoCmdIF::AllocMpCommSer %x\r\n", zo::Low32(m_pComm.get()));
}

/// Call it without the request lock, which those threads may need on their way out.
void CZoCmdIF::EndThreads() {
    if (m_hAlignThread) VRStopAlignModeThread(nullptr);
    if (m_pComm) m_pComm->StopAllThreads(nullptr);
}

void CZoCmdIF::DelMpComm() {
    ZoDebug::ZODOUT7("CZoCmdIF::DelMpComm %x\r\n", zo::Low32(m_pComm.get()));
    if (m_pComm && (m_bCont || m_bPoint)) CommStopContLoop(TRUE, nullptr);
    EndThreads();
    m_bCont = m_bPoint = m_bConfigInit = FALSE;
    if (!m_pComm) return;

    m_pComm->Close(nullptr);
    m_retiredLinks.push_back(std::move(m_pComm));
    std::erase_if(m_retiredLinks, [](const auto& link) { return !link->IsInUse(); });
}

void CZoCmdIF::SetCnxType(eZoCommType type) {
    if (type == m_eCnxType) return;
    DelMpComm();
    m_eCnxType = type;
    if (type == ZOCNX_USB) AllocMpCommUSB();
    if (type == ZOCNX_SERIAL) AllocMpCommSer(m_DevConfig.SerialInfo());
}

bool CZoCmdIF::OpenLink(CZoError* err) {
    return UseLink(err, [this](ZoCommBase& link, CZoError* result) {
        link.Trace(m_bTrace);
        link.Sim(m_bSim);
        link.Log(m_bLog && !m_bLogPaused);
        return link.Open(result);
    });
}

/// Also FALSE for the driver of a tracker that this library does not serve, which is then left open.
bool CZoCmdIF::OpenDriver(const wchar_t* driver, CZoError* err) {
    if (!driver) return Fail(err, ZOERR_INVALID_ARGUMENT);
    m_driverName = driver;
    if (auto* const usb = dynamic_cast<ZoCommUSB*>(m_pComm.get())) usb->DriverName() = m_driverName.c_str();

    ZoDebug::ZODOUT0("TryConnectUSB %s\r\n", m_driverName.c_str());
    if (!OpenLink(err)) {
        ZoDebug::ZODOUT0("Open %s FAILED\r\n", m_driverName.c_str());
        ZoDebug::ZODOUT0("CZoCmdIF::TryConnectUSB Open result %s\r\n", m_LastResult.Parse());
        return false;
    }
    const eZoErrCode refusal = DriverOf(m_driverName).refusal;
    return refusal == ZOERR_NONE || Fail(err, refusal);
}

bool CZoCmdIF::OpenFirstDriver(CZoError* err) {
    for (const eZoTrackerType type : {ZOTRK_CORVANE, ZOTRK_TALMERE}) {
        for (const std::wstring& name : DriverNames(type)) {
            if (OpenDriver(name.c_str(), err)) return true;
            if (m_LastResult != ZOERR_USB_CREATE) return false;
        }
    }
    return false;
}

bool CZoCmdIF::OpenPort(const wchar_t* path, const wchar_t* friendlyName, CZoError* err) {
    ZoDebug::ZODOUT7("Entering CZoCmdIF::TryConnectSer %s : %s\r\n", path, friendlyName);
    DelMpComm();
    AllocMpCommSer(m_DevConfig.SerialInfo());
    m_eCnxType = ZOCNX_SERIAL;
    if (auto* const serial = dynamic_cast<ZoCommSer*>(m_pComm.get())) serial->SetPortName(path, friendlyName);
    return OpenLink(err);
}

/// Recognises the tracker on the open link and reads as much of it as is asked for.
bool CZoCmdIF::Introduce(CZoError* err, eZoTrackerType family, int pull, int init) {
    return FlushIF(err, family) && (!init || InitializeConfig(err)) && (!pull || CmdPullConfig(err, FALSE));
}

/// Ends an attempt. One that failed is closed again, and its error stays the last result.
int CZoCmdIF::SettleConnection(bool connected, eZoCommType type) {
    m_eCnxType = connected ? type : ZOCNX_NONE;
    if (connected) return TRUE;

    const CZoError failure = m_LastResult;
    const DWORD threadError = GetLastError();
    Disconnect(nullptr);
    m_LastResult = failure;
    SetLastError(threadError);
    return FALSE;
}

int CZoCmdIF::TryConnectUSB(const wchar_t* driver, CZoError* err, int pull, int init) {
    m_eCnxType = ZOCNX_USB;
    return SettleConnection(
        OpenDriver(driver, err) && Introduce(err, DriverOf(m_driverName).type, pull, init), ZOCNX_USB);
}

int CZoCmdIF::TryConnectUSBSimple(const wchar_t* driver, CZoError* err) {
    return SettleConnection(OpenDriver(driver, err), ZOCNX_USB);
}

int CZoCmdIF::TryConnectSer(const wchar_t* path, const wchar_t* friendlyName, CZoError* err, int pull,
                            int init) {
    const bool connected =
        OpenPort(path, friendlyName, err) && Introduce(err, ZOTRK_UNDETERMINED, pull, init);
    if (connected && !init) MiniInitCfg();
    ZoDebug::ZODOUT7("Leaving CZoCmdIF::TryConnectSer %s\r\n", path);
    return SettleConnection(connected, ZOCNX_SERIAL);
}

int CZoCmdIF::TryConnectSerSimple(const wchar_t* path, const wchar_t* friendlyName, CZoError* err) {
    const bool connected = OpenPort(path, friendlyName, err);
    if (connected) MiniInitCfg();
    return SettleConnection(connected, ZOCNX_SERIAL);
}

int CZoCmdIF::Connect(eZoCommType type, CZoError* err, int pull, int init) {
    DelMpComm();
    m_eCnxType = ZOCNX_NONE;
    if (type != ZOCNX_USB && type != ZOCNX_SERIAL) return Fail(err, ZOERR_INVALID_ARGUMENT);

    SetCnxType(type);
    ClearResult(err);
    const bool open = type == ZOCNX_USB ? OpenFirstDriver(err) : OpenLink(err);
    return SettleConnection(open && Introduce(err, ZOTRK_UNDETERMINED, pull, init), type);
}

int CZoCmdIF::Disconnect(CZoError* err) {
    EndThreads();
    m_bConfigInit = FALSE;
    if (!m_pComm) {
        ZoDebug::ZODOUT7("CZoCmdIF::Disconnect - no comm object\n");
        return TRUE;
    }
    const int closed = m_pComm->Close(&m_LastResult);
    if (!closed || m_LastResult.HasExtra()) CZoError::Set(err, m_LastResult);
    return closed;
}

/// For a command that restarts the tracker. The error object reports that command, unless closing fails.
int CZoCmdIF::DisconnectAfterCommand(CZoError* err) {
    const CZoError outcome = m_LastResult;
    if (Disconnect(err) && err) *err = outcome;
    return TRUE;
}
