// Finding out which model answers on an open link.
#include <algorithm>

#include "zocmdif/cmdif/zocmdif.h"
#include "zocmdif/cmdif/zocmdifpatterns.h"

namespace {

using namespace std::string_view_literals;

constexpr unsigned long kProbeReplySize = 200;
constexpr DWORD kKelmardonSettleMs = 4000;
constexpr int kSingleFrameTries = 4;

/// Zero for a reply of less than two bytes.
eZoPreamble PreambleOf(std::string_view reply) {
    return zo::ReadAt<eZoPreamble>(zo::BytesOf(reply)).value_or(eZoPreamble{});
}

/// Ends a probe that was answered. Refusing a model counts as having recognised it.
int Verdict(CZoError* err, eZoErrCode code) {
    CZoError::Set(err, CZoError(code));
    return code != ZOERR_NOT_RECOGNIZED;
}

}  // namespace

/// Sends bytes and gives the start of the reply. A failure goes to the error object and, by the given format,
/// to the debugger.
std::optional<std::string> CZoCmdIF::Probe(std::string_view probe, unsigned long replySize,
                                           zo::DebugFormat<const wchar_t*> failure, CZoError* err) {
    std::string reply(replySize == kProbeReplySize ? kProbeReplySize : 0, 0);
    CZoError outcome;
    if (!CmdGeneric(zo::BytesOf(probe).data(), probe.size(), replySize,
                    reply.empty() ? nullptr : reply.data(), &outcome)) {
        ZoDebug::ZODOUT0(failure, outcome.Parse());
        CZoError::Set(err, outcome);
        return std::nullopt;
    }
    reply.resize(std::min<std::size_t>(reply.size(), replySize));
    return reply;
}

int CZoCmdIF::FlushIF(CZoError* err, eZoTrackerType family) {
    // Forgetting the who-am-I leaves one sensor. The others' settings must outlast it, or a reconnection
    // without a pull would read frames by the wrong output lists.
    CZoSensorCfgArray sensors;
    {
        const CZoCriticalSectionLock lock(&m_csDelivery);
        sensors = m_DevConfig.SensorCfgArray();
        m_DevConfig.ResetWho(1);
    }

    CZoError outcome;
    const bool usable = Recognise(&outcome, family);
    m_LastResult = outcome;
    CZoError::Set(err, outcome);

    const CZoCriticalSectionLock lock(&m_csDelivery);
    if (usable) sensors.Resize(m_DevConfig.SensorCfgArray().Size());
    m_DevConfig.SensorCfgArray() = std::move(sensors);
    return usable;
}

/// The error object must not be null.
bool CZoCmdIF::Recognise(CZoError* err, eZoTrackerType family) {
    if (family != ZOTRK_UNDETERMINED) return FlushIFAscii(err);
    if (FlushTRUNO(err)) return false;
    if (FlushKD(err)) return true;

    const CZoError binaryProbe = *err;
    if (FlushBK(err)) return false;
    if (FlushIFAscii(err)) return true;

    // A KELMARDON that failed its who-am-I ignores the later probes, and their silence says less.
    const eZoErrCode code = binaryProbe.Code();
    const bool wasKelmardon = code != ZOERR_NOT_RECOGNIZED && code != ZOERR_READ_TIMEOUT;
    if (wasKelmardon && *err == ZOERR_READ_TIMEOUT) *err = binaryProbe;
    return false;
}

int CZoCmdIF::FlushTRUNO(CZoError* err) {
    constexpr std::string_view kProbe = "01pq";
    const auto reply = Probe(kProbe, kProbeReplySize, "FlushTRUNO: CmdGeneric \\r result %s\r\n", err);
    if (!reply) return FALSE;

    // The probe begins as the answer does, and a modem echoes it.
    if (PreambleOf(*reply) != ZOPREAMBLE_TRUNO || *reply == kProbe) {
        ZoDebug::ZODOUT0("FlushTRUNO: TRUNO preamble not detected %x \r\n", PreambleOf(*reply));
        return Verdict(err, ZOERR_NOT_RECOGNIZED);
    }
    ZoDebug::ZODOUT0("FlushTRUNO: TRUNO detected \r\n");
    return Verdict(err, ZOERR_USE_TRUNO);
}

int CZoCmdIF::FlushKD(CZoError* err) {
    constexpr std::string_view kWhoAmI = "**\xFF\x16\0\0\0\0"sv;
    const auto reply = Probe(kWhoAmI, kProbeReplySize, "FlushKD: CmdGeneric \\r result %s\r\n", err);
    if (!reply) return FALSE;
    if (PreambleOf(*reply) != ZOPREAMBLE_KELMARDON) return Verdict(err, ZOERR_NOT_RECOGNIZED);

    ZoDebug::ZODOUT0("FlushKD: KD detected \r\n");
    Sleep(kKelmardonSettleMs);
    const int identified = CmdKD(ZOCMD_KD_WHO_AM_I, err);
    ZoDebug::ZODOUT5("FlushKD: CmdKD returned %s %s\r\n", identified ? L"TRUE" : L"FALSE",
                     CZoError::Parse(err));
    return identified;
}

int CZoCmdIF::FlushBK(CZoError* err) {
    constexpr std::size_t kLetterAt = 2;
    Probe("\r", ZoCommBase::kUntilSilence, "CZoCmdIF::FlushBK: CmdGeneric \\r result %s\r\n", err);
    Probe("c", zo::kOptionalReply, "CZoCmdIF::FlushBK: CmdGeneric c result %s\r\n", err);
    Probe("f", zo::kOptionalReply, "CZoCmdIF::FlushBK: CmdGeneric f\\r result %s\r\n", err);

    const auto reply = Probe("S", kProbeReplySize, "CZoCmdIF::FlushBK: CmdGeneric S\\r result %s\r\n", err);
    if (!reply) return FALSE;
    if (zo::ReadAt<char>(zo::BytesOf(*reply), kLetterAt) != 'S') {
        ZoDebug::ZODOUT0("CZoCmdIF::FlushBK: BrisKel S response not detected %x \r\n", PreambleOf(*reply));
        return Verdict(err, ZOERR_NOT_RECOGNIZED);
    }
    ZoDebug::ZODOUT0("CZoCmdIF::FlushBK: BrisKel detected \r\n");
    return Verdict(err, ZOERR_USE_BRISKEL);
}

/// Asks for a frame, which also ends any continuous output. False only if the tracker says it cannot work.
bool CZoCmdIF::ProbeSingleFrame(CZoError* err) {
    constexpr const char* kFailure = "FlushIFAscii: CmdGeneric p\\r result %s\r\n";
    std::optional<std::string> reply;
    for (int tries = 0; tries < kSingleFrameTries; ++tries) {
        reply = Probe("P", kProbeReplySize, kFailure, err);
        if (reply || m_LastResult != ZOERR_READ_TIMEOUT) break;
    }
    if (!reply) return true;

    const auto status = zo::ReadAt<char>(zo::BytesOf(*reply), offsetof(_BIN_HDR_STRUCT, error)).value_or(0);
    if (!zo::IsTrackerPreamble(PreambleOf(*reply)) || status == zo::kStatusOk || status == 0) return true;
    SetResult(err, ZOERR_DEVICE_REPORTED, ZOCMD_NONE, status);
    ZoDebug::ZODOUT0(kFailure, m_LastResult.Parse());
    return status != ZODEVERR_FIRMWARE_REQUIRED;
}

int CZoCmdIF::FlushIFAscii(CZoError* err) {
    // The carriage returns end whatever the tracker has made of earlier bytes.
    constexpr const char* kFailure = "FlushIFAscii: CmdGeneric \\r result %s\r\n";
    Probe("\rp\r", ZoCommBase::kUntilSilence, kFailure, err);
    if (!ProbeSingleFrame(err)) return FALSE;
    Probe("\r", ZoCommBase::kUntilSilence, kFailure, err);

    if (!CmdSetFormatBinary(TRUE, err)) {
        ZoDebug::ZODOUT5("CZoCmdIF::FlushIFAscii - CmdSetFormatBinary failed: %s\n", m_LastResult.Parse());
        return FALSE;
    }
    if (!CmdReadWhoAmI(err)) {
        ZoDebug::ZODOUT5("CZoCmdIF::FlushIFAscii - CmdReadWhoAmI failed: %s\n", m_LastResult.Parse());
        return FALSE;
    }
    ZoDebug::ZODOUT0("CZoCmdIF::FlushIFAscii: Cnx Validated!!!!!!!!!!!!!!!!\r\n");
    return TRUE;
}
