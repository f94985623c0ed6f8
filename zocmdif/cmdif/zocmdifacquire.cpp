// Asking for frames: one at a time, continuously, or in point mode.

#include "zocmdif/cmdif/zocmdif.h"
#include "zocmdif/cmdif/zocmdifpatterns.h"

int CZoCmdIF::BuildFrameCommand(eZoCommand textId, eZoCommand binaryId, CZoError* err) {
    const int built = IsKelmardon() ? BuildPureBinCmd(binaryId, 0, nullptr, 0) : BuildCmd(textId);
    return built || Fail(err, ZOERR_BUILD_COMMAND, textId);
}

/// Has `request(link, bytes, count, error)` start or stop a worker with the command, which may be empty.
int CZoCmdIF::UseWorker(eZoCommand id, std::string command, CZoError* err, const auto& request) {
    m_LastResult.Clear(TRUE, TRUE);
    SetResCmd(nullptr, id);
    return UseLink(err, [&](ZoCommBase& link, CZoError* result) {
        return request(link, command.empty() ? nullptr : command.data(), command.size(), result);
    });
}

std::string CZoCmdIF::BuiltCommand() { return {m_cmdbuf.GetGPtr(), zo::Unread(m_cmdbuf).size()}; }

int CZoCmdIF::CommStartAsyncCmd(CZoError* err, eZoCommand id, unsigned long records) {
    return UseWorker(id, BuiltCommand(), err, [&](ZoCommBase& link, auto... command) {
        return link.CmdAsync(static_cast<int>(records), command...);
    });
}

int CZoCmdIF::CommStartRestartCmd(CZoError* err, eZoCommand id) {
    return UseWorker(id, m_szCmd, err, std::mem_fn(&ZoCommBase::CmdRestart));
}

int CZoCmdIF::CommStartContLoop(int recordsPerFrame, int sendStart, CZoError* err, int pointMode) {
    const CZoCriticalSectionLock lock(&m_csCmd);
    if (sendStart && !BuildFrameCommand(ZOCMD_START_CONT, ZOCMD_KD_START_CONT, err)) return FALSE;
    const eZoCommand id = sendStart && IsKelmardon() ? ZOCMD_KD_START_CONT : ZOCMD_START_CONT;
    return UseWorker(id, sendStart ? BuiltCommand() : "", err, [&](ZoCommBase& link, auto... command) {
        return pointMode ? link.StartPoint(recordsPerFrame, command...)
                         : link.StartCont(recordsPerFrame, command...);
    });
}

int CZoCmdIF::CommStopContLoop(int sendStop, CZoError* err) {
    // The wait for the worker is outside the lock: the worker may be waiting for a window that wants it.
    std::string command;
    if (sendStop) {
        const CZoCriticalSectionLock lock(&m_csCmd);
        if (!BuildFrameCommand(ZOCMD_STOP_CONT, ZOCMD_KD_SINGLE_PNO, err)) return FALSE;
        command = BuiltCommand();
    }
    const eZoCommand id = sendStop && IsKelmardon() ? ZOCMD_KD_SINGLE_PNO : ZOCMD_STOP_CONT;
    return UseWorker(id, command, err, std::mem_fn(&ZoCommBase::StopCont));
}

int CZoCmdIF::CommIssueStopAsyncCmd(CZoError* err) {
    m_LastResult.Clear(TRUE, FALSE);
    return UseLink(err, std::mem_fn(&ZoCommBase::StopAsyncCmd));
}

int CZoCmdIF::CmdStopAsync(CZoError* err) { return CommIssueStopAsyncCmd(err); }

/// The first frame may be delivered before `start()` returns, so the switch is set beforehand.
int CZoCmdIF::StartInMode(bool raw, const auto& start) {
    const int wasRaw = m_bRawMode.exchange(raw);
    if (start()) return TRUE;
    m_bRawMode = wasRaw;
    return FALSE;
}

int CZoCmdIF::RequestFrame(HWND window, bool raw, CZoError* err) {
    if (window) m_hWndAsync = window;
    if (!IsReady()) return Fail(err, ZOERR_NO_CONNECTION);
    if (!m_hWndAsync) return Fail(err, ZOERR_NO_WINDOW, ZOCMD_SINGLE_PNO);

    const CZoCriticalSectionLock lock(&m_csCmd);
    return BuildFrameCommand(ZOCMD_SINGLE_PNO, ZOCMD_KD_SINGLE_PNO, err) && StartInMode(raw, [&] {
               // A loop that is running reads the answer.
               return m_bCont || m_bPoint
                          ? CommSendCmdBuf(err)
                          : CommStartAsyncCmd(err, ZOCMD_SINGLE_PNO, m_DevConfig.ActiveStaCount());
           });
}

int CZoCmdIF::CmdReadSinglePnO(HWND window, CZoError* err) { return RequestFrame(window, false, err); }

int CZoCmdIF::CmdReadSinglePnORaw(HWND window, CZoError* err) { return RequestFrame(window, true, err); }

int CZoCmdIF::CmdReadSinglePnORawBuf(unsigned char*& frame, unsigned long& size, CZoError* err) {
    if (m_bCont || m_bPoint) return Fail(err, ZOERR_TOO_MANY_ASYNC);
    const CZoCriticalSectionLock request(&m_csCmd);
    if (!BuildFrameCommand(ZOCMD_SINGLE_PNO, ZOCMD_KD_SINGLE_PNO, err) ||
        !ProcessCmd(err, ZOCMD_SINGLE_PNO, FALSE)) {
        return FALSE;
    }

    const zo::ByteView reply = zo::Unread(m_strbuf);
    const CZoCriticalSectionLock storage(&m_csDelivery);
    if (!m_pClientBuf) {
        frame = reinterpret_cast<unsigned char*>(m_strbuf.GetGPtr());
        size = reply.size();
        return TRUE;
    }
    if (!CopyToClientRing(reply)) return Fail(err, ZOERR_FRAME_OVERFLOW);
    IncrementClientFrameCount();
    return GetClientLastPnO(frame, size);
}

int CZoCmdIF::StartContinuous(HWND window, bool raw, CZoError* err) {
    m_hWndCont = m_hWndAsync = window;
    if (!m_bCont && !IsReady()) return Fail(err, ZOERR_NO_CONNECTION);

    const bool fromPointMode = !m_bCont && m_bPoint;
    const std::uint32_t counted = m_dwClientFrameCount.exchange(0);
    const int started = StartInMode(raw, [&] {
        if (m_bCont) return TRUE;
        return fromPointMode ? CommSendCmdNoResp(ZOCMD_START_CONT, err)
                             : CommStartContLoop(m_DevConfig.ActiveStaCount(), TRUE, err, FALSE);
    });
    if (!started) {
        m_dwClientFrameCount += counted;
        return FALSE;
    }
    m_bCont = TRUE;
    if (fromPointMode) OnContStarted();
    return TRUE;
}

int CZoCmdIF::CmdStartContPnO(HWND window, CZoError* err, void* /*first*/, void* /*second*/) {
    return StartContinuous(window, false, err);
}

int CZoCmdIF::CmdStartContPnORaw(HWND window, CZoError* err, void* first, void* second) {
    if (m_bCont) return TRUE;
    SetLastFrame(nullptr, 0);
    m_pvContMsgW = first;
    m_pvContMsgL = second;
    return StartContinuous(window, true, err);
}

int CZoCmdIF::CmdStopContPnO(CZoError* err) {
    if (!m_bCont.exchange(FALSE)) return TRUE;
    if (!IsReady()) return Fail(err, ZOERR_NO_CONNECTION);

    // Asking for one frame ends the tracker's stream, and the loop goes on listening.
    return m_bPoint ? CommSendCmdNoResp(ZOCMD_SINGLE_PNO, err) : CommStopContLoop(TRUE, err);
}

int CZoCmdIF::StartPointMode(HWND window, bool raw, CZoError* err) {
    m_hWndCont = m_hWndAsync = window;
    const bool listening = m_bPoint || m_bCont;
    if (!listening && !IsReady()) return Fail(err, ZOERR_NO_CONNECTION);

    const auto start = [&] {
        return listening || CommStartContLoop(m_DevConfig.ActiveStaCount(), FALSE, err, TRUE);
    };
    if (!StartInMode(raw, start)) return FALSE;
    if (!m_bPoint.exchange(TRUE) && listening) OnContStarted();
    return TRUE;
}

int CZoCmdIF::CmdStartPointMode(HWND window, CZoError* err) { return StartPointMode(window, false, err); }

int CZoCmdIF::CmdStartPointModeRaw(HWND window, CZoError* err) {
    if (m_bPoint) return TRUE;
    SetLastFrame(nullptr, 0);
    return StartPointMode(window, true, err);
}

int CZoCmdIF::CmdStopPointMode(CZoError* err) {
    if (!m_bPoint.exchange(FALSE) || m_bCont) return TRUE;
    return IsReady() ? CommStopContLoop(FALSE, err) : Fail(err, ZOERR_NO_CONNECTION);
}

int CZoCmdIF::CmdStartContPnONative(HWND window, CZoError* err, void* first, void* second) {
    return CmdStartContPnORaw(window, err, first, second);
}

int CZoCmdIF::CmdReadSinglePnONative(HWND window, CZoError* err) { return CmdReadSinglePnORaw(window, err); }

int CZoCmdIF::CmdReadSinglePnONativeBuf(unsigned char*& frame, unsigned long& size, CZoError* err) {
    return CmdReadSinglePnORawBuf(frame, size, err);
}

int Export_CmdReadSinglePnORaw(CZoCmdIF* tracker, unsigned char** frame, unsigned long* size, CZoError* err) {
    const bool usable = tracker && frame && size;
    if (usable && tracker->CmdReadSinglePnORawBuf(*frame, *size, err)) return TRUE;

    // A caller in another language may not look at the result before it uses the outputs.
    if (!usable) CZoError::Set(err, ZOERR_INVALID_ARGUMENT);
    if (frame) *frame = nullptr;
    if (size) *size = 0;
    return FALSE;
}
