#pragma once

#include <atomic>
#include <memory>

#include "zocmdif/platform/export.h"
#include "zocmdif/platform/handle.h"
#include "zocmdif/platform/win32.h"
#include "zocmdif/transport/zocmmbase.h"

/// The link to a tracker behind its USB driver, where each read gives one transfer.
///
/// During continuous output a read worker keeps a read posted into the ring, while the continuous worker
/// hands up the slots behind it. When the ring is full the read worker waits, and flags the next frame as an
/// overflow.
class ZO_API ZoCommUSB : public ZoCommBase {
public:
    explicit ZoCommUSB(CZoCmdIF* owner);
    ~ZoCommUSB() override;

    /// The device that `Open` opens. The text stays the caller's, and must last.
    const wchar_t*& DriverName() { return m_pszDriverName; }

    int StartPoint(int blockSize, void* command, unsigned long length, CZoError* err) override;

protected:
    int OpenCmd(CZoError* err) override;
    int ReadCmd(CZoStreamBuf* reply, unsigned long& count, CZoError* err, unsigned long timeoutMs) override;
    int StartContCmd(void* command, unsigned long length, CZoError* err) override;
    int StartPointCmd(void* command, unsigned long length, CZoError* err) override;
    int StopContCmd(CZoError* err) override;
    void ContLoop() override;

    /// Reads as `ReadCmd` does for a count of `*size`, and checks the first header only.
    int ReadFrame(unsigned char* buf, unsigned long* size, unsigned char& command, CZoError* err,
                  int records) override;
    using ZoCommBase::ReadFrame;
    int LookForCnx(int index, CZoError* err) override;

    /// Starts the read worker, which sets the event whenever it has filled a slot or a read has failed.
    virtual int StartContWorkerThread(void* event, CZoError* err);
    void StopContWorkerThread();
    static DWORD WINAPI ContWorkerThread(void* link);
    static void CALLBACK ReadComplete(DWORD error, DWORD count, OVERLAPPED* overlapped);

private:
    static Transfer ReadTransfer(ZoCommBase& base, unsigned long timeoutMs, CZoError* err, bool first);

    void HandUpUntilStopped(CZoError& err);
    void HandUpSlot(int index, CZoError& err);
    void ReportBadHeader(const CZoCommBufferInfo& slot, CZoError& err);
    void ReportError(int index, CZoError& err);

    void ReadUntilStopped(HANDLE event);
    bool ClaimSlot(CZoCommBufferInfo& slot);
    bool ReadInto(CZoCommBufferInfo& slot, HANDLE event);

    const wchar_t* m_pszDriverName = nullptr;

    std::atomic<int> m_bContWorker = FALSE;  ///< The read worker is to go on.
    std::shared_ptr<zo::Worker> m_hContWorkerThread;

    // The read worker's own.
    bool m_readIsPosted = false;
    bool m_readFailed = false;
    unsigned m_completedReads = 0;

    // A callback may clear a slot's ready flag while it still uses the slot, so it is this count that says
    // which slots the read worker may fill.
    std::atomic<int> m_filledSlots = 0;
    std::atomic<DWORD> m_readError = ERROR_SUCCESS;  ///< Of a read that failed, until it has been handed up.
    zo::Handle m_slotFilled;
    zo::Handle m_slotFreed;
};
