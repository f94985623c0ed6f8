// The tracker itself: its identity, state and self-test, restarting it, and talking to it directly.
#include <algorithm>

#include "zocmdif/cmdif/zocmdif.h"
#include "zocmdif/cmdif/zocmdifpatterns.h"

int CZoCmdIF::CmdReadWhoAmI(CZoError* err) {
    if (IsKelmardon()) return CmdKD(ZOCMD_KD_WHO_AM_I, err);
    return ReadReply(ZOCMD_WHO_AM_I, err, [this] { return m_DevConfig.ExtractTrkWhoAmI(m_strbuf); });
}

int CZoCmdIF::CmdReadCurrentConfig(CZoError* err) {
    if (IsKelmardon()) return CmdKD(ZOCMD_KD_READ_CONFIG, err);
    return ReadReply(ZOCMD_READ_CONFIG, err, [this] {
        // The reader blanks the label even when nothing came, as in simulation.
        return !zo::Unread(m_strbuf).empty() && m_DevConfig.Extract(m_strbuf);
    });
}

int CZoCmdIF::CmdReadCurrentStatus(CZoError* err) {
    constexpr int kSystemStatus = 19;
    m_DevStatus.Request() = kSystemStatus;
    return ReadReply(
        ZOCMD_READ_STATUS, err, [this] { return m_DevStatus.Extract(m_strbuf); }, kSystemStatus);
}

int CZoCmdIF::CmdReadBITErr(CZoBITErr& errors, CZoError* err) {
    const CZoCriticalSectionLock lock(&m_csCmd);
    errors.SensorCount() = MaxSensorCount();
    errors.TrkType() = DevType();
    return ReadSetting(ZOCMD_READ_BIT_ERRORS, errors, err, [&] { m_BITErr = errors; });
}

int CZoCmdIF::CmdClearBITErr(CZoError* err) {
    const CZoCriticalSectionLock lock(&m_csCmd);
    CZoBITErr errors;
    if (!SendUnchecked(ZOCMD_CLEAR_BIT_ERRORS, err) || !CmdReadBITErr(errors, err)) return FALSE;
    if (m_bSim) m_BITErr = CZoBITErr();
    return errors.IsClear() || FailUnlessSimulated(err, ZOERR_COMMAND_FAILED, ZOCMD_CLEAR_BIT_ERRORS);
}

int CZoCmdIF::CmdResetTimestamp(CZoError* err) { return Send(ZOCMD_RESET_TIMESTAMP, err); }

int CZoCmdIF::CmdResetFramecount(CZoError* err) { return Send(ZOCMD_RESET_FRAME_COUNT, err); }

int CZoCmdIF::CmdResetCounters(int counters, CZoError* err) {
    return Send(ZOCMD_RESET_COUNTERS, err, counters);
}

int CZoCmdIF::CmdSetDebugMode(const eZoDebugGain& gain, const eZoDebugAtten& attenuation, CZoError* err) {
    return Send(ZOCMD_DEBUG_MODE, err, TRUE, gain, attenuation);
}

int CZoCmdIF::CmdClearDebugMode(CZoError* err) { return Send(ZOCMD_DEBUG_MODE, err, FALSE, 0, 0); }

int CZoCmdIF::CmdDevRestart(CZoError* err) {
    if (IsKelmardon()) return CmdKD(ZOCMD_KD_RESTART, err) && DisconnectAfterCommand(err);
    if (Send(ZOCMD_RESTART, err)) return DisconnectAfterCommand(err);
    SetResCmd(err, ZOCMD_RESTART);
    return m_bSim;
}

int CZoCmdIF::CmdDevRestartAsync(HWND window, CZoError* err) {
    if (window) m_hWndAsync = window;
    if (!m_hWndAsync) return Fail(err, ZOERR_NO_WINDOW, ZOCMD_RESTART);

    const CZoCriticalSectionLock lock(&m_csCmd);
    return BuildCmd(ZOCMD_RESTART) ? CommStartRestartCmd(err, ZOCMD_RESTART)
                                   : Fail(err, ZOERR_BUILD_COMMAND, ZOCMD_RESTART);
}

int CZoCmdIF::CmdGeneric(const unsigned char* bytes, unsigned long count, unsigned long& replySize,
                         const char* reply, CZoError* err) {
    const CZoCriticalSectionLock lock(&m_csCmd);
    CZoError::Clear(err, TRUE, FALSE);
    m_LastResult.Clear(TRUE, FALSE);
    m_cmdbuf.SetupP();
    if (count > kMaxCommandSize || (count > 0 && !bytes)) return Fail(err, ZOERR_INVALID_ARGUMENT);
    if (!WriteCommand({bytes, count})) return Fail(err, ZOERR_BUILD_COMMAND);
    if (!ProcessCmd(err, replySize, FALSE, 0, zo::kAnyCommand, 0)) return FALSE;

    const zo::ByteView received = zo::Unread(m_strbuf);
    if (reply) {
        std::copy_n(received.begin(), std::min<std::size_t>(replySize, received.size()),
                    const_cast<char*>(reply));
    }
    replySize = received.size();
    return TRUE;
}

int CZoCmdIF::CmdGeneric(const char* text, unsigned long& replySize, const char* reply, CZoError* err) {
    if (!text) return Fail(err, ZOERR_INVALID_ARGUMENT);
    const zo::ByteView bytes = zo::BytesOf(text);
    return CmdGeneric(bytes.data(), bytes.size(), replySize, reply, err);
}

int CZoCmdIF::CmdGeneric2(const unsigned char* bytes, unsigned long count, unsigned long& replySize,
                          unsigned char* reply, CZoError* err) {
    return CmdGeneric(bytes, count, replySize, reinterpret_cast<const char*>(reply), err);
}

int CZoCmdIF::CmdGeneric3(const char* text, unsigned long& replySize, void* reply, CZoError* err) {
    return CmdGeneric(text, replySize, static_cast<const char*>(reply), err);
}

int CZoCmdIF::CmdUnsupported(CZoError* err) {
    CZoError::Set(err, ZOERR_UNSUPPORTED);
    return FALSE;
}
