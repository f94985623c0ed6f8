#include "zocmdif/platform/posix/ports.h"

#include <dirent.h>

#include <charconv>
#include <cstring>
#include <fstream>
#include <map>
#include <optional>
#include <vector>

#include "zocmdif/platform/posix/handles.h"
#include "zocmdif/platform/posix/internal/devicefolder.h"
#include "zocmdif/platform/posix/internal/failure.h"
#include "zocmdif/platform/posix/internal/object.h"
#include "zocmdif/platform/posix/internal/utf8.h"

using namespace zo::posix;

namespace {

constexpr GUID kComPortInterface = {
    0x86E0D1E0, 0x8089, 0x11D0, {0x9C, 0xE4, 0x08, 0x00, 0x3E, 0x30, 0x1F, 0x73}};
constexpr std::string_view kPortPrefix = "COM";

using Properties = std::map<std::wstring, std::wstring>;

/// Also serves as the port's registry key.
struct Port : Object {
    std::wstring path;
    Properties properties;
};

struct PortList : Object {
    std::vector<std::shared_ptr<Port>> ports;
};

Properties ReadProperties(const std::string& file, const std::wstring& name) {
    std::ifstream info(file + ".info");
    if (!info) {
        return {{L"PortName", name},
                {L"FriendlyName", L"Serial Port (" + name + L")"},
                {L"DeviceDesc", L"Serial Port"}};
    }
    Properties properties;
    for (std::string line; std::getline(info, line);) {
        const std::size_t equals = line.find('=');
        if (equals != std::string::npos) {
            properties[FromUtf8(line.substr(0, equals))] = FromUtf8(line.substr(equals + 1));
        }
    }
    return properties;
}

std::optional<unsigned> PortNumber(std::string_view name) {
    if (!name.starts_with(kPortPrefix)) return std::nullopt;
    unsigned number = 0;
    const auto [end, error] = std::from_chars(name.begin() + kPortPrefix.size(), name.end(), number);
    if (error != std::errc() || end != name.end()) return std::nullopt;
    return number;
}

std::map<unsigned, std::string> PortNames(const std::string& folder) {
    std::map<unsigned, std::string> names;
    DIR* listing = opendir(folder.c_str());
    if (!listing) return names;
    while (const dirent* entry = readdir(listing)) {
        if (const auto number = PortNumber(entry->d_name)) names[*number] = entry->d_name;
    }
    closedir(listing);
    return names;
}

std::vector<std::shared_ptr<Port>> PresentPorts() {
    std::vector<std::shared_ptr<Port>> ports;
    const std::string folder = DeviceFolder();
    const std::string prefix = folder + '/';
    for (const auto& [number, name] : PortNames(folder)) {
        const std::wstring portName = FromUtf8(name);
        Port& port = *ports.emplace_back(std::make_shared<Port>());
        port.path = L"\\\\.\\" + portName;
        port.properties = ReadProperties(prefix + name, portName);
    }
    return ports;
}

/// Null, with the last error set, if there is no such port.
std::shared_ptr<Port> FindPort(HDEVINFO list, ULONG_PTR index) {
    const auto found = Handles().Find<PortList>(list);
    if (!found) return Fail(ERROR_INVALID_HANDLE, nullptr);
    return index < found->ports.size() ? found->ports[index] : Fail(ERROR_NO_MORE_ITEMS, nullptr);
}

DWORD SizeOf(const std::wstring& text) { return (text.size() + 1) * sizeof(wchar_t); }

/// False if the text does not fit.
bool CopyText(const std::wstring& text, LPDWORD type, BYTE* buf, DWORD size, LPDWORD needed) {
    if (type) *type = REG_SZ;
    if (needed) *needed = SizeOf(text);
    if (!buf || size < SizeOf(text)) return false;
    std::memcpy(buf, text.c_str(), SizeOf(text));
    return true;
}

}  // namespace

HDEVINFO SetupDiGetClassDevsW(const GUID* interfaceClass, LPCWSTR, HWND, DWORD) {
    if (!interfaceClass) return Fail(ERROR_INVALID_PARAMETER, INVALID_HANDLE_VALUE);
    const auto list = std::make_shared<PortList>();
    if (std::memcmp(interfaceClass, &kComPortInterface, sizeof(GUID)) == 0) list->ports = PresentPorts();
    return Handles().Add(list);
}

BOOL SetupDiDestroyDeviceInfoList(HDEVINFO list) { return CloseHandle(list); }

BOOL SetupDiEnumDeviceInterfaces(HDEVINFO list, SP_DEVINFO_DATA*, const GUID*, DWORD index,
                                 SP_DEVICE_INTERFACE_DATA* found) {
    if (!FindPort(list, index)) return FALSE;
    if (found->cbSize != sizeof *found) return Fail(ERROR_INVALID_PARAMETER);
    *found = {sizeof *found, kComPortInterface, 0, index};
    return TRUE;
}

BOOL SetupDiGetDeviceInterfaceDetailW(HDEVINFO list, SP_DEVICE_INTERFACE_DATA* found,
                                      SP_DEVICE_INTERFACE_DETAIL_DATA_W* detail, DWORD size, LPDWORD needed,
                                      SP_DEVINFO_DATA* device) {
    const auto port = FindPort(list, found->Reserved);
    if (!port) return FALSE;
    if ((detail && detail->cbSize != sizeof *detail) || (device && device->cbSize != sizeof *device)) {
        return Fail(ERROR_INVALID_PARAMETER);
    }
    if (device) device->Reserved = found->Reserved;

    constexpr DWORD kHeadSize = offsetof(SP_DEVICE_INTERFACE_DETAIL_DATA_W, DevicePath);
    const DWORD wholeSize = kHeadSize + SizeOf(port->path);
    if (needed) *needed = wholeSize;
    if (!detail || size < wholeSize) return Fail(ERROR_INSUFFICIENT_BUFFER);
    std::memcpy(reinterpret_cast<BYTE*>(detail) + kHeadSize, port->path.c_str(), SizeOf(port->path));
    return TRUE;
}

BOOL SetupDiGetDeviceRegistryPropertyW(HDEVINFO list, SP_DEVINFO_DATA* device, DWORD property, LPDWORD type,
                                       BYTE* buf, DWORD size, LPDWORD needed) {
    const auto port = FindPort(list, device->Reserved);
    if (!port) return FALSE;
    if (property != SPDRP_FRIENDLYNAME && property != SPDRP_DEVICEDESC) return Fail(ERROR_INVALID_DATA);

    const auto value =
        port->properties.find(property == SPDRP_FRIENDLYNAME ? L"FriendlyName" : L"DeviceDesc");
    if (value == port->properties.end()) return Fail(ERROR_INVALID_DATA);
    return CopyText(value->second, type, buf, size, needed) ? TRUE : Fail(ERROR_INSUFFICIENT_BUFFER);
}

HKEY SetupDiOpenDevRegKey(HDEVINFO list, SP_DEVINFO_DATA* device, DWORD, DWORD, DWORD, DWORD) {
    const auto port = FindPort(list, device->Reserved);
    return static_cast<HKEY>(port ? Handles().Add(port) : INVALID_HANDLE_VALUE);
}

LONG RegQueryValueExW(HKEY key, LPCWSTR name, LPDWORD, LPDWORD type, BYTE* buf, LPDWORD size) {
    const auto port = Handles().Find<Port>(key);
    if (!port) return ERROR_INVALID_HANDLE;
    const auto value = port->properties.find(name ? name : L"");
    if (value == port->properties.end()) return ERROR_FILE_NOT_FOUND;
    return CopyText(value->second, type, buf, size ? *size : 0, size) || !buf ? ERROR_SUCCESS
                                                                              : ERROR_MORE_DATA;
}

LONG RegCloseKey(HKEY key) { return Handles().Close(key) ? ERROR_SUCCESS : ERROR_INVALID_HANDLE; }
