// How the links report a failure.
#pragma once

#include "zocmdif/devmodel/zobinhdr.h"
#include "zocmdif/foundation/zoerror.h"
#include "zocmdif/platform/win32.h"

namespace zo {

/// Records the error and gives FALSE.
inline int Refuse(CZoError* err, eZoErrCode code) {
    CZoError::Set(err, code);
    return FALSE;
}

/// The same for a system error that is no longer the thread's last one.
inline int Refuse(CZoError* err, eZoErrCode code, DWORD systemError) {
    SetLastError(systemError);
    return Refuse(err, code);
}

/// Dumps bytes that are no header to the log file. `link` is "Serial" or "USB".
void LogHeaderFailure(const wchar_t* link, ByteView bytes, const CZoError* err);

}  // namespace zo
