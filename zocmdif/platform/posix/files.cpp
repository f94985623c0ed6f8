/*
 * Opens devices by path and turns reads, writes, result queries and cancellations on a handle into
 * work for the File behind it. The read and write calls pack their arguments into a Transfer,
 * which Run hands to the File, waiting for the end if the caller gave no OVERLAPPED. An Outcome
 * comes back, and Deliver splits it into the byte count, the BOOL and the last error.
 */
#include "zocmdif/platform/posix/files.h"

#include <sys/stat.h>

#include "zocmdif/platform/posix/handles.h"
#include "zocmdif/platform/posix/internal/devicefolder.h"
#include "zocmdif/platform/posix/internal/failure.h"
#include "zocmdif/platform/posix/internal/pipe.h"
#include "zocmdif/platform/posix/internal/serialport.h"
#include "zocmdif/platform/posix/internal/thread.h"

using namespace zo::posix;

namespace {

// A pipe is not looked up with stat first, because its first instance may be gone while "#1" still
// exists. OpenPipe tries them all.
std::shared_ptr<File> Open(const DevicePath& path) {
    if (path.isPipe) return OpenPipe(path.file);
    struct stat status {};
    if (stat(path.file.c_str(), &status) != 0) return Fail(ErrorFromErrno(), nullptr);
    if (S_ISSOCK(status.st_mode)) return OpenUsbDevice(path.file);
    return SerialPort::Open(path.file);
}

// The count is written on failure too. A transfer that has only been queued gives a count of 0,
// FALSE and ERROR_IO_PENDING.
BOOL Deliver(const Outcome& outcome, LPDWORD count) {
    if (count) *count = outcome.count;
    return Report(outcome.error);
}

Outcome RunToEnd(File& file, Transfer transfer) {
    // The File keeps a pointer to this local until the transfer ends, so the wait below must have
    // no time limit.
    OVERLAPPED overlapped{};
    transfer.overlapped = &overlapped;
    const Outcome outcome = file.Start(std::move(transfer));
    return outcome.error == ERROR_IO_PENDING ? file.Result(overlapped, true) : outcome;
}

Outcome Run(HANDLE handle, Transfer transfer) {
    const auto file = Handles().Find<File>(handle);
    if (!file) return {ERROR_INVALID_HANDLE, 0};
    if (!transfer.overlapped) return RunToEnd(*file, std::move(transfer));

    // With a completion routine, hEvent is the caller's to use for anything.
    if (!transfer.routine && transfer.overlapped->hEvent) {
        // The transfer shares the event, so closing the event's handle in the meantime does not
        // destroy it.
        transfer.event = Handles().Find<Event>(transfer.overlapped->hEvent);
        if (!transfer.event) return {ERROR_INVALID_HANDLE, 0};
    }
    return file->Start(std::move(transfer));
}

}  // namespace

HANDLE CreateFileW(LPCWSTR path, DWORD, DWORD, SECURITY_ATTRIBUTES*, DWORD, DWORD, HANDLE) {
    const std::optional<DevicePath> resolved = ResolveDevicePath(path);
    std::shared_ptr<File> file = resolved ? Open(*resolved) : nullptr;
    return file ? Handles().Add(std::move(file)) : INVALID_HANDLE_VALUE;
}

BOOL ReadFile(HANDLE file, LPVOID buf, DWORD size, LPDWORD count, OVERLAPPED* overlapped) {
    if (!buf && size > 0) return Deliver({ERROR_INVALID_PARAMETER, 0}, count);
    return Deliver(Run(file, {.room = {static_cast<BYTE*>(buf), size}, .overlapped = overlapped}), count);
}

BOOL ReadFileEx(HANDLE file, LPVOID buf, DWORD size, OVERLAPPED* overlapped,
                LPOVERLAPPED_COMPLETION_ROUTINE routine) {
    if ((!buf && size > 0) || !overlapped || !routine) return Fail(ERROR_INVALID_PARAMETER);
    const Outcome outcome =
        Run(file, {.room = {static_cast<BYTE*>(buf), size}, .overlapped = overlapped, .routine = routine});
    // A queued read counts as success here, as does one that completes at once. In both cases the
    // routine reports the result.
    return outcome.error == ERROR_IO_PENDING ? TRUE : Report(outcome.error);
}

BOOL WriteFile(HANDLE file, LPCVOID buf, DWORD size, LPDWORD count, OVERLAPPED* overlapped) {
    if (!buf && size > 0) return Deliver({ERROR_INVALID_PARAMETER, 0}, count);
    const std::span data(static_cast<const BYTE*>(buf), size);
    return Deliver(Run(file, {.direction = Transfer::kWrite, .data = data, .overlapped = overlapped}), count);
}

BOOL GetOverlappedResult(HANDLE file, OVERLAPPED* overlapped, LPDWORD count, BOOL wait) {
    const auto found = Handles().Find<File>(file);
    if (!found) return Fail(ERROR_INVALID_HANDLE);
    const Outcome outcome = found->Result(*overlapped, wait);
    // Still pending is possible only without `wait`, and `count` is then left untouched.
    return outcome.error == ERROR_IO_PENDING ? Fail(ERROR_IO_INCOMPLETE) : Deliver(outcome, count);
}

BOOL CancelIo(HANDLE file) {
    const auto found = Handles().Find<File>(file);
    if (!found) return Fail(ERROR_INVALID_HANDLE);
    // Succeeds even if this thread has nothing pending, unlike CancelIoEx.
    found->Cancel([self = &Thread::Current()](const Transfer& transfer) { return transfer.owner == self; });
    return TRUE;
}

BOOL CancelIoEx(HANDLE file, OVERLAPPED* overlapped) {
    const auto found = Handles().Find<File>(file);
    if (!found) return Fail(ERROR_INVALID_HANDLE);
    // A transfer is recognised by the address of its OVERLAPPED, so the caller must pass the same
    // one that started it.
    const auto chosen = [=](const Transfer& transfer) {
        return !overlapped || transfer.overlapped == overlapped;
    };
    return found->Cancel(chosen) ? TRUE : Fail(ERROR_NOT_FOUND);
}
