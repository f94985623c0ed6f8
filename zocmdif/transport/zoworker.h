#pragma once

#include <atomic>
#include <functional>

#include "zocmdif/platform/handle.h"
#include "zocmdif/platform/win32.h"

class ZoCommBase;

namespace zo {

/// One thread of a link, and the two ways to ask it to end. It must outlive its thread.
///
/// A stop ends its pauses and loops, and lets it finish what it has begun with the device. An abort is a stop
/// that also cuts its I/O short. Both last for good, so a worker never mistakes a later start for its own.
class Worker {
public:
    /// The worker that the calling thread is, or null.
    static Worker* Current();

    explicit Worker(const ZoCommBase& link) : m_link(link) {}

    /// Makes the thread, which waits for `Resume`. An exception from `work` ends the work and nothing else.
    bool Create(std::function<void()> work);
    void Resume() const { ResumeThread(m_thread.Get()); }

    bool Serves(const ZoCommBase& link) const { return &link == &m_link; }
    HANDLE Thread() const { return m_thread.Get(); }
    DWORD Id() const { return m_id; }

    void Stop();
    void Abort();
    bool IsStopped() const { return m_stopped; }
    bool IsAborted() const { return m_aborted; }
    HANDLE StopEvent() const { return m_stopEvent.Get(); }
    HANDLE AbortEvent() const { return m_abortEvent.Get(); }

    bool HasEnded() const { return WaitForSingleObject(Thread(), 0) == WAIT_OBJECT_0; }

    /// Waits for the thread's end, and meanwhile handles the window messages that are sent to the caller.
    /// The result is that of `WaitForSingleObject`.
    DWORD Join(DWORD ms) const;

    bool IsCallingBack() const { return m_callingBack; }

    // For the worker's own thread.

    /// Sleeps, but not beyond a stop.
    void Pause(DWORD ms) const { WaitForSingleObject(StopEvent(), ms); }

    /// Waits for the event, but not beyond a stop. The result is that of `WaitForMultipleObjects`.
    DWORD WaitFor(HANDLE event, DWORD ms) const;

    /// Waits until the other has ended. False if this one is aborted first.
    bool Outlast(const Worker& other) const;

    /// Calls the owner, who may keep the worker for any time and make any request of the link.
    template <class Call>
    void CallBack(const Call& call) {
        m_callingBack = true;
        call();
        m_callingBack = false;
    }

private:
    static DWORD WINAPI Run(void* worker);

    const ZoCommBase& m_link;
    std::function<void()> m_work;
    Handle m_stopEvent;
    Handle m_abortEvent;
    Handle m_thread;
    DWORD m_id = 0;
    std::atomic<bool> m_stopped = false;
    std::atomic<bool> m_aborted = false;
    std::atomic<bool> m_callingBack = false;
};

/// Has the calling thread run above normal priority until the end of the scope.
class RaisedPriority {
public:
    RaisedPriority() { SetThreadPriority(GetCurrentThread(), THREAD_PRIORITY_ABOVE_NORMAL); }
    ~RaisedPriority() { SetThreadPriority(GetCurrentThread(), THREAD_PRIORITY_NORMAL); }
    RaisedPriority(const RaisedPriority&) = delete;
    RaisedPriority& operator=(const RaisedPriority&) = delete;
};

}  // namespace zo
