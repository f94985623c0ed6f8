#pragma once

#include "zocmdif/platform/posix/errors.h"

namespace zo::posix {

/// Sets the last error and gives `result`, for a call to return.
template <class Result = BOOL>
Result Fail(DWORD error, Result result = {}) {
    SetLastError(error);
    return result;
}

/// TRUE for ERROR_SUCCESS; anything else fails.
inline BOOL Report(DWORD error) { return error == ERROR_SUCCESS ? TRUE : Fail(error); }

/// The system error that stands for the present errno. EAGAIN is ERROR_IO_PENDING.
DWORD ErrorFromErrno();

}  // namespace zo::posix
