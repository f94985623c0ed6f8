#pragma once

#include <cerrno>
#include <cstdio>
#include <ctime>

#include "zocmdif/platform/posix/types.h"

struct SYSTEMTIME {
    WORD wYear;
    WORD wMonth;
    WORD wDayOfWeek;
    WORD wDay;
    WORD wHour;
    WORD wMinute;
    WORD wSecond;
    WORD wMilliseconds;
};

ZO_API void GetLocalTime(SYSTEMTIME* time);

/// Gives 0 for success.
inline int localtime_s(std::tm* local, const std::time_t* time) {
    return localtime_r(time, local) ? 0 : EINVAL;
}

/// Writes to the standard error stream, as UTF-8.
ZO_API void OutputDebugStringW(LPCWSTR text);

ZO_API DWORD GetCurrentProcessId();
ZO_API HANDLE GetCurrentProcess();

/// Counts the handles of this layer that are open.
ZO_API BOOL GetProcessHandleCount(HANDLE process, LPDWORD count);

constexpr int _SH_DENYNO = 0x40;

/// Opens a file that others may use as well. A failure sets errno.
ZO_API std::FILE* _wfsopen(const wchar_t* path, const wchar_t* mode, int sharing);
