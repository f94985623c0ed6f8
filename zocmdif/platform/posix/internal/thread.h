#pragma once

#include <atomic>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <vector>

#include "zocmdif/platform/posix/files.h"
#include "zocmdif/platform/posix/internal/messagequeue.h"
#include "zocmdif/platform/posix/internal/waitable.h"
#include "zocmdif/platform/posix/threads.h"

namespace zo::posix {

class File;

/// The completion routine of a transfer, which its thread calls when it is next alertable.
struct Apc {
    LPOVERLAPPED_COMPLETION_ROUTINE routine;
    DWORD error;
    DWORD count;
    OVERLAPPED* overlapped;

    void operator()() const { routine(error, count, overlapped); }
};

/// The layer's state of one thread, signaled when the thread has ended. A thread that CreateThread did not
/// make gets one when it first needs it.
class Thread : public Waitable, public std::enable_shared_from_this<Thread> {
public:
    explicit Thread(DWORD id);

    static Thread& Current();
    static DWORD CurrentId();
    static DWORD NewId();

    // For any thread.

    /// Makes the system's thread, suspended.
    bool Start(LPTHREAD_START_ROUTINE routine, LPVOID argument);

    /// Whether the thread was suspended.
    bool Resume();
    void Terminate(DWORD exitCode);
    void QueueApc(const Apc& apc);
    void Wake() { m_sleeper->Wake(); }

    DWORD ExitCode() const { return IsSignaled() ? m_exitCode.load() : STILL_ACTIVE; }
    MessageQueue& Messages() { return m_messages; }

    // For the thread itself.

    /// Sleeps until `ready()` or the deadline, advances the thread's transfers meanwhile, and tells whether
    /// it ended ready. Whoever makes `ready()` true must wake the thread, directly or through one of `lists`.
    /// A thread that has been terminated never returns from here.
    template <class Ready>
    bool WaitUntil(Deadline deadline, std::span<WaitList* const> lists, Ready ready);

    /// Has the thread's waits advance `file` for as long as it has a transfer there.
    void Watch(const std::shared_ptr<File>& file);

    bool HasApcs();
    void RunApcs();

private:
    static void* Main(void* thread);
    static void Attach(std::shared_ptr<Thread> thread);
    static void OnExit(void* thread);

    void Pause(Deadline deadline);
    void StopIfTerminated();
    void Finish();
    std::optional<Apc> TakeApc();

    const DWORD m_id;
    const std::shared_ptr<Sleeper> m_sleeper = std::make_shared<Sleeper>();
    std::shared_ptr<Thread> m_self;  ///< Held while the system's thread runs.
    LPTHREAD_START_ROUTINE m_routine = nullptr;
    LPVOID m_argument = nullptr;

    std::atomic<bool> m_suspended = false;
    std::atomic<bool> m_terminated = false;
    std::atomic<DWORD> m_exitCode = 0;

    std::mutex m_apcMutex;
    std::vector<Apc> m_apcs;
    MessageQueue m_messages{*m_sleeper};

    std::vector<std::shared_ptr<File>> m_files;
    std::vector<pollfd> m_pollSet;  ///< Kept between waits for its capacity.
};

template <class Ready>
bool Thread::WaitUntil(Deadline deadline, std::span<WaitList* const> lists, Ready ready) {
    StopIfTerminated();
    if (ready()) return true;

    for (WaitList* list : lists) list->Add(m_sleeper);
    bool isReady = false;
    for (bool late = false;; late = Clock::now() >= deadline) {
        m_sleeper->Arm();
        StopIfTerminated();
        isReady = ready();
        if (isReady || late) break;
        Pause(deadline);
    }
    for (WaitList* list : lists) list->Remove(m_sleeper);
    return isReady;
}

/// Finds an object by a handle that may also be that of GetCurrentThread.
template <class T>
std::shared_ptr<T> FindOrCurrentThread(HANDLE handle) {
    if (handle == GetCurrentThread()) return Thread::Current().shared_from_this();
    return Handles().Find<T>(handle);
}

}  // namespace zo::posix
