/*
 * Closes a handle through the shared table and reports an unknown one as ERROR_INVALID_HANDLE.
 */
#include "zocmdif/platform/posix/handles.h"

#include "zocmdif/platform/posix/internal/failure.h"
#include "zocmdif/platform/posix/internal/object.h"

using namespace zo::posix;

BOOL CloseHandle(HANDLE handle) { return Handles().Close(handle) ? TRUE : Fail(ERROR_INVALID_HANDLE); }
