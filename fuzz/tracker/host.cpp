/*
 * Runs the library's USB and serial links against the tracker in memory, by defining the Windows
 * calls for reading, writing and sleeping in the program itself. Those calls find the tracker
 * through g_tracker, which the constructor of Host sets, so a Host must exist before a link
 * transfers anything. The result of a read travels in the OVERLAPPED structure or, for ReadFileEx,
 * in a completion that the next SleepEx on the same thread runs. Settle watches the count of
 * pausing workers to learn when nothing is left to read.
 */
#include "fuzz/tracker/host.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <thread>
#include <utility>

#include "zocmdif/transport/zocmmser.h"
#include "zocmdif/transport/zocmmusb.h"

namespace zo::fuzz {
namespace {

constexpr std::chrono::microseconds kGlance{20};

HostileTracker* g_tracker = nullptr;
std::atomic<int> g_pausingWorkers = 0;
// True just on the thread that builds the Host, so that the waits of other threads count as pauses
// of workers.
thread_local bool g_isClient = false;
thread_local std::function<void()> g_completion;

class Progress {
public:
    virtual bool HasWorkers() = 0;
    virtual bool HasSlotsToHandUp() = 0;

protected:
    ~Progress() = default;
};

template <class Link>
class InMemory final : public Link, public Progress {
public:
    using Link::Link;
    // The threads must end here, while the overrides of this class still exist. In a base
    // destructor, virtual calls would no longer reach them.
    ~InMemory() override { this->StopAllThreads(nullptr); }

    bool HasWorkers() override { return this->IsInUse(); }
    bool HasSlotsToHandUp() override {
        return std::ranges::any_of(this->m_BufInfo, [](const auto& slot) { return slot.m_bReady != 0; });
    }

private:
    // Any handle will do, as no transfer reaches it.
    int OpenCmd(CZoError* err) override {
        return this->InitHandles(CreateEventW(nullptr, TRUE, FALSE, nullptr), err);
    }
};

BOOL Complete(OVERLAPPED& overlapped, std::size_t count) {
    // GetOverlappedResult takes the count from InternalHigh, so it is stored before the event can
    // wake a waiting thread.
    overlapped.InternalHigh = count;
    return SetEvent(overlapped.hEvent);
}

std::optional<std::size_t> Read(void* buf, DWORD size) {
    SetLastError(ERROR_GEN_FAILURE);
    return g_tracker->Read({static_cast<unsigned char*>(buf), size});
}

}  // namespace

Host::Host(HostileTracker& tracker) {
    g_tracker = &tracker;
    g_isClient = true;
}

Host::~Host() { Disconnect(); }

void Host::DelMpComm() {
    ++m_linksDeleted;
    CZoCmdIF::DelMpComm();
}

void Host::AllocMpCommUSB() {
    DelMpComm();
    m_pComm = std::make_unique<InMemory<ZoCommUSB>>(this);
}

void Host::AllocMpCommSer(const CZoSerialInfo& /*serial*/) {
    DelMpComm();
    m_pComm = std::make_unique<InMemory<ZoCommSer>>(this);
}

void Host::Settle() {
    AwaitWorkers(true);
    if (m_bAlignRun) CmdVRStopAlignMode();
    CmdStopContPnO();
    CmdStopPointMode();
    if (m_hAlignThread) VRStopAlignModeThread(nullptr);
    if (m_pComm) CmdStopAsync();
    AwaitWorkers(false);
}

void Host::AwaitWorkers(bool orPause) {
    auto* const link = dynamic_cast<Progress*>(m_pComm.get());
    while (link && (link->HasWorkers() || m_bAlignRun)) {
        // A pausing worker ends the wait, except while the host is listening and a filled slot
        // still has to be handed up.
        if (orPause && g_pausingWorkers > 0 && !(IsListening() && link->HasSlotsToHandUp())) return;
        MSG message;
        // Peeking lets messages that workers send to this thread be handled, or a worker blocked
        // in SendMessage would never end. Posted ones stay in the queue.
        PeekMessageW(&message, nullptr, 0, 0, PM_NOREMOVE | PM_QS_SENDMESSAGE);
        std::this_thread::sleep_for(kGlance);
    }
}

}  // namespace zo::fuzz

using namespace zo::fuzz;

BOOL WriteFile(HANDLE, LPCVOID buf, DWORD size, LPDWORD, OVERLAPPED* overlapped) {
    const auto* const bytes = static_cast<const unsigned char*>(buf);
    g_tracker->Write({bytes, bytes + size});
    return Complete(*overlapped, size);
}

BOOL ReadFile(HANDLE, LPVOID buf, DWORD size, LPDWORD, OVERLAPPED* overlapped) {
    const std::optional count = Read(buf, size);
    return count && Complete(*overlapped, *count);
}

BOOL GetOverlappedResult(HANDLE, OVERLAPPED* overlapped, LPDWORD count, BOOL) {
    *count = overlapped->InternalHigh;
    return TRUE;
}

BOOL ReadFileEx(HANDLE, LPVOID buf, DWORD size, OVERLAPPED* overlapped,
                LPOVERLAPPED_COMPLETION_ROUTINE routine) {
    const std::optional count = Read(buf, size);
    if (count) g_completion = [=] { routine(ERROR_SUCCESS, *count, overlapped); };
    return count.has_value();
}

// The library waits alertably only while it has a read posted.
DWORD SleepEx(DWORD, BOOL) {
    // The completion is taken out before it runs, so that a further ReadFileEx from within it can
    // store the next one.
    std::exchange(g_completion, nullptr)();
    return WAIT_IO_COMPLETION;
}

DWORD WaitForSingleObjectEx(HANDLE, DWORD ms, BOOL alertable) { return SleepEx(ms, alertable); }

DWORD WaitForSingleObject(HANDLE handle, DWORD ms) {
    const int pauses = ms != 0 && !g_isClient;
    g_pausingWorkers += pauses;
    const DWORD result = WaitForMultipleObjects(1, &handle, FALSE, ms);
    g_pausingWorkers -= pauses;
    return result;
}

void Sleep(DWORD) {}

void OutputDebugStringW(LPCWSTR) {}
