#pragma once

#include <cstdio>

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

/// Writes to the standard error stream, as UTF-8.
ZO_API void OutputDebugStringW(LPCWSTR text);

/// The path of `module`, or of the program if that is null, with '/' between its parts. A path that does not
/// fit is cut, and the result is then `size`.
ZO_API DWORD GetModuleFileNameW(HMODULE module, LPWSTR path, DWORD size);

constexpr int _SH_DENYNO = 0x40;

/// Opens a file that others may use as well. A failure sets errno.
ZO_API std::FILE* _wfsopen(const wchar_t* path, const wchar_t* mode, int sharing);
