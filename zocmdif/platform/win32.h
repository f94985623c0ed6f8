#pragma once

// The one way to the operating system. On Windows this is the system's own API; on Linux it is a small
// layer with the same names, which covers what the library and its clients call and no more.

#include "zocmdif/platform/export.h"

#ifdef _WIN32

#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <setupapi.h>
#include <share.h>
#include <string.h>

#else

#include "zocmdif/platform/posix/errors.h"
#include "zocmdif/platform/posix/events.h"
#include "zocmdif/platform/posix/files.h"
#include "zocmdif/platform/posix/handles.h"
#include "zocmdif/platform/posix/locks.h"
#include "zocmdif/platform/posix/messages.h"
#include "zocmdif/platform/posix/modules.h"
#include "zocmdif/platform/posix/pipes.h"
#include "zocmdif/platform/posix/ports.h"
#include "zocmdif/platform/posix/process.h"
#include "zocmdif/platform/posix/serial.h"
#include "zocmdif/platform/posix/text.h"
#include "zocmdif/platform/posix/threads.h"
#include "zocmdif/platform/posix/types.h"
#include "zocmdif/platform/posix/waits.h"

#endif
