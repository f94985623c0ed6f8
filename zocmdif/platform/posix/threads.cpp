/*
 * Implements the Windows thread calls on top of `Thread` objects that callers reach through
 * handles. A new thread is held back after `Start` until `Resume` lets it run. The calls that take
 * a handle look the object up first and fail with ERROR_INVALID_HANDLE if there is none.
 */
#include "zocmdif/platform/posix/threads.h"

#include "zocmdif/platform/posix/internal/failure.h"
#include "zocmdif/platform/posix/internal/thread.h"

using namespace zo::posix;

HANDLE CreateThread(SECURITY_ATTRIBUTES*, std::size_t, LPTHREAD_START_ROUTINE routine, LPVOID argument,
                    DWORD flags, LPDWORD id) {
    if (!routine) return Fail(ERROR_INVALID_PARAMETER, nullptr);
    const DWORD newId = Thread::NewId();
    const auto thread = std::make_shared<Thread>(newId);
    if (!thread->Start(routine, argument)) return Fail(ERROR_NOT_ENOUGH_MEMORY, nullptr);

    // The id is stored before the thread is let go, so the routine can already read it through
    // this pointer.
    if (id) *id = newId;
    if (!(flags & CREATE_SUSPENDED)) thread->Resume();
    return Handles().Add(thread);
}

DWORD ResumeThread(HANDLE thread) {
    const auto found = FindOrCurrentThread<Thread>(thread);
    return found ? found->Resume() : Fail(ERROR_INVALID_HANDLE, static_cast<DWORD>(-1));
}

BOOL GetExitCodeThread(HANDLE thread, LPDWORD exitCode) {
    const auto found = FindOrCurrentThread<Thread>(thread);
    if (!found) return Fail(ERROR_INVALID_HANDLE);
    *exitCode = found->ExitCode();
    return TRUE;
}

BOOL TerminateThread(HANDLE thread, DWORD exitCode) {
    const auto found = FindOrCurrentThread<Thread>(thread);
    if (!found) return Fail(ERROR_INVALID_HANDLE);
    found->Terminate(exitCode);
    return TRUE;
}

// A fixed pseudo-handle, as on Windows: it means whichever thread uses it, so passing it to
// another thread does not identify this one.
HANDLE GetCurrentThread() { return reinterpret_cast<HANDLE>(-2); }

DWORD GetCurrentThreadId() { return Thread::CurrentId(); }

BOOL SetThreadPriority(HANDLE thread, int) {
    return FindOrCurrentThread<Thread>(thread) ? TRUE : Fail(ERROR_INVALID_HANDLE);
}
