// Starting workers, and keeping account of them.

#include <algorithm>
#include <utility>

#include "zocmdif/foundation/zoguard.h"
#include "zocmdif/transport/zocmmbase.h"
#include "zocmdif/transport/zocmmreport.h"
#include "zocmdif/transport/zoworker.h"

int ZoCommBase::StartCmdThread(CZoError* err) {
    return StartWorker(m_bSim ? ThreadSimCmd : ThreadCmd, m_pPacket.get(), ZOCOMM_READY_ASYNC, err);
}

int ZoCommBase::StartPnoThread(CZoError* err) { return StartCmdThread(err); }

int ZoCommBase::StartContThread(CZoError* err, int) {
    m_pStopCmd = nullptr;
    m_dwStopCmdLen = 0;
    if (m_bSim) return StartWorker(ThreadSimCont, this, ZOCOMM_READY_CONT, err);
    return StartWorker(ThreadReadCont, m_pPacket.get(), ZOCOMM_READY_CONT, err);
}

int ZoCommBase::StartRestartThread(CZoError* err) {
    return StartWorker(ThreadRestart, m_pPacket.get(), ZOCOMM_READY_ASYNC, err);
}

int ZoCommBase::StartMonitorThread(CZoError* err) {
    return StartWorker(ThreadMonitor, m_pPacket.get(), ZOCOMM_READY_ASYNC, err);
}

int ZoCommBase::StartWorker(LPTHREAD_START_ROUTINE routine, void* argument, eZoCommState state,
                            CZoError* err) {
    const CZoCriticalSectionLock lock(&m_cs);
    if (!argument) return zo::Refuse(err, ZOERR_INVALID_ARGUMENT);

    // The previous worker may still be in its callback, using its slot, and may even be the caller. So it is
    // the new worker that waits for it.
    const auto worker = std::make_shared<zo::Worker>(*this);
    std::function<void()> work = [this, routine, argument, packet = m_pPacket,
                                  earlier = LiveWorkers()]() mutable {
        const zo::Worker& self = *zo::Worker::Current();
        const zo::AtExit giveUp([&] { GiveUpDevice(self); });
        const bool isNext = std::ranges::all_of(std::exchange(earlier, {}),
                                                [&self](const auto& other) { return self.Outlast(*other); });
        if (isNext) routine(argument);
    };
    m_workers.reserve(m_workers.size() + 1);

    // After a start command that failed, the state is still that of continuous output.
    const eZoCommState before = State();
    const bool isFree = !m_stoppingAll && (IsAtRest(before) || before == ZOCOMM_READY_CONT);
    if (!isFree || !ChangeState(before, state == ZOCOMM_READY_CONT ? ZOCOMM_CONT_STARTING : state)) {
        return StateError(err);
    }
    if (!worker->Create(std::move(work))) {
        SetState(before);
        return zo::Refuse(err, ZOERR_THREAD_CREATE);
    }

    m_workers.push_back(worker);
    m_counted = worker;
    m_bRun = routine == ThreadRestart || routine == ThreadMonitor;
    BumpThreadCount(worker->Id());
    SetState(state);
    worker->Resume();
    return TRUE;
}

std::shared_ptr<zo::Worker> ZoCommBase::StartHelper(LPTHREAD_START_ROUTINE routine, CZoError* err) {
    const CZoCriticalSectionLock lock(&m_cs);
    auto helper = std::make_shared<zo::Worker>(*this);
    m_workers.reserve(m_workers.size() + 1);
    if (IsCallerAborted()) {
        StateError(err);
        return nullptr;
    }
    if (!helper->Create([this, routine] { routine(this); })) {
        CZoError::Set(err, ZOERR_THREAD_CREATE);
        return nullptr;
    }
    m_workers.push_back(helper);
    helper->Resume();
    return helper;
}

/// A worker does this before it hands up its last word, so that the client may answer that with a new
/// request. True if the worker came this far without being stopped.
bool ZoCommBase::GiveUpDevice(const zo::Worker& worker, bool keepState) {
    const CZoCriticalSectionLock lock(&m_cs);
    if (m_counted.get() != &worker) return false;
    const bool stopped = worker.IsStopped();
    if (stopped) DiscardInput();
    m_bRun = FALSE;
    DecThreadCount(worker.Id());
    m_counted = nullptr;
    if (stopped || !keepState) ComeToRest();
    return !stopped;
}

void ZoCommBase::ComeToRest() {
    for (const auto state :
         {ZOCOMM_READY_CONT, ZOCOMM_READY_ASYNC, ZOCOMM_CONT_STOPPING, ZOCOMM_ASYNC_STOPPING}) {
        if (ChangeState(state, RestingState())) return;
    }
}

void ZoCommBase::BumpThreadCount(unsigned long) {
    const CZoCriticalSectionLock lock(&m_cs);
    ++m_nThreadCount;
}

void ZoCommBase::DecThreadCount(unsigned long) {
    const CZoCriticalSectionLock lock(&m_cs);
    --m_nThreadCount;
}

/// Lets go of those that have ended.
ZoCommBase::Workers ZoCommBase::LiveWorkers() {
    const CZoCriticalSectionLock lock(&m_cs);
    std::erase_if(m_workers, [](const auto& worker) { return worker->HasEnded(); });
    return m_workers;
}

zo::Worker* ZoCommBase::CallingWorker() const {
    zo::Worker* const worker = zo::Worker::Current();
    return worker && worker->Serves(*this) ? worker : nullptr;
}

bool ZoCommBase::IsCallerAborted() const {
    const zo::Worker* const worker = CallingWorker();
    return worker && worker->IsAborted();
}

bool ZoCommBase::IsCallingBack() { return std::ranges::any_of(LiveWorkers(), &zo::Worker::IsCallingBack); }

bool ZoCommBase::IsInUse() { return m_waiting != 0 || !LiveWorkers().empty(); }
