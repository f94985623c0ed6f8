#pragma once

#include <atomic>
#include <chrono>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "zocmdif/devmodel/zobinhdr.h"
#include "zocmdif/foundation/criticalsection.h"
#include "zocmdif/foundation/zoerror.h"
#include "zocmdif/foundation/zostreambuf.h"
#include "zocmdif/platform/export.h"
#include "zocmdif/platform/handle.h"
#include "zocmdif/platform/win32.h"
#include "zocmdif/transport/zocmmbuffer.h"
#include "zocmdif/transport/zocmmstate.h"
#include "zocmdif/transport/zolookahead.h"

class CZoCmdIF;

namespace zo {
class Worker;
}

/// The byte link between one command interface and one tracker.
///
/// Synchronous requests run on the caller's thread. Asynchronous ones start a worker, one at a time, which
/// fills slots of a ring and hands them up to the owner on its own thread. Any thread may make a request, the
/// owner's callbacks too; one that does not suit the state is refused and changes nothing. Keeping a write
/// and its read together is the owner's business.
///
/// A wait for a worker lets sent window messages through. A stop from within a callback does not wait: the
/// worker ends after that callback. A link must not be destroyed from within its callbacks (see `IsInUse`),
/// and a derived class calls `StopAllThreads` first thing in its destructor.
class ZO_API ZoCommBase {
public:
    static constexpr int kRingSize = 64;

    /// The count that makes a read go on until the device falls silent.
    static constexpr unsigned long kUntilSilence = 0xFFFFFFFF;

    /// The size of each station's P&O data on a BRISKEL. It is only kept for the client.
    static zo::SharedWord<unsigned long> g_dwBKStaPnoFrameDataSize[4];
    static void SetBKPnoFrameSize(int station, unsigned long size);

    /// Without an owner nothing is handed up.
    explicit ZoCommBase(CZoCmdIF* owner);
    ZoCommBase(const ZoCommBase&) = delete;
    ZoCommBase& operator=(const ZoCommBase&) = delete;
    virtual ~ZoCommBase();

    // Dumps of all traffic, to the debugger and to the log file.
    void Trace(int on) { m_bTrace = on; }
    void Log(int on) { m_bLog = on; }

    /// A simulated link has no device and rests in `ZOCOMM_IDLE`, where every request gives TRUE.
    void Sim(int on) { m_bSim = on; }

    virtual int Connected();
    virtual int Ready();
    virtual int Cont();
    virtual int Open(CZoError* err);

    /// Ends all workers first, whatever they are doing. No stop command is sent, and a block that is
    /// half read is dropped.
    virtual int Close(CZoError* err);

    /// Writes are allowed during continuous output, but not while another worker owns the device.
    virtual int Write(CZoStreamBuf& command, CZoError* err);
    virtual int Write(void* command, unsigned long length, CZoError* err);

    /// Has a worker write the command and hand up a reply of so many records.
    virtual int CmdAsync(int records, void* command, unsigned long length, CZoError* err);

    /// Has a worker write the command and probe until the tracker answers again.
    virtual int CmdRestart(void* command, unsigned long length, CZoError* err);

    /// Appends to the stream until at least `count` bytes have come or the device falls silent, and returns
    /// their number in `count`. A count of 0 asks for 200 and makes silence a success. The read also ends
    /// once it has more than any record can hold.
    virtual int ReadSync(CZoStreamBuf* reply, unsigned long& count, CZoError* err, int unused = 0);

    /// Appends one record to the stream and returns its size in `count`.
    virtual int ReadSyncExact(CZoStreamBuf* reply, unsigned long& count, CZoError* err, int unused = 0);

    /// Has a worker write the command, if there is one, and hand up blocks of so many records until stopped.
    virtual int StartCont(int blockSize, void* command, unsigned long length, CZoError* err);

    /// Has the worker write the command, if there is one, and drain the device. Frames that wait behind the
    /// one in hand are dropped. A worker that is held up for six seconds makes this fail; it still stops as
    /// soon as it can.
    virtual int StopCont(void* command, unsigned long length, CZoError* err);

    /// Ends the command, restart or wait-for-connection worker, which then hands up nothing.
    virtual int StopAsyncCmd(CZoError* err);

    virtual int VerifyCnx();
    virtual int StartPoint(int blockSize, void* command, unsigned long length, CZoError* err);

    /// Has a worker wait until the tracker says anything, and hand that up as free-form bytes.
    virtual int CmdWaitForCnx(CZoError* err);

    virtual unsigned long HeaderSize();

protected:
    friend class CZoCmdIF;

    static constexpr unsigned long kSerialTimeoutMs = 100;
    static constexpr unsigned long kReplyTimeoutMs = 200;

    /// The arguments of one event. They live on the stack of the thread that raises it.
    struct Request {
        void* m_pWriteBuf = nullptr;  ///< What to write, or the stop command.
        unsigned long m_dwWriteLen = 0;
        CZoStreamBuf* m_pReadStrBuf = nullptr;
        unsigned long m_dwReadLen = 0;  ///< Bytes wanted.
        unsigned long m_received = 0;
        std::shared_ptr<CZoCommCmdPacket> m_pPacket = nullptr;
        int m_records = 0;
    };

    // What a kind of link supplies or replaces. The forms here suit a byte stream. A link without a handle
    // reaches its device through `WriteCmd` and `ReadCmd` alone.

    /// Opens the device for overlapped I/O and gives it to `InitHandles`. A failure leaves nothing open.
    virtual int OpenCmd(CZoError* err) = 0;
    virtual int CloseCmd(CZoError* err);
    virtual int FlushComm(CZoError* err);
    virtual int WriteCmd(void* command, unsigned long length, CZoError* err);

    /// The work of `ReadSync`. The stream may be null; the last piece read stays in `m_ucRspBuf`.
    virtual int ReadCmd(CZoStreamBuf* reply, unsigned long& count, CZoError* err, unsigned long timeoutMs);
    virtual int ReadPnoCmd(unsigned char* buf, unsigned long& count, CZoError* err);
    virtual int StartContCmd(void* command, unsigned long length, CZoError* err) = 0;
    virtual int StartPointCmd(void* command, unsigned long length, CZoError* err) = 0;

    /// Writes `m_pStopCmd` and reads off what the tracker still sends.
    virtual int StopContCmd(CZoError* err) = 0;

    /// Hands up frames until the calling worker is stopped.
    virtual void ContLoop();

    /// Reads records into a buffer with the capacity of a slot. `size` follows each whole record.
    virtual int ReadFrame(unsigned char* buf, unsigned long* size, unsigned char& command, CZoError* err,
                          int records);
    virtual int ReadFrame(int index, CZoError* err, int records);

    /// Whether a restarting tracker answers again. It may use this slot and the next.
    virtual int LookForCnx(int index, CZoError* err);
    virtual int ParseBinaryHeader(unsigned char* header, unsigned long* available, unsigned long& bodySize,
                                  unsigned char& command, CZoError* err, int unused);
    virtual int FrameHeaderSize();

    // Both give TRUE when the slot has a block to hand up. The first looks for a lost record boundary.
    virtual int SrchContFrame(int index, unsigned char*& command, CZoError* err);
    virtual int ReadContFrame(int index, unsigned char*& command, CZoError* err);

    virtual int StartCmdThread(CZoError* err);
    virtual int StartPnoThread(CZoError* err);

    // The state machine (zocmmevents.cpp).
    int HandleEvent(eZoCommEvent event, int async, CZoError* err, Request& request);
    int HandleIdleEvent(eZoCommEvent event, int async, CZoError* err, Request& request);
    int HandleReadyEvent(eZoCommEvent event, int async, CZoError* err, Request& request);
    int HandleContEvent(eZoCommEvent event, int async, CZoError* err, Request& request);
    int StartCmdSync(eZoCommEvent event, CZoError* err, Request& request);
    int StartCmdAsync(eZoCommEvent event, CZoError* err, Request& request);
    static int StateError(CZoError* err);
    eZoCommState State() const { return m_eState; }
    void SetState(eZoCommState state) { m_eState = state; }

    // The device (zocmmdevice.cpp) and reading from it (zocmmread.cpp).

    /// The outcome of one read or write. A time-out is no error, and bytes may come with either.
    struct Transfer {
        unsigned long count = 0;
        unsigned long error = ERROR_SUCCESS;
        const wchar_t* failedCall = nullptr;
    };
    using ReadPiece = Transfer (*)(ZoCommBase& link, unsigned long timeoutMs, CZoError* err, bool first);

    int InitHandles(void* device, CZoError* err);

    /// One read that is over, and not merely cancelled, when this returns.
    Transfer ReadOnce(std::span<unsigned char> buf, unsigned long timeoutMs);

    /// The loop of every `ReadCmd`. `readPiece` puts the next piece into `m_ucRspBuf`.
    int ReadPieces(CZoStreamBuf* reply, unsigned long& count, CZoError* err, unsigned long timeoutMs,
                   ReadPiece readPiece);
    int ReadExactCmd(unsigned char* buf, unsigned long& received, unsigned long wanted, int stopOnEmpty,
                     CZoError* err);

    /// The work of `StopContCmd`. `link` names the class in debug lines.
    int WriteStopAndDrain(const wchar_t* link, CZoError* err);

    /// Whether traffic is dumped at all, and the dump itself. `ending` follows it in the error's extra text.
    bool Dumps() const { return m_bTrace || m_bLog; }
    void Dump(const wchar_t* label, const wchar_t* logLabel, zo::ByteView bytes, CZoError* err,
              const wchar_t* ending = L"\r\n") const;

    // Starting and ending workers (zocmmthreads.cpp, zocmmstop.cpp).
    int StartContThread(CZoError* err, int unused = 0);
    int StartRestartThread(CZoError* err);
    int StartMonitorThread(CZoError* err);
    int StopContThread(CZoError* err, zo::ByteView stopCommand = {});
    int StopCmdThread(CZoError* err);

    /// Ends every worker, in any state: cancels their I/O, fails their further requests and waits for them,
    /// the calling thread excepted. Afterwards the link can be closed or started again. Only a worker that a
    /// callback holds for six seconds is terminated.
    int StopAllThreads(CZoError* err);

    /// Terminates a thread and nulls the handle, which stays the caller's to close.
    int StopCommThread(void*& thread, CZoError* err);
    void BumpThreadCount(unsigned long threadId);
    void DecThreadCount(unsigned long threadId);

    /// After `StopAllThreads`, true only within a callback, or within a window procedure that a wait for a
    /// worker let run. The link is then still on the caller's stack and must be deleted later.
    bool IsInUse();

    /// Starts a worker that helps the calling one and is not counted. Null if that fails.
    std::shared_ptr<zo::Worker> StartHelper(LPTHREAD_START_ROUTINE routine, CZoError* err);

    /// Waits for a worker that was told to stop, and terminates it if `waits` waits pass in vain.
    bool EndWorker(zo::Worker& worker, int waits, CZoError* err);

    // The workers (zocmmworkers.cpp). The argument is their packet, or the link for `ThreadSimCont`.
    static DWORD WINAPI ThreadCmd(void* packet);
    static DWORD WINAPI ThreadSimCmd(void* packet);
    static DWORD WINAPI ThreadReadCont(void* packet);
    static DWORD WINAPI ThreadSimCont(void* argument);
    static DWORD WINAPI ThreadRestart(void* packet);
    static DWORD WINAPI ThreadMonitor(void* packet);
    int ReadFreeform(int index, CZoError* err);
    int TestCnx(int index, CZoError* err);
    void CleanBuffers();

    // The way up to the owner, on the calling worker's thread. The command interface defines these. They
    // stamp the slot with the time, and in simulation with a counter, and let no exception out.
    int PostContFrame(int first, int count, CZoError* err);
    int PostAsyncFrame(int index, CZoError* err);
    int PostAsyncError(int index, CZoError* err);
    int PostAsyncCnxReady(int index, CZoError* err);
    int PostAsyncFreeform(int index, CZoError* err);
    int PostContStarted(CZoError* err);
    int PostContStopped(CZoError* err);

    CZoCmdIF* const m_pCmdIF;
    std::atomic<int> m_bTrace = FALSE;
    std::atomic<int> m_bSim = FALSE;
    std::atomic<int> m_bLog = FALSE;

    std::atomic<HANDLE> m_hCnx = INVALID_HANDLE_VALUE;
    zo::Handle m_hReadEvent;
    zo::Handle m_hWriteEvent;
    OVERLAPPED m_osRead = {};
    OVERLAPPED m_osWrite = {};
    unsigned char m_ucRspBuf[CZoCommBufferInfo::kCapacity + 1] = {};
    CZoCommBufferInfo m_BufInfo[kRingSize];
    std::atomic<int> m_nSignaledIndex = 0;

    // Set before the worker starts, or before it is told to stop, and constant while it runs.
    int m_nBlockSize = 0;
    int m_nAsyncFrames = 0;
    void* m_pStopCmd = nullptr;
    unsigned long m_dwStopCmdLen = 0;

    std::atomic<int> m_bRun = FALSE;  ///< The restart or wait-for-connection worker is to go on.
    std::atomic<int> m_nThreadCount = 0;

private:
    using Clock = std::chrono::steady_clock;
    using Workers = std::vector<std::shared_ptr<zo::Worker>>;

    /// What fills a buffer before a read, so that a dump shows where the reply ends.
    static constexpr unsigned char kUnreadByte = 0x99;

    enum class RecordRead { kWhole, kNoHeader, kBadHeader, kNoBody };

    int Raise(eZoCommEvent event, CZoError* err, Request request);
    int RaiseStart(eZoCommEvent event, int records, void* command, unsigned long length, CZoError* err);
    eZoCommState RestingState() const { return m_bSim ? ZOCOMM_IDLE : ZOCOMM_READY; }
    bool ChangeState(eZoCommState from, eZoCommState to) {
        return m_eState.compare_exchange_strong(from, to);
    }
    bool IsAtRest(eZoCommState state) const { return state == ZOCOMM_READY || state == RestingState(); }
    int OpenDevice(CZoError* err);
    int CloseDevice(CZoError* err);
    int ReadForRequest(eZoCommEvent event, CZoError* err, Request& request);
    int ReadRecordForRequest(CZoError* err, Request& request);

    HANDLE Device() const { return m_bSim ? INVALID_HANDLE_VALUE : m_hCnx.load(); }
    DWORD WhyNoTransfer() const;
    Transfer Finish(OVERLAPPED& overlapped, unsigned long timeoutMs);
    void DiscardInput();
    void DumpWrite(zo::ByteView command, CZoError* err) const;
    static Transfer ReadStreamPiece(ZoCommBase& link, unsigned long timeoutMs, CZoError* err, bool first);
    Transfer ReadStream(std::span<unsigned char> buf);
    bool FillLookAhead(unsigned long missing, CZoError* err);
    RecordRead ReadRecord(unsigned char* buf, unsigned long& size, unsigned long headerSize,
                          unsigned long known, unsigned char& command, const wchar_t* label, CZoError* err);

    CZoCommBufferInfo& BeginBlock(int index, const wchar_t* caller);
    RecordRead AppendRecord(CZoCommBufferInfo& slot, CZoError* err);
    std::optional<int> FindRecord(CZoCommBufferInfo& slot, CZoError* err);
    void HandUpBlock(int index, CZoError* err);
    void ReportBlockFailure(int index, CZoError& err);

    int StartWorker(LPTHREAD_START_ROUTINE routine, void* argument, eZoCommState state, CZoError* err);
    zo::Worker* CallingWorker() const;
    bool IsCallerAborted() const;
    Workers LiveWorkers();
    bool GiveUpDevice(const zo::Worker& worker, bool keepState = false);
    void ComeToRest();
    DWORD WaitForWorker(const zo::Worker& worker, int waits);
    bool IsCallingBack();

    // Whoever moves the state away from rest owns the reading side of the device until it moves it back.
    std::atomic<eZoCommState> m_eState = ZOCOMM_IDLE;
    zo::LookAhead m_lookAhead;
    Clock::time_point m_readDeadline = Clock::time_point::max();
    std::optional<CZoError> m_stopFailure;  ///< Why the stop command could not be written.

    // The owner may write while the continuous worker sends its start command.
    CZoCriticalSection m_writeLock;

    // Guards what follows, and every change of state that concerns a worker. Nobody waits while holding it.
    CZoCriticalSection m_cs;
    Workers m_workers;  ///< All that may still run: one that gave up the device lives on in its callback.
    std::shared_ptr<zo::Worker> m_counted;        ///< The one that owns the device.
    std::shared_ptr<CZoCommCmdPacket> m_pPacket;  ///< For the one that is being started.
    std::vector<unsigned char> m_stopCommand;
    std::atomic<int> m_stoppingAll = 0;
    std::atomic<int> m_waiting = 0;
};
