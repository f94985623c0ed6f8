#pragma once

#include "zocmdif/platform/posix/types.h"

// Port enumeration. The ports are the entries COMn of the device folder (see CreateFileW), in the order of
// their numbers. Each has a port name, a friendly name and a description, unless a file COMn.info stands
// beside it: the port then has only what that file gives, in lines such as
//
//     PortName=COM7
//     FriendlyName=USB Serial Port (COM7)
//     DeviceDesc=USB Serial Port

struct GUID {
    std::uint32_t Data1;
    std::uint16_t Data2;
    std::uint16_t Data3;
    std::uint8_t Data4[8];
};

using HDEVINFO = void*;
using HKEY = struct ZoKey*;

struct SP_DEVINFO_DATA {
    DWORD cbSize;
    GUID ClassGuid;
    DWORD DevInst;
    ULONG_PTR Reserved;
};

struct SP_DEVICE_INTERFACE_DATA {
    DWORD cbSize;
    GUID InterfaceClassGuid;
    DWORD Flags;
    ULONG_PTR Reserved;
};

/// The head of a record whose path runs on to the end of the caller's buffer.
struct SP_DEVICE_INTERFACE_DETAIL_DATA_W {
    DWORD cbSize;
    WCHAR DevicePath[1];
};

constexpr DWORD DIGCF_PRESENT = 0x02;
constexpr DWORD DIGCF_DEVICEINTERFACE = 0x10;
constexpr DWORD SPDRP_DEVICEDESC = 0;
constexpr DWORD SPDRP_FRIENDLYNAME = 12;
constexpr DWORD DICS_FLAG_GLOBAL = 1;
constexpr DWORD DIREG_DEV = 1;
constexpr DWORD KEY_READ = 0x20019;
constexpr DWORD REG_SZ = 1;

/// A snapshot of the ports. It is empty for any class but that of COM-port interfaces.
ZO_API HDEVINFO SetupDiGetClassDevsW(const GUID* interfaceClass, LPCWSTR enumerator, HWND parent,
                                     DWORD flags);
ZO_API BOOL SetupDiDestroyDeviceInfoList(HDEVINFO list);
ZO_API BOOL SetupDiEnumDeviceInterfaces(HDEVINFO list, SP_DEVINFO_DATA* device, const GUID* interfaceClass,
                                        DWORD index, SP_DEVICE_INTERFACE_DATA* found);
ZO_API BOOL SetupDiGetDeviceInterfaceDetailW(HDEVINFO list, SP_DEVICE_INTERFACE_DATA* found,
                                             SP_DEVICE_INTERFACE_DETAIL_DATA_W* detail, DWORD size,
                                             LPDWORD needed, SP_DEVINFO_DATA* device);
ZO_API BOOL SetupDiGetDeviceRegistryPropertyW(HDEVINFO list, SP_DEVINFO_DATA* device, DWORD property,
                                              LPDWORD type, BYTE* buf, DWORD size, LPDWORD needed);
ZO_API HKEY SetupDiOpenDevRegKey(HDEVINFO list, SP_DEVINFO_DATA* device, DWORD scope, DWORD profile,
                                 DWORD keyType, DWORD access);

ZO_API LONG RegQueryValueExW(HKEY key, LPCWSTR name, LPDWORD reserved, LPDWORD type, BYTE* buf, LPDWORD size);
ZO_API LONG RegCloseKey(HKEY key);
