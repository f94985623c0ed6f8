#pragma once

#include "zocmdif/platform/posix/types.h"

constexpr DWORD DLL_PROCESS_ATTACH = 1;

/// The library's entry point. The layer calls it once, with DLL_PROCESS_ATTACH, when the library is loaded.
extern "C" BOOL DllMain(HINSTANCE module, DWORD reason, LPVOID reserved);

/// The path of `module`, or of the program if that is null, with '/' between its parts. A path that does not
/// fit is cut, and the result is then `size`.
ZO_API DWORD GetModuleFileNameW(HMODULE module, LPWSTR path, DWORD size);

struct VS_FIXEDFILEINFO {
    DWORD dwSignature;
    DWORD dwFileVersionMS;
    DWORD dwFileVersionLS;
    DWORD dwProductVersionMS;
    DWORD dwProductVersionLS;
};

constexpr DWORD VS_FFI_SIGNATURE = 0xFEEF04BD;

// Only the library's own file has version information, and that has only the root block, L"\\".
ZO_API DWORD GetFileVersionInfoSizeW(LPCWSTR path, LPDWORD unused);
ZO_API BOOL GetFileVersionInfoW(LPCWSTR path, DWORD unused, DWORD size, LPVOID info);
ZO_API BOOL VerQueryValueW(LPCVOID info, LPCWSTR block, LPVOID* value, UINT* size);
