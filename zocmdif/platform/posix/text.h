#pragma once

#include "zocmdif/platform/posix/types.h"

/// Always code page 1252.
constexpr UINT CP_ACP = 0;
constexpr UINT CP_UTF8 = 65001;
constexpr DWORD MB_PRECOMPOSED = 1;

// In both conversions a `length` of -1 takes the text with its terminator, and a `size` of 0 asks how much
// room is needed. If the room is too small, it is filled and the result is 0.

ZO_API int MultiByteToWideChar(UINT codePage, DWORD flags, const char* text, int length, LPWSTR out,
                               int size);

/// A character that code page 1252 lacks becomes `*substitute`, or '?'.
ZO_API int WideCharToMultiByte(UINT codePage, DWORD flags, LPCWSTR text, int length, char* out, int size,
                               const char* substitute, BOOL* substituted);
