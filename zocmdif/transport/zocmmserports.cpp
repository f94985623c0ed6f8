// The list of the machine's COM ports.

#include <cstddef>
#include <memory>
#include <utility>
#include <vector>

#include "zocmdif/foundation/zodebug.h"
#include "zocmdif/foundation/zoguard.h"
#include "zocmdif/foundation/zotext.h"
#include "zocmdif/transport/zocmmser.h"

namespace {

using PortList = std::list<SSerPortInfo>;
using Detail = SP_DEVICE_INTERFACE_DETAIL_DATA_W;

constexpr GUID kComPortInterface = {
    0x86E0D1E0, 0x8089, 0x11D0, {0x9C, 0xE4, 0x08, 0x00, 0x3E, 0x30, 0x1F, 0x73}};
constexpr std::size_t kPropertyLength = 256;

// It needs no construction, since a client's global command interface may come first.
SRWLOCK g_listLock = SRWLOCK_INIT;

void ReplaceList(std::unique_ptr<PortList> list) {
    AcquireSRWLockExclusive(&g_listLock);
    const std::unique_ptr<PortList> old(std::exchange(ZoCommSer::g_pListSer, list.release()));
    ReleaseSRWLockExclusive(&g_listLock);
}

/// The format shows the error number.
bool ReportFailure(zo::DebugFormat<unsigned> format) {
    ZoDebug::ZODOUT0(format, static_cast<unsigned>(GetLastError()));
    return false;
}

bool ReadPath(HDEVINFO devices, SP_DEVICE_INTERFACE_DATA& found, SP_DEVINFO_DATA& device,
              std::wstring& path) {
    DWORD size = 0;
    SetupDiGetDeviceInterfaceDetailW(devices, &found, nullptr, 0, &size, nullptr);
    std::vector<Detail> record(size / sizeof(Detail) + 2);
    record[0].cbSize = sizeof(Detail);
    if (!SetupDiGetDeviceInterfaceDetailW(devices, &found, record.data(), size, nullptr, &device)) {
        return false;
    }
    path = reinterpret_cast<const wchar_t*>(reinterpret_cast<const char*>(record.data()) +
                                            offsetof(Detail, DevicePath));
    return true;
}

bool ReadProperty(HDEVINFO devices, SP_DEVINFO_DATA& device, DWORD property, std::wstring& value) {
    wchar_t text[kPropertyLength] = {};
    const bool found = SetupDiGetDeviceRegistryPropertyW(devices, &device, property, nullptr,
                                                         reinterpret_cast<BYTE*>(text), sizeof text, nullptr);
    value = zo::TextOf(text);
    return found;
}

bool ReadPortName(HDEVINFO devices, SP_DEVINFO_DATA& device, std::wstring& name) {
    const HKEY key = SetupDiOpenDevRegKey(devices, &device, DICS_FLAG_GLOBAL, 0, DIREG_DEV, KEY_READ);
    if (static_cast<HANDLE>(key) == INVALID_HANDLE_VALUE) return false;
    wchar_t text[MAX_PATH] = {};
    DWORD size = sizeof text;
    DWORD type = 0;
    const LONG result =
        RegQueryValueExW(key, L"PortName", nullptr, &type, reinterpret_cast<BYTE*>(text), &size);
    RegCloseKey(key);
    name = zo::TextOf(text);
    return result == ERROR_SUCCESS && type == REG_SZ;
}

bool CollectPorts(PortList& ports) {
    const HDEVINFO devices =
        SetupDiGetClassDevsW(&kComPortInterface, nullptr, nullptr, DIGCF_PRESENT | DIGCF_DEVICEINTERFACE);
    if (devices == INVALID_HANDLE_VALUE) return ReportFailure("SetupDiGetClassDevs failed. (err=%lx)");
    const zo::AtExit release([devices] { SetupDiDestroyDeviceInfoList(devices); });

    SP_DEVICE_INTERFACE_DATA found = {};
    found.cbSize = sizeof found;
    for (DWORD i = 0; SetupDiEnumDeviceInterfaces(devices, nullptr, &kComPortInterface, i, &found); ++i) {
        SP_DEVINFO_DATA device = {};
        device.cbSize = sizeof device;
        SSerPortInfo port;
        if (!ReadPath(devices, found, device, port.strDevPath)) {
            return ReportFailure("SetupDiGetDeviceInterfaceDetail failed. (err=%lx)");
        }
        if (ReadProperty(devices, device, SPDRP_FRIENDLYNAME, port.strFriendlyName) &&
            ReadProperty(devices, device, SPDRP_DEVICEDESC, port.strDevDesc) &&
            ReadPortName(devices, device, port.strPortName)) {
            port.bUSB = port.strDevDesc.starts_with(L"USB");
            ports.push_back(std::move(port));
        }
    }
    return GetLastError() == ERROR_NO_MORE_ITEMS ||
           ReportFailure("SetupDiEnumDeviceInterfaces failed. (dwErr=%lx)");
}

}  // namespace

std::list<SSerPortInfo>* ZoCommSer::g_pListSer = nullptr;

int ZoCommSer::EnumPortsWdm() {
    auto ports = std::make_unique<PortList>();
    const bool complete = CollectPorts(*ports);
    ReplaceList(std::move(ports));
    return complete;
}

void ZoCommSer::ClearPortsEnum() { ReplaceList(nullptr); }

std::optional<std::list<SSerPortInfo>> ZoCommSer::Ports() {
    AcquireSRWLockExclusive(&g_listLock);
    const zo::AtExit unlock([] { ReleaseSRWLockExclusive(&g_listLock); });
    if (!g_pListSer) return std::nullopt;
    return *g_pListSer;
}
