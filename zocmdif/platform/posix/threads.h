#pragma once

#include "zocmdif/platform/posix/types.h"

ZO_API DWORD GetCurrentThreadId();
ZO_API void Sleep(DWORD ms);
