// The state machine. A worker may change the state at any moment, so the dispatch only sorts events, and
// each action checks the state again in the same step in which it changes it.

#include <algorithm>

#include "zocmdif/foundation/zoguard.h"
#include "zocmdif/transport/zocmmbase.h"
#include "zocmdif/transport/zocmmreport.h"
#include "zocmdif/transport/zoworker.h"

namespace {

bool IsRead(eZoCommEvent event) { return event == ZOCOMM_EV_READ || event == ZOCOMM_EV_READ_EXACT; }

}  // namespace

int ZoCommBase::StateError(CZoError* err) { return zo::Refuse(err, ZOERR_INVALID_STATE); }

int ZoCommBase::HandleEvent(eZoCommEvent event, int async, CZoError* err, Request& request) {
    const bool usesDevice = async || IsRead(event) || event == ZOCOMM_EV_WRITE;
    if (usesDevice && IsCallerAborted()) return StateError(err);

    switch (State()) {
        case ZOCOMM_IDLE: return HandleIdleEvent(event, async, err, request);
        case ZOCOMM_READY:
        case ZOCOMM_READY_ASYNC: return HandleReadyEvent(event, async, err, request);
        case ZOCOMM_READY_CONT: return HandleContEvent(event, async, err, request);
        case ZOCOMM_OPENING:
        case ZOCOMM_CLOSING: return StateError(err);
        default: break;
    }
    // No worker may keep the link from being closed, not even one that is reading in a callback.
    if (event == ZOCOMM_EV_CLOSE && (!LiveWorkers().empty() || IsAtRest(State()))) return CloseDevice(err);
    return StateError(err);
}

int ZoCommBase::HandleIdleEvent(eZoCommEvent event, int async, CZoError* err, Request& request) {
    if (m_bSim) {
        HandleReadyEvent(event, async, err, request);
        return TRUE;
    }
    if (event == ZOCOMM_EV_OPEN) return OpenDevice(err);
    if (event == ZOCOMM_EV_CLOSE || event == ZOCOMM_EV_WAIT_CNX) return TRUE;
    return StateError(err);
}

int ZoCommBase::HandleReadyEvent(eZoCommEvent event, int async, CZoError* err, Request& request) {
    return async ? StartCmdAsync(event, err, request) : StartCmdSync(event, err, request);
}

int ZoCommBase::HandleContEvent(eZoCommEvent event, int async, CZoError* err, Request& request) {
    if (IsRead(event)) return zo::Refuse(err, ZOERR_CONT_MODE);
    return HandleReadyEvent(event, async, err, request);
}

int ZoCommBase::StartCmdSync(eZoCommEvent event, CZoError* err, Request& request) {
    switch (event) {
        case ZOCOMM_EV_OPEN: return TRUE;
        case ZOCOMM_EV_CLOSE: return CloseDevice(err);
        case ZOCOMM_EV_WRITE:
            if (State() == ZOCOMM_READY_ASYNC) return zo::Refuse(err, ZOERR_TOO_MANY_ASYNC);
            return WriteCmd(request.m_pWriteBuf, request.m_dwWriteLen, err);
        case ZOCOMM_EV_READ:
        case ZOCOMM_EV_READ_EXACT: return ReadForRequest(event, err, request);
        case ZOCOMM_EV_READ_PNO:
            if (IsAtRest(State())) return ReadForRequest(event, err, request);
            return ReadPnoCmd(m_ucRspBuf, request.m_dwReadLen, err);
        case ZOCOMM_EV_STOP_CONT:
            return StopContThread(err,
                                  {static_cast<unsigned char*>(request.m_pWriteBuf), request.m_dwWriteLen});
        case ZOCOMM_EV_STOP_ASYNC: return StopCmdThread(err);
        default: return StateError(err);
    }
}

int ZoCommBase::StartCmdAsync(eZoCommEvent event, CZoError* err, Request& request) {
    const CZoCriticalSectionLock lock(&m_cs);
    if (m_nThreadCount != 0) return zo::Refuse(err, ZOERR_TOO_MANY_ASYNC);

    m_pPacket = request.m_pPacket;
    const zo::AtExit forget([this] { m_pPacket = nullptr; });
    (event == ZOCOMM_EV_START_CONT ? m_nBlockSize : m_nAsyncFrames) = request.m_records;
    switch (event) {
        case ZOCOMM_EV_START_CONT: return StartContThread(err);
        case ZOCOMM_EV_CMD_ASYNC: return StartCmdThread(err);
        case ZOCOMM_EV_START_PNO: return StartPnoThread(err);
        case ZOCOMM_EV_RESTART: return StartRestartThread(err);
        case ZOCOMM_EV_WAIT_CNX: return StartMonitorThread(err);
        default: return StateError(err);
    }
}

int ZoCommBase::OpenDevice(CZoError* err) {
    if (!ChangeState(ZOCOMM_IDLE, ZOCOMM_OPENING)) return StateError(err);
    int opened = FALSE;
    const zo::AtExit settle([&] { SetState(opened ? ZOCOMM_READY : ZOCOMM_IDLE); });
    opened = OpenCmd(err);
    return opened;
}

int ZoCommBase::CloseDevice(CZoError* err) {
    if (!StopAllThreads(err)) return FALSE;

    // A callback or a window procedure may have closed the link during the wait.
    const eZoCommState before = State();
    if (before == ZOCOMM_IDLE && !m_bSim) return TRUE;
    if (!IsAtRest(before) || !ChangeState(before, ZOCOMM_CLOSING)) return StateError(err);

    int closed = FALSE;
    const zo::AtExit settle([&] { SetState(closed ? ZOCOMM_IDLE : before); });
    m_lookAhead.Discard();
    closed = CloseCmd(err);
    return closed;
}

int ZoCommBase::ReadForRequest(eZoCommEvent event, CZoError* err, Request& request) {
    const eZoCommState before = State();
    if (!IsAtRest(before) || !ChangeState(before, ZOCOMM_READING)) {
        const eZoCommState found = IsAtRest(before) ? State() : before;
        if (found == ZOCOMM_READY_ASYNC) return zo::Refuse(err, ZOERR_TOO_MANY_ASYNC);
        return found == ZOCOMM_READY_CONT ? zo::Refuse(err, ZOERR_CONT_MODE) : StateError(err);
    }
    const zo::AtExit settle([&] { ChangeState(ZOCOMM_READING, before); });

    if (event == ZOCOMM_EV_READ_EXACT) return ReadRecordForRequest(err, request);
    request.m_received = request.m_dwReadLen;
    if (event == ZOCOMM_EV_READ_PNO) return ReadPnoCmd(m_ucRspBuf, request.m_received, err);
    return ReadCmd(request.m_pReadStrBuf, request.m_received, err, kReplyTimeoutMs);
}

int ZoCommBase::ReadRecordForRequest(CZoError* err, Request& request) {
    unsigned char record[sizeof m_ucRspBuf];
    std::ranges::fill(record, kUnreadByte);
    unsigned char command = 0;
    const int result = ReadFrame(record, &request.m_received, command, err, 1);
    if (request.m_pReadStrBuf) {
        request.m_pReadStrBuf->sputn(reinterpret_cast<char*>(record), request.m_received);
    }
    return result;
}
