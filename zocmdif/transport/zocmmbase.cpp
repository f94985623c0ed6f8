/*
 * Turns the public calls of a link into events for its state machine. Each call packs its
 * arguments into a `Request` and passes it to `HandleEvent`, which decides by the current state.
 * Synchronous calls pass pointers to the caller's own buffers, while calls that start a worker
 * copy the command into a shared packet first. The constructor ties the ring slots to the link,
 * and the destructor stops the workers before it lets go of the device.
 */
#include "zocmdif/transport/zocmmbase.h"

#include <iterator>

#include "zocmdif/devmodel/zosettings.h"
#include "zocmdif/foundation/zodebug.h"
#include "zocmdif/transport/zocmmreport.h"

namespace {

constexpr unsigned long kDefaultBKFrameSize = 26;

}  // namespace

zo::SharedWord<unsigned long> ZoCommBase::g_dwBKStaPnoFrameDataSize[4];

// Stations count from 1, so station 2 sets element 1. A number that matches no station changes
// nothing.
void ZoCommBase::SetBKPnoFrameSize(int station, unsigned long size) {
    for (int i = 0; i < std::ssize(g_dwBKStaPnoFrameDataSize); ++i) {
        if (station == zo::kAllStations || station == i + 1) g_dwBKStaPnoFrameDataSize[i] = size;
    }
}

ZoCommBase::ZoCommBase(CZoCmdIF* owner) : m_pCmdIF(owner) {
    for (int i = 0; i < kRingSize; ++i) {
        m_BufInfo[i].m_nIndex = i;
        m_BufInfo[i].m_pOwner = this;
    }
    // The sizes are static, so creating a link resets them for all links.
    SetBKPnoFrameSize(zo::kAllStations, kDefaultBKFrameSize);
}

ZoCommBase::~ZoCommBase() {
    // The derived part is already gone here and virtual calls reach only the forms of this class,
    // so a derived destructor has to stop the workers itself. The device handle is taken over only
    // afterwards, because a running worker may still use it.
    StopAllThreads(nullptr);
    const zo::Handle leftOpen(m_hCnx);
    if (m_bLog) ZoDebug::FlushLog();
}

int ZoCommBase::Connected() { return m_hCnx != INVALID_HANDLE_VALUE; }

// Relies on the order of the state values: ZOCOMM_READY and whatever ranks above it count as
// ready.
int ZoCommBase::Ready() { return m_bSim || State() >= ZOCOMM_READY; }

int ZoCommBase::Cont() { return State() == ZOCOMM_READY_CONT; }

int ZoCommBase::VerifyCnx() { return Ready(); }

unsigned long ZoCommBase::HeaderSize() { return zo::kHeaderSize; }

int ZoCommBase::FrameHeaderSize() { return zo::kHeaderSize; }

int ZoCommBase::Open(CZoError* err) { return Raise(ZOCOMM_EV_OPEN, err, {}); }

int ZoCommBase::Close(CZoError* err) { return Raise(ZOCOMM_EV_CLOSE, err, {}); }

int ZoCommBase::Write(CZoStreamBuf& command, CZoError* err) {
    // Comes first because the length and the pointer below are both taken from the get area.
    command.SetupG();
    const auto length = static_cast<unsigned long>(command.in_avail());
    return Raise(ZOCOMM_EV_WRITE, err, {.m_pWriteBuf = command.GetGPtr(), .m_dwWriteLen = length});
}

int ZoCommBase::Write(void* command, unsigned long length, CZoError* err) {
    return Raise(ZOCOMM_EV_WRITE, err, {.m_pWriteBuf = command, .m_dwWriteLen = command ? length : 0});
}

int ZoCommBase::ReadSync(CZoStreamBuf* reply, unsigned long& count, CZoError* err, int) {
    // Calls `HandleEvent` directly because `Raise` works on its own copy of the request, in which
    // the received count would be lost. The count is passed back on failure too.
    Request request{.m_pReadStrBuf = reply, .m_dwReadLen = count};
    const int result = HandleEvent(ZOCOMM_EV_READ, FALSE, err, request);
    count = request.m_received;
    return result;
}

int ZoCommBase::ReadSyncExact(CZoStreamBuf* reply, unsigned long& count, CZoError* err, int) {
    // The incoming `count` is not used; the record itself determines the size.
    Request request{.m_pReadStrBuf = reply};
    const int result = HandleEvent(ZOCOMM_EV_READ_EXACT, FALSE, err, request);
    count = request.m_received;
    return result;
}

int ZoCommBase::CmdAsync(int records, void* command, unsigned long length, CZoError* err) {
    return RaiseStart(ZOCOMM_EV_CMD_ASYNC, records, command, length, err);
}

int ZoCommBase::CmdRestart(void* command, unsigned long length, CZoError* err) {
    return RaiseStart(ZOCOMM_EV_RESTART, 0, command, length, err);
}

int ZoCommBase::CmdWaitForCnx(CZoError* err) { return RaiseStart(ZOCOMM_EV_WAIT_CNX, 0, nullptr, 0, err); }

int ZoCommBase::StartCont(int blockSize, void* command, unsigned long length, CZoError* err) {
    ZoDebug::ZODOUT0("ZoComm::StartCont BLOCKSIZE %d\r\n", blockSize);
    return RaiseStart(ZOCOMM_EV_START_CONT, blockSize, command, length, err);
}

int ZoCommBase::StartPoint(int blockSize, void* command, unsigned long length, CZoError* err) {
    // Goes through the virtual `StartCont`, so a link that overrides that also changes this call.
    return StartCont(blockSize, command, length, err);
}

int ZoCommBase::StopCont(void* command, unsigned long length, CZoError* err) {
    return Raise(ZOCOMM_EV_STOP_CONT, err, {.m_pWriteBuf = command, .m_dwWriteLen = command ? length : 0});
}

int ZoCommBase::StopAsyncCmd(CZoError* err) { return Raise(ZOCOMM_EV_STOP_ASYNC, err, {}); }

int ZoCommBase::Raise(eZoCommEvent event, CZoError* err, Request request) {
    return HandleEvent(event, FALSE, err, request);
}

int ZoCommBase::RaiseStart(eZoCommEvent event, int records, void* command, unsigned long length,
                           CZoError* err) {
    // A longer command is refused here because the packet would silently cut it: 100 bytes pass,
    // 101 do not. This holds even if `command` is null.
    if (length > CZoCommCmdPacket::kCapacity) return zo::Refuse(err, ZOERR_INVALID_ARGUMENT);
    // The packet has its own copy of the command, so the caller may reuse its buffer as soon as
    // this returns, even while the worker runs.
    Request request{.m_pPacket = std::make_shared<CZoCommCmdPacket>(this, command, length, FALSE),
                    .m_records = records};
    return HandleEvent(event, TRUE, err, request);
}
