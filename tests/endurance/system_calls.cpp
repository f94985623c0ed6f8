/*
 * Puts its own read and write calls in front of the platform layer's, to make a chosen transfer
 * fail or to hold a write back until the rig has answered. Each call that starts a transfer asks
 * Admit, which takes the verdict from the living FailingDevice, and then goes on to the real
 * function through Real. A broken transfer really runs; its failure comes out later on the same
 * thread, in Complete or GetOverlappedResult.
 */
#include "tests/endurance/system_calls.h"

#include <dlfcn.h>

#include <stdexcept>

#include "zocmdif/platform/win32.h"

namespace zo::test {
namespace {

constexpr DWORD kError = ERROR_GEN_FAILURE;

// Neither pointer owns its object or is guarded by a lock, so they may change only while no worker
// runs.
Rig* g_promptRig = nullptr;
FailingDevice* g_device = nullptr;

// A transfer ends on the thread that started it, and before that thread starts another.
thread_local bool g_transferIsBroken = false;
// One slot for each thread is enough, since a thread has one transfer under way at a time.
thread_local LPOVERLAPPED_COMPLETION_ROUTINE g_routine = nullptr;

/// The platform layer's definition of a function that this program defines too.
template <auto* kOwn>
auto* Real() {
    // Finds the exported name of our own function and looks up the next definition of it. This
    // happens once for each function, at its first call.
    static void* const real = [] {
        Dl_info own{};
        if (!dladdr(reinterpret_cast<void*>(kOwn), &own) || !own.dli_sname) {
            throw std::runtime_error("the program does not export its system calls");
        }
        return dlsym(RTLD_NEXT, own.dli_sname);
    }();
    return reinterpret_cast<decltype(kOwn)>(real);
}

BOOL Fail() {
    SetLastError(kError);
    return FALSE;
}

void Complete(DWORD error, DWORD count, OVERLAPPED* overlapped) {
    g_transferIsBroken ? g_routine(kError, 0, overlapped) : g_routine(error, count, overlapped);
}

/// False for a transfer that is refused.
bool Admit() {
    const std::optional failure = g_device ? g_device->Count() : std::nullopt;
    // Written for every transfer, so that a good one clears the mark of a broken one before it.
    g_transferIsBroken = failure == Failure::kBroken;
    return !failure || g_transferIsBroken;
}

}  // namespace

PromptReplies::PromptReplies(Rig& rig) { g_promptRig = &rig; }

PromptReplies::~PromptReplies() { g_promptRig = nullptr; }

std::ostream& operator<<(std::ostream& out, Failure failure) {
    constexpr const char* kNames[] = {"Refused", "Broken", "Gone"};
    return out << kNames[static_cast<int>(failure)];
}

FailingDevice::FailingDevice(Failure failure, int nth) : m_failure(failure), m_nth(nth) { g_device = this; }

FailingDevice::~FailingDevice() { g_device = nullptr; }

std::optional<Failure> FailingDevice::Count() {
    // Returns before counting, so HasFailed keeps its answer after a repair.
    if (m_repaired) return std::nullopt;
    const int number = ++m_transfers;
    // With an nth of 3, kGone fails transfers 3, 4, 5 and so on, the other kinds only 3.
    const bool fails = m_failure == Failure::kGone ? number >= m_nth : number == m_nth;
    return fails ? std::optional(m_failure) : std::nullopt;
}

}  // namespace zo::test

using namespace zo::test;

BOOL ReadFile(HANDLE file, LPVOID buf, DWORD size, LPDWORD count, OVERLAPPED* overlapped) {
    return Admit() ? Real<ReadFile>()(file, buf, size, count, overlapped) : Fail();
}

BOOL ReadFileEx(HANDLE file, LPVOID buf, DWORD size, OVERLAPPED* overlapped,
                LPOVERLAPPED_COMPLETION_ROUTINE routine) {
    g_routine = routine;
    return Admit() ? Real<ReadFileEx>()(file, buf, size, overlapped, Complete) : Fail();
}

BOOL WriteFile(HANDLE file, LPCVOID buf, DWORD size, LPDWORD count, OVERLAPPED* overlapped) {
    if (!Admit()) return Fail();
    if (!g_promptRig) return Real<WriteFile>()(file, buf, size, count, overlapped);

    const auto* const bytes = static_cast<const unsigned char*>(buf);
    // Cleared first, so that only the bytes of this write can satisfy the wait below.
    g_promptRig->ClearReceived();
    return Real<WriteFile>()(file, buf, size, count, overlapped) &&
           g_promptRig->WaitFor({bytes, bytes + size}) && g_promptRig->WaitUntilSent();
}

BOOL GetOverlappedResult(HANDLE file, OVERLAPPED* overlapped, LPDWORD count, BOOL wait) {
    // The real call is made for a broken transfer too, so that a requested wait still takes place.
    const BOOL result = Real<GetOverlappedResult>()(file, overlapped, count, wait);
    if (!g_transferIsBroken) return result;
    *count = 0;
    return Fail();
}
