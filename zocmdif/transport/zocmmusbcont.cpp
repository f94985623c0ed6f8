// The continuous worker of the USB link: it hands up the slots that the read worker has filled.

#include "zocmdif/foundation/zodebug.h"
#include "zocmdif/foundation/zoformat.h"
#include "zocmdif/foundation/zoguard.h"
#include "zocmdif/transport/zocmmreport.h"
#include "zocmdif/transport/zocmmusb.h"
#include "zocmdif/transport/zoworker.h"

namespace {

constexpr DWORD kPassMs = 700;
constexpr int kReadWorkerWaits = 10;

}  // namespace

void ZoCommUSB::ContLoop() {
    const zo::Worker& self = *zo::Worker::Current();
    CZoError err;
    m_slotFilled = zo::NewEvent();
    const bool reading =
        m_slotFilled ? StartContWorkerThread(m_slotFilled.Get(), &err) : zo::Refuse(&err, ZOERR_SYSTEM);
    if (reading) {
        const zo::AtExit stopReading([this] { StopContWorkerThread(); });
        HandUpUntilStopped(err);
        ZoDebug::ZODOUT5("%x %x ZoCmmUSB::ContLoop: State != ZOCOMM_READY_CONT\r\n",
                         static_cast<unsigned>(GetCurrentThreadId()), zo::Low32(this));
        ZoDebug::ZODOUT0("ZoCommUSB::ContLoop out of loop\r\n");
    } else {
        ReportError(0, err);
        self.Pause(INFINITE);
        if (!self.IsAborted()) StopContCmd(&err);
    }
    m_slotFilled.Close();
    m_slotFreed.Close();
}

int ZoCommUSB::StartContWorkerThread(void* event, CZoError* err) {
    m_slotFreed = zo::NewEvent(FALSE);
    if (!m_slotFreed) return zo::Refuse(err, ZOERR_SYSTEM);
    CleanBuffers();
    m_filledSlots = 0;
    m_readError = ERROR_SUCCESS;
    m_nSignaledIndex = 0;
    m_osRead = {};
    m_osRead.hEvent = event;
    m_bContWorker = TRUE;
    m_hContWorkerThread = StartHelper(ContWorkerThread, err);
    m_bContWorker = m_hContWorkerThread != nullptr;
    return m_bContWorker;
}

void ZoCommUSB::StopContWorkerThread() {
    m_bContWorker = FALSE;
    if (!m_hContWorkerThread) return;
    m_hContWorkerThread->Stop();
    EndWorker(*m_hContWorkerThread, kReadWorkerWaits, nullptr);
    m_hContWorkerThread = nullptr;
}

void ZoCommUSB::HandUpUntilStopped(CZoError& err) {
    const zo::Worker& self = *zo::Worker::Current();
    int index = 0;
    while (!self.IsStopped()) {
        const DWORD woken = self.WaitFor(m_slotFilled.Get(), kPassMs);
        if (woken == WAIT_TIMEOUT) {
            ZoDebug::ZODOUT1("%x %x ZoCommUSB::ContLoop - WaitForSingleObject Timeout 700ms hContEvent %x\n",
                             static_cast<unsigned>(GetCurrentThreadId()), zo::Low32(this),
                             zo::Low32(m_slotFilled.Get()));
            continue;
        }

        // Reset first and count afterwards, so that no completion falls between the two.
        if (woken == WAIT_FAILED || !ResetEvent(m_slotFilled.Get())) {
            err.Set(woken == WAIT_FAILED ? ZOERR_READ_WAIT : ZOERR_SYSTEM);
            ReportError(index, err);
            self.Pause(kPassMs);
        }
        const DWORD readError = m_readError.exchange(ERROR_SUCCESS);
        int filled = m_filledSlots;
        if (filled > 1) {
            constexpr zo::WideDebugFormat<int, int> kLine =
                L"ZoCommUSB::ContLoop - Buffer indices out of sync: local %d, signaled %d\n";
            ZoDebug::ZODOUT5(kLine, index, m_nSignaledIndex.load());
            ZoDebug::Log(kLine, index, m_nSignaledIndex.load());
        }
        for (; filled > 0 && !self.IsStopped(); --filled) {
            HandUpSlot(index, err);
            m_BufInfo[index].m_bReady = FALSE;
            if (m_filledSlots-- == kRingSize) SetEvent(m_slotFreed.Get());
            index = (index + 1) % kRingSize;
        }
        if (readError != ERROR_SUCCESS) {
            zo::Refuse(&err, ZOERR_READ, readError);
            ReportError(index, err);
        }
    }
}

void ZoCommUSB::HandUpSlot(int index, CZoError& err) {
    CZoCommBufferInfo& slot = m_BufInfo[index];
    unsigned long bodySize = 0;
    if (!ParseBinaryHeader(slot.m_ucData, &slot.m_dwSize, bodySize, slot.m_ucCmd, &err, FALSE)) {
        return ReportBadHeader(slot, err);
    }

    if (!slot.m_bReady) ZoDebug::Log(L"ZoCommUSB::ContLoop: pReady FALSE index %d\r\n", index);
    if (Dumps()) {
        wchar_t logLabel[64];
        zo::FormatTo(logLabel, L"ZoCommUSB::ContLoop - read index %d", index);
        Dump(L"ZoCommUSB::ContLoop - read: ", logLabel, {slot.m_ucData, slot.m_dwSize}, nullptr);
    }
    const bool continuous = slot.m_ucCmd == zo::kContinuousFrame;
    zo::Worker::Current()->CallBack(
        [&] { continuous ? PostContFrame(index, 1, &err) : PostAsyncFrame(index, &err); });
}

void ZoCommUSB::ReportBadHeader(const CZoCommBufferInfo& slot, CZoError& err) {
    ZoDebug::ZODOUT1("count %d\t index %d\t", static_cast<unsigned>(slot.m_dwSize), slot.m_nIndex);
    ZoDebug::ZODOUTHEXBUF1(L"ZoCommUSB::ContLoop - Header ERROR: ", slot.m_ucData, slot.m_dwSize);
    if (m_bLog) {
        ZoDebug::Log(L"ZoCommUSB::ContLoop - Header ERROR: count %d\t index %d\t",
                     static_cast<unsigned>(slot.m_dwSize), slot.m_nIndex);
    }
    zo::LogHeaderFailure(L"USB", {slot.m_ucData, slot.m_dwSize}, &err);
    err.SetExtra(ZoDebug::SZDebug());
    err.SetExtra(L"\r\n");
    err.Set(ZOERR_FRAME);
    ReportError(slot.m_nIndex, err);
}

void ZoCommUSB::ReportError(int index, CZoError& err) {
    zo::Worker& self = *zo::Worker::Current();
    if (self.IsStopped()) return;
    self.CallBack([&] { PostAsyncError(index, &err); });
    if (!m_bLog) return;
    ZoDebug::Log(L"ZoCommUSB::ContLoop - Error: %s", err.Parse());
    ZoDebug::FlushLog();
}
