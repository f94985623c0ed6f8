/*
 * Takes the thread count and the size of the handle table from the system's process list, then
 * probes the table slot by slot for open handles. Processor time comes from a separate call. A
 * failed list query or a missing entry throws instead of giving a count.
 */
#include "tests/support/resources.h"

#include <bit>
#include <cstdint>
#include <cstring>
#include <stdexcept>

#include "tests/support/bytes.h"
#include "zocmdif/platform/win32.h"

#include <winternl.h>

extern "C" NTSTATUS NTAPI NtQueryEvent(HANDLE event, int subject, void* answer, ULONG size, ULONG* used);

namespace zo::test {
namespace {

Bytes ProcessList() {
    constexpr auto kTooSmall = static_cast<NTSTATUS>(0xC0000004);
    // The size needed can grow between calls, so the buffer starts at 65536 bytes and doubles
    // until the list fits.
    for (ULONG size = 1 << 16;; size *= 2) {
        Bytes list(size);
        const NTSTATUS status =
            NtQuerySystemInformation(SystemProcessInformation, list.data(), size, nullptr);
        if (NT_SUCCESS(status)) return list;
        if (status != kTooSmall) throw std::runtime_error("no list of processes");
    }
}

bool IsAutoResetEvent(HANDLE handle) {
    constexpr int kBasicInformation = 0;
    struct {
        LONG resetsItself, isSet;
    } event{};
    // For a handle that is no event the query fails, so it is counted like any other.
    return NT_SUCCESS(NtQueryEvent(handle, kBasicInformation, &event, sizeof event, nullptr)) &&
           event.resetsItself;
}

/// Wine's GetProcessHandleCount says 0, and its list of processes gives the size of the handle table, free
/// slots included. So each slot is asked.
int OpenHandles(ULONG slots) {
    constexpr ULONG kHandleStep = 4;
    int count = 0;
    // Handle values are multiples of 4 and 0 is none, so slot 1 is handle 4 and slot 3 is handle
    // 12.
    for (ULONG slot = 1; slot <= slots; ++slot) {
        DWORD flags = 0;
        const HANDLE handle = ULongToHandle(slot * kHandleStep);
        if (GetHandleInformation(handle, &flags) && !IsAutoResetEvent(handle)) ++count;
    }
    return count;
}

}  // namespace

Resources HeldResources() {
    const Bytes list = ProcessList();
    SYSTEM_PROCESS_INFORMATION process;
    for (std::size_t offset = 0;; offset += process.NextEntryOffset) {
        // NextEntryOffset is relative to the current entry, and 0 marks the last one.
        std::memcpy(&process, &list.at(offset), sizeof process);
        if (HandleToULong(process.UniqueProcessId) == GetCurrentProcessId()) break;
        if (process.NextEntryOffset == 0) throw std::runtime_error("this process is not listed");
    }
    return {static_cast<int>(process.NumberOfThreads), OpenHandles(process.HandleCount)};
}

std::chrono::nanoseconds ProcessorTime() {
    constexpr std::chrono::nanoseconds kTick{100};
    FILETIME created, ended, kernel, user;
    GetProcessTimes(GetCurrentProcess(), &created, &ended, &kernel, &user);
    // FILETIME counts units of 100 ns, so 10,000 of them are 1 ms.
    return kTick * (std::bit_cast<std::int64_t>(kernel) + std::bit_cast<std::int64_t>(user));
}

}  // namespace zo::test
