/*
 * Builds every wait and sleep on one function, which turns handles into waitable objects and
 * blocks the calling thread until a check finds a reason to stop. The public calls differ only in
 * the handles, the deadline and the interruptions they pass. Waiting for all objects is a series
 * of single waits, and a sleep is a wait for no object.
 */
#include "zocmdif/platform/posix/waits.h"

#include <array>
#include <thread>

#include "zocmdif/platform/posix/internal/failure.h"
#include "zocmdif/platform/posix/internal/thread.h"

using namespace zo::posix;

namespace {

/// What else ends a wait.
struct Interruptions {
    bool apcs = false;
    UINT messages = 0;
};

DWORD WaitForAny(std::span<const HANDLE> handles, Deadline deadline, Interruptions interruptions = {}) {
    // These shared pointers keep the objects, and so the wait lists taken from them, alive until
    // the wait is over.
    std::array<std::shared_ptr<Waitable>, MAXIMUM_WAIT_OBJECTS> objects;
    std::array<WaitList*, MAXIMUM_WAIT_OBJECTS> lists{};
    for (std::size_t i = 0; i < handles.size(); ++i) {
        objects[i] = FindOrCurrentThread<Waitable>(handles[i]);
        if (!objects[i]) return Fail(ERROR_INVALID_HANDLE, WAIT_FAILED);
        lists[i] = &objects[i]->Waiters();
    }

    Thread& self = Thread::Current();
    // WAIT_TIMEOUT means "nothing yet" here and keeps the wait going. Objects come before APCs and
    // messages, and the lowest index wins: if objects 1 and 3 are both signaled, the result is 1
    // and the signal of 3 is not taken.
    const auto check = [&]() -> DWORD {
        for (std::size_t i = 0; i < handles.size(); ++i) {
            if (objects[i]->TakeSignal()) return WAIT_OBJECT_0 + i;
        }
        if (interruptions.apcs && self.HasApcs()) return WAIT_IO_COMPLETION;
        if (interruptions.messages && self.Messages().HasNews(interruptions.messages)) {
            return WAIT_OBJECT_0 + handles.size();
        }
        return WAIT_TIMEOUT;
    };

    DWORD result = WAIT_TIMEOUT;
    self.WaitUntil(deadline, {lists.data(), handles.size()},
                   [&] { return (result = check()) != WAIT_TIMEOUT; });
    // APCs run only once the wait has ended, on the waiting thread.
    if (result == WAIT_IO_COMPLETION) self.RunApcs();
    return result;
}

// All the waits share one deadline, so the time does not add up. Signals taken before a later wait
// fails are not given back.
DWORD WaitForAll(std::span<const HANDLE> handles, Deadline deadline) {
    for (const HANDLE& handle : handles) {
        if (const DWORD result = WaitForAny({&handle, 1}, deadline); result != WAIT_OBJECT_0) return result;
    }
    return WAIT_OBJECT_0;
}

}  // namespace

DWORD WaitForSingleObject(HANDLE handle, DWORD ms) { return WaitForAny({&handle, 1}, DeadlineIn(ms)); }

DWORD WaitForSingleObjectEx(HANDLE handle, DWORD ms, BOOL alertable) {
    return WaitForAny({&handle, 1}, DeadlineIn(ms), {.apcs = alertable != FALSE});
}

DWORD WaitForMultipleObjects(DWORD count, const HANDLE* handles, BOOL all, DWORD ms) {
    if (count == 0 || count > MAXIMUM_WAIT_OBJECTS) return Fail(ERROR_INVALID_PARAMETER, WAIT_FAILED);
    return all ? WaitForAll({handles, count}, DeadlineIn(ms)) : WaitForAny({handles, count}, DeadlineIn(ms));
}

DWORD MsgWaitForMultipleObjects(DWORD count, const HANDLE* handles, BOOL all, DWORD ms, DWORD kinds) {
    // One handle fewer than the maximum, since a message is reported as index `count`: 63 handles
    // use 0 to 62, and 63 means a message.
    if (all || count >= MAXIMUM_WAIT_OBJECTS) return Fail(ERROR_INVALID_PARAMETER, WAIT_FAILED);
    return WaitForAny({handles, count}, DeadlineIn(ms), {.messages = static_cast<UINT>(kinds)});
}

void Sleep(DWORD ms) { SleepEx(ms, FALSE); }

DWORD SleepEx(DWORD ms, BOOL alertable) {
    const DWORD result = WaitForAny({}, DeadlineIn(ms), {.apcs = alertable != FALSE});
    if (result == WAIT_IO_COMPLETION) return result;
    if (ms == 0) std::this_thread::yield();
    return 0;
}
