// The read worker of the USB link: it keeps one read posted into the ring.

#include "zocmdif/foundation/zodebug.h"
#include "zocmdif/foundation/zoformat.h"
#include "zocmdif/transport/zocmmusb.h"
#include "zocmdif/transport/zoworker.h"

namespace {

constexpr DWORD kTransferSize = 1000;
constexpr DWORD kSleepMs = 500;
constexpr DWORD kPauseAfterErrorMs = 100;
constexpr DWORD kPauseAfterEmptyMs = 1;

}  // namespace

DWORD WINAPI ZoCommUSB::ContWorkerThread(void* link) {
    auto& usb = static_cast<ZoCommUSB&>(*static_cast<ZoCommBase*>(link));
    const zo::Worker& self = *zo::Worker::Current();
    const zo::RaisedPriority priority;

    usb.ReadUntilStopped(usb.m_osRead.hEvent);
    ZoDebug::ZODOUT0("ZoCommUSB::ContWorkerThread out of loop\r\n");

    // Even if reading failed, the tracker is still to be told when the client stops.
    self.Pause(INFINITE);
    if (!self.IsAborted()) usb.StopContCmd(nullptr);
    return 0;
}

void ZoCommUSB::ReadUntilStopped(HANDLE event) {
    const zo::Worker& self = *zo::Worker::Current();
    m_completedReads = 0;
    for (int index = 0; m_bContWorker && ClaimSlot(m_BufInfo[index]); index = (index + 1) % kRingSize) {
        CZoCommBufferInfo& slot = m_BufInfo[index];
        for (int attempt = 0; slot.m_dwSize == 0; ++attempt) {
            // A device that is gone fails every read at once. One that sends empty transfers while it has
            // nothing to say may have a frame at any moment.
            if (attempt > 1) self.Pause(m_readFailed ? kPauseAfterErrorMs : kPauseAfterEmptyMs);
            if (self.IsStopped()) return;
            const bool posted = ReadInto(slot, event);
            if (m_readError != ERROR_SUCCESS) SetEvent(event);
            if (!posted) return;
        }
        m_nSignaledIndex = index;
        ++m_filledSlots;
        if (!SetEvent(event)) {
            ZoDebug::ZODOUT_ERR1("ZoCommUSB::ContWorkerThread - IO Complete SetEvent %d : ",
                                 static_cast<unsigned>(GetLastError()));
            return;
        }
    }
}

bool ZoCommUSB::ClaimSlot(CZoCommBufferInfo& slot) {
    const zo::Worker& self = *zo::Worker::Current();
    const bool ringIsFull = m_filledSlots == kRingSize;
    if (ringIsFull) {
        constexpr zo::WideDebugFormat<int> kLine =
            L"ZoCommUSB::ContWorkerThread - OVERFLOW index %d!!!!!!!!!!!\n";
        ZoDebug::ZODOUT1(kLine, slot.m_nIndex);
        ZoDebug::Log(kLine, slot.m_nIndex);
    }
    while (m_filledSlots == kRingSize) {
        if (self.WaitFor(m_slotFreed.Get(), INFINITE) != WAIT_OBJECT_0) return false;
    }
    slot.m_bOverflow = ringIsFull;
    slot.m_bReady = FALSE;
    slot.m_dwSize = 0;
    slot.m_ucData[0] = 0;
    return true;
}

/// False if no read could be posted. Otherwise the read is over, whatever came of it.
bool ZoCommUSB::ReadInto(CZoCommBufferInfo& slot, HANDLE event) {
    const zo::Worker& self = *zo::Worker::Current();
    slot.m_Overlapped = {};
    slot.m_Overlapped.hEvent = &slot;
    m_readIsPosted = ReadFileEx(m_hCnx, slot.m_ucData, kTransferSize, &slot.m_Overlapped, ReadComplete) ||
                     GetLastError() == ERROR_IO_PENDING;
    if (!m_readIsPosted) {
        m_readError = GetLastError();
        ZoDebug::ZODOUT_ERR0("%x ZoCommUSB::ContWorkerThread - ReadFileEx Error ",
                             static_cast<unsigned>(GetCurrentThreadId()));
        return false;
    }
    while (m_readIsPosted && !self.IsStopped()) {
        if (WaitForSingleObjectEx(self.StopEvent(), kSleepMs, TRUE) != WAIT_TIMEOUT) continue;
        ZoDebug::ZODOUT5("%x ZoCommUSB::ContWorkerThread - Timeout 500 ms hEvent %x, iocount %d index %d\n",
                         static_cast<unsigned>(GetCurrentThreadId()), zo::Low32(event), m_completedReads,
                         slot.m_nIndex);
    }

    // Left posted, the read would swallow the answer to the stop command.
    if (m_readIsPosted) CancelIo(m_hCnx);
    while (m_readIsPosted) SleepEx(kSleepMs, TRUE);
    return true;
}

void CALLBACK ZoCommUSB::ReadComplete(DWORD error, DWORD count, OVERLAPPED* overlapped) {
    auto& slot = *static_cast<CZoCommBufferInfo*>(overlapped->hEvent);
    auto& link = static_cast<ZoCommUSB&>(*slot.m_pOwner);
    link.m_readIsPosted = false;
    link.m_readFailed = error != ERROR_SUCCESS;
    ++link.m_completedReads;

    if (error == ERROR_OPERATION_ABORTED) {
        ZoDebug::ZODOUT5("ZoCommUSB::ReadComplete - index %d cancelled\n", slot.m_nIndex);
    } else if (error != ERROR_SUCCESS) {
        link.m_readError = error;
        constexpr zo::WideDebugFormat<int, unsigned, const wchar_t*> kLine =
            L"ZoCommUSB::ReadComplete - iocount ? index %d ERROR %d : %s\n";
        const wchar_t* const text = _wcserror(static_cast<int>(error));
        ZoDebug::ZODOUT0(kLine, slot.m_nIndex, static_cast<unsigned>(error), text);
        ZoDebug::Log(kLine, slot.m_nIndex, static_cast<unsigned>(error), text);
    } else {
        if (!zo::BeginsHeaderPattern(slot.m_ucData[0])) {
            ZoDebug::ZODOUT1("ZoCommUSB::ReadComplete iocount ? num %d index %d g_pBuf[0] = %x\r\n",
                             static_cast<unsigned>(count), slot.m_nIndex, slot.m_ucData[0]);
        }
        slot.m_dwSize = count;
        slot.m_bReady = count != 0;
    }
}
