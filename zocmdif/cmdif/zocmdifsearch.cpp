// Looking for a tracker among the USB drivers and the serial ports.
#include <cwchar>

#include "zocmdif/cmdif/zocmdif.h"
#include "zocmdif/cmdif/zocmdifpatterns.h"
#include "zocmdif/foundation/zoformat.h"
#include "zocmdif/transport/zocmmser.h"

namespace {

/// Whether a port failed in a way that says "no tracker here", as opposed to a tracker that was refused.
bool MeansNoTracker(eZoErrCode code) {
    return CZoError::ErrBand(code) == ZOERR_SYSTEM || code == ZOERR_NOT_DETECTED ||
           code == ZOERR_NOT_RECOGNIZED || code == ZOERR_PARSE_RESPONSE || code == ZOERR_READ_TIMEOUT;
}

/// The 7 of "COM7", or 0 for a name of another form.
int PortNumber(const std::wstring& name) {
    constexpr std::wstring_view kPrefix = L"COM";
    return name.starts_with(kPrefix) ? static_cast<int>(std::wcstol(&name[kPrefix.size()], nullptr, 10)) : 0;
}

}  // namespace

/// The names under which the devices of a driver appear.
std::vector<std::wstring> CZoCmdIF::DriverNames(int type) {
    constexpr int kNumberedDevices = 4;
    const wchar_t* const driver = g_szUSBDrivers[type];
    if (!driver[0]) return {};

    std::vector<std::wstring> names = {driver};
    for (int number = 0; number < kNumberedDevices; ++number) {
        names.push_back(zo::Format(L"%s_%d", driver, number));
    }
    return names;
}

int CZoCmdIF::SearchDrivers(CZoError* err, const auto& tryDriver) {
    DelMpComm();
    AllocMpCommUSB();
    for (int type = 0; type < ZOTRK_UNDETERMINED; ++type) {
        for (const std::wstring& name : DriverNames(type)) {
            CZoError attempt;
            ClearResult(&attempt);
            const int connected = tryDriver(name.c_str(), &attempt);
            if (!connected && attempt == ZOERR_USB_CREATE) continue;
            CZoError::Set(err, attempt);
            return connected;
        }
    }
    CZoError::Set(err, CZoError(ZOERR_NOT_FOUND));
    return FALSE;
}

int CZoCmdIF::SearchPorts(CZoError* err, const auto& tryPort) {
    for (const SSerPortInfo& port : ZoCommSer::Ports().value_or(std::list<SSerPortInfo>())) {
        CZoError attempt;
        ClearResult(&attempt);
        ZoDebug::ZODOUT0("Trying %s: %s .. len %d \r\n", port.strFriendlyName.c_str(),
                         port.strDevPath.c_str(), static_cast<unsigned>(port.strDevPath.size()));
        const int connected = tryPort(port.strDevPath.c_str(), port.strFriendlyName.c_str(), &attempt);
        if (!connected && MeansNoTracker(attempt.Code())) continue;

        if (connected && port.bUSB) m_eCnxType = ZOCNX_USB;
        if (const int number = PortNumber(port.strPortName); connected && number > 0) {
            m_DevConfig.SerialInfo().SetPortNum(number);
        }
        CZoError::Set(err, attempt);
        return connected;
    }
    CZoError::Set(err, CZoError(ZOERR_NOT_FOUND));
    return FALSE;
}

/// Each search takes an error object. The next one runs only if no tracker at all has answered.
eZoCommType CZoCmdIF::Search(CZoError* err, const auto& searchUsb, const auto& searchSerial,
                             const auto& searchLast) {
    CZoError outcome;
    ClearResult(&outcome);
    if (IsReady()) return m_eCnxType;

    if (!searchUsb(&outcome) && m_LastResult == ZOERR_USB_CREATE) {
        ZoCommSer::EnumPortsWdm();
        if (!searchSerial(&outcome) && outcome == ZOERR_NOT_FOUND && !searchLast(&outcome)) {
            DelMpComm();
            m_eCnxType = ZOCNX_NONE;
        }
    }
    CZoError::Set(err, outcome);
    return m_eCnxType;
}

eZoCommType CZoCmdIF::FindConnection(int pull, CZoError* err, int init) {
    const auto usb = [&](CZoError* outcome) { return FindUSBCnx(outcome, pull, init); };
    const auto serial = [&](CZoError* outcome) { return FindSerCnx(outcome, pull, init); };
    const auto usbCom = [&](CZoError* outcome) { return FindUSBComCnx(outcome, pull, init); };
    return Search(err, usb, serial, usbCom);
}

eZoCommType CZoCmdIF::FindConnectionSimple(CZoError* err) {
    const auto usb = [this](CZoError* outcome) { return FindUSBCnxSimple(outcome); };
    const auto serial = [this](CZoError* outcome) { return FindSerCnxSimple(outcome); };
    return Search(err, usb, serial, [](CZoError*) { return FALSE; });
}

int CZoCmdIF::FindUSBCnx(CZoError* err, int pull, int init) {
    ZoDebug::ZODOUT5("FindUSBCnx\r\n");
    return SearchDrivers(err, [&](const wchar_t* name, CZoError* attempt) {
        return TryConnectUSB(name, attempt, pull, init);
    });
}

int CZoCmdIF::FindUSBCnxSimple(CZoError* err) {
    ZoDebug::ZODOUT5("FindUSBCnx\r\n");
    return SearchDrivers(err, std::bind_front(&CZoCmdIF::TryConnectUSBSimple, this));
}

int CZoCmdIF::FindSerCnx(CZoError* err, int pull, int init) {
    ZoDebug::ZODOUT5("FindSerCnx\r\n");
    return SearchPorts(err, [&](const wchar_t* path, const wchar_t* name, CZoError* attempt) {
        return TryConnectSer(path, name, attempt, pull, init);
    });
}

int CZoCmdIF::FindSerCnxSimple(CZoError* err) {
    ZoDebug::ZODOUT5("FindSerCnxSimple\r\n");
    return SearchPorts(err, std::bind_front(&CZoCmdIF::TryConnectSerSimple, this));
}

int CZoCmdIF::FindUSBComCnx(CZoError* err, int pull, int init) {
    ZoDebug::ZODOUT5("FindUSBComCnx\r\n");
    m_DevConfig.SerialInfo().SetUsbComParams();
    if (!FindSerCnx(err, pull, init)) {
        m_DevConfig.SerialInfo().ClearUsbComParams();
        return FALSE;
    }
    m_eCnxType = ZOCNX_USB;
    return TRUE;
}
