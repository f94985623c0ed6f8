#include "zocmdif/transport/zoworker.h"

#include <chrono>
#include <utility>

#include "zocmdif/foundation/zodebug.h"
#include "zocmdif/foundation/zoguard.h"

namespace zo {
namespace {

thread_local Worker* g_current = nullptr;

DWORD WaitForEither(HANDLE first, HANDLE second, DWORD ms) {
    const HANDLE handles[] = {first, second};
    return WaitForMultipleObjects(2, handles, FALSE, ms);
}

}  // namespace

Worker* Worker::Current() { return g_current; }

bool Worker::Create(std::function<void()> work) {
    m_work = std::move(work);
    m_stopEvent = NewEvent();
    if (m_stopEvent) m_abortEvent = NewEvent();
    if (m_abortEvent) m_thread.Reset(CreateThread(nullptr, 0, Run, this, CREATE_SUSPENDED, &m_id));
    return static_cast<bool>(m_thread);
}

DWORD WINAPI Worker::Run(void* worker) {
    g_current = static_cast<Worker*>(worker);
    if (!Contain(g_current->m_work)) {
        ZoDebug::ZODOUT0("%x Worker ended by an exception\n", static_cast<unsigned>(GetCurrentThreadId()));
    }
    g_current->m_work = nullptr;
    g_current = nullptr;
    return 0;
}

void Worker::Stop() {
    m_stopped = true;
    SetEvent(StopEvent());
}

void Worker::Abort() {
    m_aborted = true;
    Stop();
    SetEvent(AbortEvent());
}

DWORD Worker::Join(DWORD ms) const {
    using namespace std::chrono;
    constexpr DWORD kMessageCame = WAIT_OBJECT_0 + 1;
    const HANDLE thread = Thread();
    const auto deadline = steady_clock::now() + milliseconds(ms);
    while (true) {
        MSG message;
        PeekMessageW(&message, nullptr, 0, 0, PM_NOREMOVE | PM_QS_SENDMESSAGE);
        const auto left = ceil<milliseconds>(deadline - steady_clock::now()).count();
        if (left <= 0) return WaitForSingleObject(thread, 0);
        const DWORD result = MsgWaitForMultipleObjects(1, &thread, FALSE, left, QS_SENDMESSAGE);
        if (result != kMessageCame) return result;
    }
}

DWORD Worker::WaitFor(HANDLE event, DWORD ms) const { return WaitForEither(event, StopEvent(), ms); }

bool Worker::Outlast(const Worker& other) const {
    return WaitForEither(other.Thread(), AbortEvent(), INFINITE) == WAIT_OBJECT_0;
}

}  // namespace zo
