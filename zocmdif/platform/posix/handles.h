#pragma once

#include "zocmdif/platform/posix/types.h"

#define INVALID_HANDLE_VALUE (reinterpret_cast<HANDLE>(-1))

ZO_API BOOL CloseHandle(HANDLE handle);
