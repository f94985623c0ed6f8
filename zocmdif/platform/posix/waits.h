#pragma once

#include "zocmdif/platform/posix/types.h"

constexpr DWORD WAIT_OBJECT_0 = 0;
constexpr DWORD WAIT_IO_COMPLETION = 0xC0;
constexpr DWORD WAIT_TIMEOUT = 258;
constexpr DWORD WAIT_FAILED = 0xFFFFFFFF;
constexpr DWORD MAXIMUM_WAIT_OBJECTS = 64;

// Events and threads can be waited for. Every wait and sleep also advances the reads and writes that the
// calling thread has pending.

ZO_API DWORD WaitForSingleObject(HANDLE handle, DWORD ms);
ZO_API DWORD WaitForSingleObjectEx(HANDLE handle, DWORD ms, BOOL alertable);

/// With `all`, the objects are taken one after the other and not in one step.
ZO_API DWORD WaitForMultipleObjects(DWORD count, const HANDLE* handles, BOOL all, DWORD ms);

/// Also ends, with WAIT_OBJECT_0 + `count`, when a message of the QS_ `kinds` has come since the thread last
/// looked at its queue. `all` must be FALSE.
ZO_API DWORD MsgWaitForMultipleObjects(DWORD count, const HANDLE* handles, BOOL all, DWORD ms, DWORD kinds);

ZO_API void Sleep(DWORD ms);
ZO_API DWORD SleepEx(DWORD ms, BOOL alertable);
