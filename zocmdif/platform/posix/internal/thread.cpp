#include "zocmdif/platform/posix/internal/thread.h"

#include <pthread.h>

#include <algorithm>

#include "zocmdif/platform/posix/internal/file.h"

namespace zo::posix {
namespace {

// Neither has a destructor, so both still serve while the process runs its static destructors.
thread_local Thread* g_current = nullptr;
thread_local DWORD g_id = 0;

constexpr std::size_t kUsualApcs = 8;
constexpr std::size_t kUsualFiles = 4;

}  // namespace

Thread::Thread(DWORD id) : Waitable(true), m_id(id) {
    m_apcs.reserve(kUsualApcs);
    m_files.reserve(kUsualFiles);
    m_pollSet.reserve(kUsualFiles + 1);
}

Thread& Thread::Current() {
    if (!g_current) Attach(std::make_shared<Thread>(CurrentId()));
    return *g_current;
}

DWORD Thread::CurrentId() {
    if (g_id == 0) g_id = NewId();
    return g_id;
}

DWORD Thread::NewId() {
    static std::atomic<DWORD> next = 1;
    return next.fetch_add(1, std::memory_order_relaxed);
}

bool Thread::Start(LPTHREAD_START_ROUTINE routine, LPVOID argument) {
    m_routine = routine;
    m_argument = argument;
    m_suspended = true;
    m_self = shared_from_this();

    pthread_t thread{};
    if (pthread_create(&thread, nullptr, Main, this) != 0) {
        m_self.reset();
        return false;
    }
    pthread_detach(thread);
    return true;
}

bool Thread::Resume() {
    const bool wasSuspended = m_suspended.exchange(false);
    Wake();
    return wasSuspended;
}

void Thread::Terminate(DWORD exitCode) {
    if (IsSignaled()) return;
    m_exitCode = exitCode;
    m_terminated = true;
    Wake();
    if (this == g_current) StopIfTerminated();
}

void Thread::QueueApc(const Apc& apc) {
    {
        const std::lock_guard lock(m_apcMutex);
        m_apcs.push_back(apc);
    }
    Wake();
}

void Thread::Watch(const std::shared_ptr<File>& file) {
    if (std::find(m_files.begin(), m_files.end(), file) != m_files.end()) return;
    std::erase_if(m_files, [this](const auto& other) { return !other->InterestOf(*this); });
    m_files.push_back(file);
}

bool Thread::HasApcs() {
    const std::lock_guard lock(m_apcMutex);
    return !m_apcs.empty();
}

void Thread::RunApcs() {
    while (const std::optional<Apc> apc = TakeApc()) (*apc)();
}

void* Thread::Main(void* thread) {
    Thread& self = *static_cast<Thread*>(thread);
    Attach(self.m_self);
    self.WaitUntil(kNever, {}, [&] { return !self.m_suspended; });
    const DWORD exitCode = self.m_routine(self.m_argument);
    if (!self.m_terminated) self.m_exitCode = exitCode;
    return nullptr;
}

/// The destructor of a key runs after those of the thread's thread_local objects, which may still wait.
void Thread::Attach(std::shared_ptr<Thread> thread) {
    static const pthread_key_t key = [] {
        pthread_key_t created{};
        pthread_key_create(&created, OnExit);
        return created;
    }();
    g_current = thread.get();
    g_id = thread->m_id;
    g_current->m_self = std::move(thread);
    pthread_setspecific(key, g_current);
}

void Thread::OnExit(void* thread) {
    const std::shared_ptr<Thread> self = std::move(static_cast<Thread*>(thread)->m_self);
    g_current = nullptr;
    self->Finish();
}

void Thread::Pause(Deadline deadline) {
    m_pollSet.clear();
    Deadline transfersDue = kNever;
    for (auto file = m_files.begin(); file != m_files.end();) {
        if (const std::optional<File::Interest> interest = (*file)->InterestOf(*this)) {
            m_pollSet.push_back(interest->poll);
            transfersDue = std::min(transfersDue, interest->deadline);
            ++file;
        } else {
            file = m_files.erase(file);
        }
    }
    if (m_files.empty()) return m_sleeper->Sleep(deadline);

    m_sleeper->Poll(m_pollSet, std::min(deadline, transfersDue));
    const bool due = Clock::now() >= transfersDue;
    for (std::size_t i = 0; i < m_files.size(); ++i) {
        if (due || m_pollSet[i].revents) m_files[i]->Advance();
    }
}

/// Unwinding would run code that the caller has given up on, and would abort the process at the first
/// noexcept function. The thread just never runs again.
void Thread::StopIfTerminated() {
    if (!m_terminated) return;
    Finish();
    for (;;) pause();
}

void Thread::Finish() {
    for (const auto& file : m_files) {
        file->Cancel([this](const Transfer& transfer) { return transfer.owner == this; });
    }
    m_files.clear();
    m_messages.Close();
    Set();
}

std::optional<Apc> Thread::TakeApc() {
    const std::lock_guard lock(m_apcMutex);
    if (m_apcs.empty()) return std::nullopt;
    const Apc apc = m_apcs.front();
    m_apcs.erase(m_apcs.begin());
    return apc;
}

}  // namespace zo::posix
