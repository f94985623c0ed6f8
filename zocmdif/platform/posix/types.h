#pragma once

#include <cstddef>
#include <cstdint>

#include "zocmdif/platform/export.h"

// The types keep their C++ spelling, so that one source serves both systems. DWORD is therefore 8 bytes here.

#define WINAPI
#define CALLBACK
#define __int64 long long

#ifndef TRUE
#define TRUE 1
#endif
#ifndef FALSE
#define FALSE 0
#endif

using BOOL = int;
using BYTE = unsigned char;
using WORD = unsigned short;
using DWORD = unsigned long;
using UINT = unsigned int;
using LONG = long;
using ULONG = unsigned long;
using LONG_PTR = std::intptr_t;
using ULONG_PTR = std::uintptr_t;
using WCHAR = wchar_t;

using LPVOID = void*;
using LPCVOID = const void*;
using LPDWORD = DWORD*;
using LPWSTR = wchar_t*;
using LPCWSTR = const wchar_t*;

using HANDLE = void*;
using HINSTANCE = struct ZoModule*;
using HMODULE = HINSTANCE;
using HWND = struct ZoWindow*;
using WPARAM = ULONG_PTR;
using LPARAM = LONG_PTR;
using LRESULT = LONG_PTR;

/// Accepted and ignored wherever it appears.
struct SECURITY_ATTRIBUTES;

constexpr int MAX_PATH = 260;
constexpr DWORD MAXDWORD = 0xFFFFFFFF;
constexpr DWORD INFINITE = 0xFFFFFFFF;

constexpr WORD LOWORD(ULONG_PTR value) { return static_cast<WORD>(value); }
constexpr WORD HIWORD(ULONG_PTR value) { return static_cast<WORD>(value >> 16); }
