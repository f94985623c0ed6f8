#pragma once

#include "zocmdif/platform/posix/types.h"

#define INVALID_HANDLE_VALUE (reinterpret_cast<HANDLE>(-1))

/// A handle's value is never given out twice, so every later use of it fails with ERROR_INVALID_HANDLE.
ZO_API BOOL CloseHandle(HANDLE handle);
