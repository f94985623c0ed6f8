// One request: sending it, reading and checking the reply, and recording how it went.
#include <algorithm>

#include "zocmdif/cmdif/zocmdif.h"
#include "zocmdif/cmdif/zocmdifpatterns.h"
#include "zocmdif/foundation/zoformat.h"

namespace {

/// The table's -1, for a reply of any length, must become the link's all ones also where a long has 64 bits.
unsigned long ReplySize(int tableSize) { return static_cast<std::uint32_t>(tableSize); }

bool AnswersCommand(unsigned char replyLetter, const char* letters) {
    if (!letters || !letters[0]) return true;
    const char letter = static_cast<char>(replyLetter);
    return letter == letters[0] || letter == letters[1];
}

}  // namespace

void CZoCmdIF::SetResCmd(CZoError* err, int id) {
    const char* const letters = zo::RowOf(m_pszCmdLetters, id);
    m_LastResult.SetCmd(letters);
    CZoError::Cmd(err, letters);
}

void CZoCmdIF::SetResult(CZoError* err, eZoErrCode code, int id, char devError) {
    SetResCmd(err, id);
    m_LastResult.Set(code, devError);
    CZoError::Set(err, code, devError);
}

void CZoCmdIF::SetResTextInfo(CZoError* err, unsigned long length, const unsigned char* text) {
    m_LastResult.SetTextInfo(length, text);
    CZoError::SetTextInfo(err, length, text);
}

void CZoCmdIF::ClearResult(CZoError* err) {
    m_LastResult.Clear(TRUE, TRUE);
    CZoError::Clear(err, TRUE, TRUE);
}

int CZoCmdIF::Fail(CZoError* err, eZoErrCode code, int id) {
    SetResult(err, code, id);
    return FALSE;
}

int CZoCmdIF::FailUnlessSimulated(CZoError* err, eZoErrCode code, eZoCommand id) {
    SetResult(err, code, id);
    return m_bSim != FALSE;
}

int CZoCmdIF::CommSendCmdBuf(CZoError* err) {
    return UseLink(err, [this](ZoCommBase& link, CZoError* result) { return link.Write(m_cmdbuf, result); });
}

int CZoCmdIF::CommSendCmdNoResp(eZoCommand id, CZoError* err) {
    const CZoCriticalSectionLock lock(&m_csCmd);
    SetResCmd(nullptr, id);
    return BuildCmd(id) ? CommSendCmdBuf(err) : Fail(err, ZOERR_BUILD_COMMAND, id);
}

int CZoCmdIF::ReadResponse(unsigned long& size, CZoError* err, int readOption, bool exact) {
    m_strbuf.SetupP();
    const int succeeded = UseLink(err, [&](ZoCommBase& link, CZoError* result) {
        return exact ? link.ReadSyncExact(&m_strbuf, size, result, readOption)
                     : link.ReadSync(&m_strbuf, size, result, readOption);
    });
    m_strbuf.SetupG();
    return succeeded;
}

int CZoCmdIF::CommReadRespSync(unsigned long size, CZoError* err, int readOption) {
    unsigned long received = size;
    const int succeeded = ReadResponse(received, err, readOption, false);
    if (m_bTrace) {
        ZoDebug::ZODOUT0("%x CommReadRespSync: m_strbuf.in_avail %d, dwSizeRead %d of %d Result: %s\n",
                         static_cast<unsigned>(GetCurrentThreadId()), static_cast<int>(m_strbuf.in_avail()),
                         static_cast<unsigned>(received), static_cast<unsigned>(size), CZoError::Parse(err));
    }
    return succeeded;
}

int CZoCmdIF::CommReadRespExact(unsigned long size, CZoError* err, int readOption) {
    m_LastResult.ClearExtra();
    const int succeeded = ReadResponse(size, err, readOption, true);
    if (m_bTrace) {
        ZoDebug::ZODOUT0("ReadRespExact: m_strbuf.in_avail %d, dwSizeRead %d Result: %s\n",
                         static_cast<int>(m_strbuf.in_avail()), static_cast<unsigned>(size),
                         CZoError::Parse(err));
    }
    return succeeded;
}

int CZoCmdIF::Exchange(bool built, eZoCommand id, CZoError* err, bool checkHeader) {
    return built ? ProcessCmd(err, id, checkHeader) : Fail(err, ZOERR_BUILD_COMMAND, id);
}

int CZoCmdIF::ProcessCmd(CZoError* err, eZoCommand id, int checkHeader, int readOption, int sleepMs) {
    const CZoCriticalSectionLock lock(&m_csCmd);
    SetResCmd(err, id);
    return ProcessCmd(err, ReplySize(zo::RowOf(m_pnRspSize, id)), checkHeader, readOption, id, sleepMs);
}

int CZoCmdIF::ProcessCmd(CZoError* err, unsigned long replySize, int checkHeader, int readOption, int id,
                         int sleepMs) {
    const CZoCriticalSectionLock lock(&m_csCmd);
    if (!IsReady()) return Fail(err, ZOERR_NO_CONNECTION);
    if (!zo::Noted(CommSendCmdBuf(err), "SendCmdBuf failed!\n")) return FALSE;
    if (m_bCont) return Fail(err, ZOERR_CONT_MODE);

    if (sleepMs > 0) {
        ZoDebug::ZODOUT0("ProcessCmd sleeping %d\r\n", sleepMs);
        Sleep(sleepMs);
    }
    if (!CommReadRespSync(replySize, err, readOption)) return FALSE;
    if (checkHeader && !ParseRspHeader(err, id)) return m_bSim != FALSE;
    CZoError::Clear(err, FALSE, FALSE);
    return TRUE;
}

int CZoCmdIF::ProcessCmdExact(CZoError* err, eZoCommand id, int checkHeader, int readOption) {
    SetResCmd(err, id);
    return ProcessCmdExact(err, ReplySize(zo::RowOf(m_pnRspSize, id)), checkHeader, readOption);
}

int CZoCmdIF::ProcessCmdExact(CZoError* err, unsigned long replySize, int checkHeader, int readOption) {
    if (!IsReady()) return Fail(err, ZOERR_NO_CONNECTION);
    if (!zo::Noted(CommSendCmdBuf(err), "SendCmdBuf failed!\n")) return FALSE;
    if (!CommReadRespExact(replySize, err, readOption)) return FALSE;
    if (checkHeader && !ParseRspHeader(err, zo::kAnyCommand)) return FALSE;
    CZoError::Clear(err, TRUE, TRUE);
    return TRUE;
}

bool CZoCmdIF::TakeHeader(_BIN_HDR_STRUCT& header) {
    header = {};
    const bool whole = CZoTypeBase::ExtractValue(&header, m_strbuf, sizeof header);
    if (m_bTrace) {
        wchar_t command[zo::kPrintableCommandSize];
        ZoDebug::ZODOUT0("%x ParseRspHeader - CMD %s\tRspHeader:\t",
                         static_cast<unsigned>(GetCurrentThreadId()),
                         CZoError::Cmd2Str(command, std::size(command), m_cmdbuf));
        ZoDebug::ZODOUT0("%#x sta:%#x cmd:%#x err:%#x len:%#x\r\n",
                         static_cast<std::int16_t>(header.preamble), header.station, header.cmd, header.error,
                         header.length);
    }
    return whole;
}

int CZoCmdIF::ExtractHeader() {
    _BIN_HDR_STRUCT header;
    return zo::Unread(m_strbuf).size() >= zo::kHeaderSize && TakeHeader(header);
}

int CZoCmdIF::ParseRspHeader(CZoError* err, int id) {
    _BIN_HDR_STRUCT header;
    return ParseRspHeader(&header, err, static_cast<eZoCommand>(id));
}

int CZoCmdIF::ParseRspHeader(_BIN_HDR_STRUCT* header, CZoError* err, eZoCommand id) {
    if (zo::Unread(m_strbuf).empty()) return TRUE;
    if (!TakeHeader(*header)) return Fail(err, ZOERR_PARSE_RESPONSE);
    if (!zo::IsTrackerPreamble(header->preamble)) return Fail(err, ZOERR_NOT_RECOGNIZED);

    const zo::ByteView payload = zo::Unread(m_strbuf);
    if (header->length > std::ssize(payload)) return Fail(err, ZOERR_FRAME);
    if (!zo::HasDeviceError(*header)) {
        return AnswersCommand(header->cmd, zo::RowOf(m_pszCmdLetters, id)) || Fail(err, ZOERR_FRAME);
    }

    const bool isText = header->error == zo::kStatusText;
    SetResult(err, isText ? ZOERR_DEVICE_TEXT : ZOERR_DEVICE_REPORTED, ZOCMD_NONE,
              static_cast<char>(header->error));
    if (isText) SetResTextInfo(err, payload.size(), payload.data());
    return isText;
}

/// A text message passes the header check, but it is no value. The error objects keep the text.
bool CZoCmdIF::RefuseDeviceText(eZoCommand id, CZoError* err) {
    if (m_LastResult != ZOERR_DEVICE_TEXT || id == ZOCMD_WHO_AM_I || id == ZOCMD_KD_WHO_AM_I) return false;
    const zo::ByteView text = zo::Unread(m_strbuf);
    SetResult(err, ZOERR_PARSE_RESPONSE, id);
    SetResTextInfo(err, text.size(), text.data());
    return true;
}

int CZoCmdIF::TestAsciiResp(eZoCommand id, char*& payload, int station, CZoError* err) {
    // Two digits of station and the letter, the status character, a blank, the payload.
    constexpr std::size_t kStatusAt = 3;
    constexpr std::size_t kPayloadAt = 5;
    constexpr std::size_t kMaxReplySize = 200;
    if (id < 0 || id >= ZOCMD_NONE) return FALSE;

    m_strbuf.SetupG();
    m_asciiReply.assign(m_strbuf.GetGPtr(), std::min(zo::Unread(m_strbuf).size(), kMaxReplySize));
    const std::string start = zo::Format("%02d%c", station, zo::RowOf(m_pcRspLetter, id));
    if (m_asciiReply.size() <= kStatusAt || m_asciiReply.compare(0, kStatusAt, start, 0, kStatusAt) != 0) {
        return FALSE;
    }
    if (m_asciiReply[kStatusAt] != zo::kStatusOk) {
        SetResult(err, ZOERR_DEVICE_REPORTED, ZOCMD_NONE, m_asciiReply[kStatusAt]);
        return FALSE;
    }
    if (m_asciiReply[kStatusAt + 1] != ' ') return FALSE;

    payload = &m_asciiReply[kPayloadAt];
    ClearResult(err);
    return TRUE;
}

int CZoCmdIF::ParseRTError(_BIN_HDR_STRUCT* header, unsigned long* recordSize) {
    if (recordSize) *recordSize = static_cast<std::uint32_t>(header->length + zo::kHeaderSize);
    if (!zo::HasDeviceError(*header)) return FALSE;
    m_LastResult.Set(ZOERR_DEVICE_REPORTED, header->error);
    return TRUE;
}
