#pragma once

#include "zocmdif/platform/posix/types.h"

/// `name` must be null.
ZO_API HANDLE CreateEventW(SECURITY_ATTRIBUTES* security, BOOL manualReset, BOOL signaled, LPCWSTR name);
ZO_API BOOL SetEvent(HANDLE event);
ZO_API BOOL ResetEvent(HANDLE event);
