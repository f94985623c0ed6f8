#pragma once

#include "zocmdif/platform/win32.h"

// What tells a client which library it has loaded. Any thread may call these.

/// Copies the library's version resource into a new block, to be read with VerQueryValueW. Whenever `buf`
/// has been set, even if the result is FALSE, the caller frees it: `delete[] static_cast<BYTE*>(buf)`.
ZO_API int ZoCmdAPIVersion(void*& buf, unsigned long& size);

/// The version of the data formats.
ZO_API unsigned long ZoCmdDataVersion();

/// The path of the library's file. `size` and the result are those of GetModuleFileNameW.
ZO_API unsigned long ZoCmdAPIName(wchar_t* path, unsigned long size);

/// The day of the build, such as "Mar  7 2024".
ZO_API const char* ZoCmdBuildDate();

/// The time of the build, such as "14:05:09".
ZO_API const char* ZoCmdBuildTime();
