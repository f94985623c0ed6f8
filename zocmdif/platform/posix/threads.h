#pragma once

#include "zocmdif/platform/posix/types.h"

constexpr DWORD CREATE_SUSPENDED = 4;
constexpr DWORD STILL_ACTIVE = 259;

constexpr int THREAD_PRIORITY_NORMAL = 0;
constexpr int THREAD_PRIORITY_ABOVE_NORMAL = 1;

using LPTHREAD_START_ROUTINE = DWORD (*)(LPVOID argument);

ZO_API HANDLE CreateThread(SECURITY_ATTRIBUTES* security, std::size_t stackSize,
                           LPTHREAD_START_ROUTINE routine, LPVOID argument, DWORD flags, LPDWORD id);

/// 1 if the thread was suspended, 0 if it was not, and `DWORD(-1)` on failure.
ZO_API DWORD ResumeThread(HANDLE thread);
ZO_API BOOL GetExitCodeThread(HANDLE thread, LPDWORD exitCode);

/// Stops the thread for good in its present or next wait or sleep; until then it is STILL_ACTIVE. As on
/// Windows, no destructor runs and the locks it holds stay taken. Its stack is never freed.
ZO_API BOOL TerminateThread(HANDLE thread, DWORD exitCode);

ZO_API HANDLE GetCurrentThread();
ZO_API DWORD GetCurrentThreadId();

/// Only checks the handle: Linux does not let an ordinary process raise a priority.
ZO_API BOOL SetThreadPriority(HANDLE thread, int priority);
