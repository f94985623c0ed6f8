// The device handle, and single transfers on it.

#include <utility>

#include "zocmdif/foundation/zodebug.h"
#include "zocmdif/transport/zocmmbase.h"
#include "zocmdif/transport/zocmmreport.h"
#include "zocmdif/transport/zoworker.h"

namespace {

// For a device that takes no more behind a driver that would wait for ever. A serial port gives up sooner.
constexpr unsigned long kWriteLimitMs = 4000;

bool MakeEvent(zo::Handle& event, const wchar_t* name, CZoError* err) {
    event = zo::NewEvent();
    if (event) return true;
    CZoError::Set(err, ZOERR_SYSTEM);
    ZoDebug::ZODOUT_ERR5("ZoCommBase::InitHandles CreateEvent %s Error ", name);
    return false;
}

void Prepare(OVERLAPPED& overlapped, const zo::Handle& event) {
    overlapped = {};
    overlapped.hEvent = event.Get();
}

bool IsUnderWay(BOOL result) { return result || GetLastError() == ERROR_IO_PENDING; }

}  // namespace

int ZoCommBase::InitHandles(void* device, CZoError* err) {
    m_hCnx = device;
    return MakeEvent(m_hReadEvent, L"m_hReadEvent", err) && MakeEvent(m_hWriteEvent, L"m_hWriteEvent", err);
}

int ZoCommBase::CloseCmd(CZoError* err) {
    const CZoCriticalSectionLock lock(&m_writeLock);
    zo::Handle device(m_hCnx.exchange(INVALID_HANDLE_VALUE));
    bool closed = true;
    for (zo::Handle* const handle : {&device, &m_hReadEvent, &m_hWriteEvent}) {
        if (!handle->Close() && std::exchange(closed, false)) CZoError::Set(err, ZOERR_CLOSE_HANDLE);
    }
    if (closed) CZoError::Clear(err, TRUE, FALSE);
    return closed;
}

int ZoCommBase::FlushComm(CZoError* err) {
    m_lookAhead.Discard();
    if (Device() == INVALID_HANDLE_VALUE) return zo::Refuse(err, ZOERR_SYSTEM, ERROR_INVALID_HANDLE);
    return PurgeComm(Device(), PURGE_TXABORT | PURGE_RXABORT | PURGE_TXCLEAR | PURGE_RXCLEAR) ||
           zo::Refuse(err, ZOERR_SYSTEM);
}

void ZoCommBase::DiscardInput() {
    m_lookAhead.Discard();
    if (Device() != INVALID_HANDLE_VALUE) PurgeComm(Device(), PURGE_TXCLEAR | PURGE_RXCLEAR);
}

int ZoCommBase::WriteCmd(void* command, unsigned long length, CZoError* err) {
    if (Dumps()) DumpWrite({static_cast<unsigned char*>(command), length}, err);

    const CZoCriticalSectionLock lock(&m_writeLock);
    if (const DWORD obstacle = WhyNoTransfer()) return zo::Refuse(err, ZOERR_WRITE, obstacle);
    Prepare(m_osWrite, m_hWriteEvent);
    if (!IsUnderWay(WriteFile(Device(), command, length, nullptr, &m_osWrite))) {
        return zo::Refuse(err, ZOERR_WRITE);
    }

    const Transfer written = Finish(m_osWrite, kWriteLimitMs);
    if (written.error) return zo::Refuse(err, ZOERR_WRITE, written.error);
    return written.count == length || zo::Refuse(err, ZOERR_WRITE, ERROR_TIMEOUT);
}

ZoCommBase::Transfer ZoCommBase::ReadOnce(std::span<unsigned char> buf, unsigned long timeoutMs) {
    if (const DWORD obstacle = WhyNoTransfer()) return {0, obstacle, L"ReadFile Error"};
    Prepare(m_osRead, m_hReadEvent);
    if (!IsUnderWay(ReadFile(Device(), buf.data(), buf.size(), nullptr, &m_osRead))) {
        return {0, GetLastError(), L"ReadFile Error"};
    }
    return Finish(m_osRead, timeoutMs);
}

DWORD ZoCommBase::WhyNoTransfer() const {
    if (IsCallerAborted()) return ERROR_OPERATION_ABORTED;
    return Device() == INVALID_HANDLE_VALUE ? ERROR_INVALID_HANDLE : ERROR_SUCCESS;
}

/// Some serial drivers ignore their time-outs and report the bytes that came only with the cancellation. And
/// until a cancellation is over, the driver may still write into the buffer.
ZoCommBase::Transfer ZoCommBase::Finish(OVERLAPPED& overlapped, unsigned long timeoutMs) {
    const zo::Worker* const worker = CallingWorker();
    const HANDLE events[] = {overlapped.hEvent, worker ? worker->AbortEvent() : nullptr};
    const DWORD woken = WaitForMultipleObjects(worker ? 2 : 1, events, FALSE, timeoutMs);

    Transfer transfer;
    const auto fail = [&transfer](const wchar_t* call) {
        if (!transfer.error) transfer = {transfer.count, GetLastError(), call};
    };
    if (woken == WAIT_FAILED) fail(L"WaitForSingleObject Error");
    if (woken != WAIT_OBJECT_0 && !CancelIo(Device())) fail(L"CancelIo");
    if (!GetOverlappedResult(Device(), &overlapped, &transfer.count, TRUE)) {
        const bool timedOut = woken == WAIT_TIMEOUT && GetLastError() == ERROR_OPERATION_ABORTED;
        if (!timedOut) fail(L"GetOverlappedResult");
    }
    if (woken == WAIT_TIMEOUT && !ResetEvent(overlapped.hEvent)) fail(L"ResetEvent");
    return transfer;
}
