// Ending workers. A stopped worker brings the link to rest itself, since whoever stopped it may be unable to
// wait: the worker's own callback, or a client whose patience ran out.

#include "zocmdif/foundation/zodebug.h"
#include "zocmdif/foundation/zoformat.h"
#include "zocmdif/foundation/zoguard.h"
#include "zocmdif/transport/zocmmbase.h"
#include "zocmdif/transport/zocmmreport.h"
#include "zocmdif/transport/zoworker.h"

namespace {

constexpr DWORD kWaitMs = 1200;
constexpr DWORD kWaitSliceMs = 100;
constexpr int kStopWaits = 5;

// A stopped command worker first gets time to read the reply that is on its way, or the next request would
// find it. Only then is its I/O cut short.
constexpr int kReplyWaits = 1;
constexpr int kExitPolls = 7;
constexpr DWORD kExitPollMs = 200;

int ReportFailedWait(DWORD result, CZoError* err) {
    return zo::Refuse(err, ZOERR_THREAD_STATUS, result == WAIT_TIMEOUT ? WAIT_TIMEOUT : GetLastError());
}

/// A thread whose exit code cannot be had counts as ended.
bool HasExited(HANDLE thread, CZoError* err) {
    DWORD exitCode = 0;
    if (!GetExitCodeThread(thread, &exitCode)) {
        CZoError::Set(err, ZOERR_THREAD_STATUS);
        ZoDebug::ZODOUT_ERR5("ZoCommBase::StopCommThread - GetExitCodeThread Error : ");
        return true;
    }
    if (exitCode == STILL_ACTIVE) return false;
    ZoDebug::ZODOUT5("Thread handle %x Exited\r\n", zo::Low32(thread));
    return true;
}

}  // namespace

int ZoCommBase::StopContThread(CZoError* err, zo::ByteView stopCommand) {
    std::shared_ptr<zo::Worker> worker;
    {
        const CZoCriticalSectionLock lock(&m_cs);
        const eZoCommState state = State();
        if (IsAtRest(state) || state == ZOCOMM_CONT_STOPPING) {
            ZoDebug::ZODOUT5("ZoCommBase::StopContThread - already stopped\n");
            return TRUE;
        }
        if (state != ZOCOMM_READY_CONT) {
            ZoDebug::ZODOUT5("ZoCommBase::StopContThread - not in cont modw\n");
            return StateError(err);
        }
        worker = m_counted;
        if (!worker) {
            DiscardInput();
            ComeToRest();
            return TRUE;
        }
        if (!worker->IsStopped()) {
            m_stopCommand.assign(stopCommand.begin(), stopCommand.end());
            m_pStopCmd = m_stopCommand.empty() ? nullptr : m_stopCommand.data();
            m_dwStopCmdLen = m_stopCommand.size();
        }
        SetState(ZOCOMM_CONT_STOPPING);
        ZoDebug::ZODOUT5("ZoCommBase::StopContThread: set ZOCOMM_CONT_STOPPING\r\n");
        worker->Stop();
    }
    if (CallingWorker()) return TRUE;

    const DWORD result = WaitForWorker(*worker, kStopWaits);
    if (result == WAIT_OBJECT_0) return TRUE;
    ReportFailedWait(result, err);
    ZoDebug::ZODOUT5("ZoCommBase::StopContThread - m_dwContThreadID %x not terminated\r\n",
                     static_cast<unsigned>(worker->Id()));
    const CZoCriticalSectionLock lock(&m_cs);
    if (m_counted == worker) SetState(ZOCOMM_READY_CONT);
    return FALSE;
}

int ZoCommBase::StopCmdThread(CZoError* err) {
    std::shared_ptr<zo::Worker> worker;
    {
        const CZoCriticalSectionLock lock(&m_cs);
        const eZoCommState state = State();
        if (IsAtRest(state) || state == ZOCOMM_ASYNC_STOPPING) {
            ZoDebug::ZODOUT5("ZoCommBase::StopCmdThread - already stopped\n");
            return TRUE;
        }
        if (state != ZOCOMM_READY_ASYNC || !m_counted) {
            ZoDebug::ZODOUT5("ZoCommBase::StopCmdThread - not in cont modw\n");
            return StateError(err);
        }
        worker = m_counted;
        SetState(ZOCOMM_ASYNC_STOPPING);
        m_bRun = FALSE;
        worker->Stop();
    }
    if (CallingWorker()) return TRUE;

    if (WaitForWorker(*worker, kReplyWaits) == WAIT_OBJECT_0) return TRUE;
    worker->Abort();
    const DWORD result = WaitForWorker(*worker, kStopWaits);
    return result == WAIT_OBJECT_0 || ReportFailedWait(result, err);
}

int ZoCommBase::StopAllThreads(CZoError* err) {
    // A window procedure that runs during the waits must not start what nobody would then stop.
    ++m_stoppingAll;
    const zo::AtExit allowStarts([this] { --m_stoppingAll; });

    Workers workers;
    {
        const CZoCriticalSectionLock lock(&m_cs);
        workers = LiveWorkers();
        m_bRun = FALSE;
        for (const auto& worker : workers) worker->Abort();
    }
    for (const auto& worker : workers) {
        if (worker.get() != CallingWorker() && !EndWorker(*worker, kStopWaits, err)) return FALSE;
    }

    const CZoCriticalSectionLock lock(&m_cs);
    if (m_counted) GiveUpDevice(*m_counted);
    ComeToRest();
    return TRUE;
}

bool ZoCommBase::EndWorker(zo::Worker& worker, int waits, CZoError* err) {
    if (WaitForWorker(worker, waits) == WAIT_OBJECT_0) return true;
    HANDLE thread = worker.Thread();
    if (!StopCommThread(thread, err)) return false;

    // It may have been in a read of its own, which it will never leave now.
    ChangeState(ZOCOMM_READING, RestingState());
    LiveWorkers();
    return true;
}

DWORD ZoCommBase::WaitForWorker(const zo::Worker& worker, int waits) {
    ++m_waiting;
    const zo::AtExit done([this] { --m_waiting; });
    for (DWORD waited = 0; waited < waits * kWaitMs; waited += kWaitSliceMs) {
        const DWORD result = worker.Join(kWaitSliceMs);
        if (result == WAIT_OBJECT_0) LiveWorkers();
        if (result != WAIT_TIMEOUT) return result;

        // If we are inside the window procedure that its callback is waiting for, only we can let it go.
        if (IsCallingBack()) ReplyMessage(0);
    }
    return WAIT_TIMEOUT;
}

int ZoCommBase::StopCommThread(void*& thread, CZoError* err) {
    if (!thread) return TRUE;
    {
        // So that it cannot die with this lock.
        const CZoCriticalSectionLock lock(&m_cs);
        if (!TerminateThread(thread, 0)) {
            CZoError::Set(err, ZOERR_THREAD_TERMINATE);
            ZoDebug::ZODOUT_ERR0("ZoCommBase::StopCommThread - TerminateThread Error : ");
            return FALSE;
        }
    }
    for (int poll = 0; poll < kExitPolls; ++poll) {
        if (HasExited(thread, err)) {
            thread = nullptr;
            return TRUE;
        }
        ZoDebug::ZODOUT5("ZoCommBase::StopCommThread - Thread not terminated yet");
        WaitForSingleObject(thread, kExitPollMs);
    }
    ZoDebug::ZODOUT1("ZoCommBase::StopCommThread - Thread not terminated");
    return zo::Refuse(err, ZOERR_THREAD_TERMINATE, WAIT_TIMEOUT);
}
