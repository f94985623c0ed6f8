#pragma once

#include "zocmdif/platform/posix/types.h"

constexpr DWORD GENERIC_READ = 0x80000000;
constexpr DWORD GENERIC_WRITE = 0x40000000;
constexpr DWORD SYNCHRONIZE = 0x00100000;
constexpr DWORD OPEN_EXISTING = 3;
constexpr DWORD FILE_ATTRIBUTE_NORMAL = 0x80;
constexpr DWORD FILE_FLAG_OVERLAPPED = 0x40000000;

struct OVERLAPPED {
    ULONG_PTR Internal;
    ULONG_PTR InternalHigh;
    DWORD Offset;
    DWORD OffsetHigh;
    HANDLE hEvent;
};

using LPOVERLAPPED_COMPLETION_ROUTINE = void (*)(DWORD error, DWORD count, OVERLAPPED* overlapped);

/// Opens `\\.\NAME` or `//./NAME`, for this handle alone. NAME is looked up in the device folder, which is
/// $ZO_DEVICE_DIR or else `zocmdif-UID` in $XDG_RUNTIME_DIR or /tmp:
///  - a terminal, or a link to one, is a serial port;
///  - a SOCK_SEQPACKET socket is a USB driver device, and each packet is one transfer;
///  - `pipe/NAME` is the reading end of a named pipe.
ZO_API HANDLE CreateFileW(LPCWSTR path, DWORD access, DWORD sharing, SECURITY_ATTRIBUTES* security,
                          DWORD disposition, DWORD flags, HANDLE model);

// A transfer that cannot complete at once advances while the thread that started it is in a wait or sleep,
// and while any thread is in GetOverlappedResult. What does not fit a read is kept for the next one.

ZO_API BOOL ReadFile(HANDLE file, LPVOID buf, DWORD size, LPDWORD count, OVERLAPPED* overlapped);
ZO_API BOOL ReadFileEx(HANDLE file, LPVOID buf, DWORD size, OVERLAPPED* overlapped,
                       LPOVERLAPPED_COMPLETION_ROUTINE routine);
ZO_API BOOL WriteFile(HANDLE file, LPCVOID buf, DWORD size, LPDWORD count, OVERLAPPED* overlapped);
ZO_API BOOL GetOverlappedResult(HANDLE file, OVERLAPPED* overlapped, LPDWORD count, BOOL wait);

/// Cancels the transfers that the calling thread started.
ZO_API BOOL CancelIo(HANDLE file);

/// Cancels one transfer of any thread, or all if `overlapped` is null.
ZO_API BOOL CancelIoEx(HANDLE file, OVERLAPPED* overlapped);
