#pragma once

#include "zocmdif/platform/posix/types.h"

/// `name` must be null. A waiting thread looks at the event when it next runs, so it can miss a signal that
/// is reset before then.
ZO_API HANDLE CreateEventW(SECURITY_ATTRIBUTES* security, BOOL manualReset, BOOL signaled, LPCWSTR name);
ZO_API BOOL SetEvent(HANDLE event);
ZO_API BOOL ResetEvent(HANDLE event);
