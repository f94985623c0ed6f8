// Reading by amount: until a count or silence, or exactly so many bytes.

#include <algorithm>
#include <cstdint>

#include "zocmdif/foundation/zodebug.h"
#include "zocmdif/foundation/zoformat.h"
#include "zocmdif/foundation/zoguard.h"
#include "zocmdif/transport/zocmmbase.h"
#include "zocmdif/transport/zocmmreport.h"

namespace {

constexpr unsigned long kDefaultReadSize = 200;
constexpr unsigned long kLongestRecord = zo::kHeaderSize + INT16_MAX;
constexpr int kDrainAttempts = 20;

// A tracker that ignores the stop command never falls silent, and the stop must not fail for that.
constexpr std::chrono::seconds kDrainLimit{4};

unsigned long QueuedBytes(HANDLE port) {
    DWORD errors = 0;
    COMSTAT status = {};
    return ClearCommError(port, &errors, &status) ? status.cbInQue : 0;
}

}  // namespace

int ZoCommBase::ReadPieces(CZoStreamBuf* reply, unsigned long& count, CZoError* err, unsigned long timeoutMs,
                           ReadPiece readPiece) {
    const bool needsBytes = count != 0;
    const unsigned long wanted = std::min(needsBytes ? count : kDefaultReadSize, kLongestRecord + 1);
    std::ranges::fill(m_ucRspBuf, kUnreadByte);
    count = 0;
    Transfer piece;
    do {
        m_ucRspBuf[piece.count] = 0;
        piece = readPiece(*this, timeoutMs, err, count == 0);
        if (reply) reply->sputn(reinterpret_cast<char*>(m_ucRspBuf), piece.count);
        count += piece.count;
        if (piece.error) return zo::Refuse(err, ZOERR_READ, piece.error);
    } while (piece.count != 0 && count < wanted && Clock::now() < m_readDeadline);
    return count != 0 || !needsBytes || zo::Refuse(err, ZOERR_READ_TIMEOUT);
}

int ZoCommBase::ReadCmd(CZoStreamBuf* reply, unsigned long& count, CZoError* err, unsigned long) {
    if (!ReadPieces(reply, count, err, kSerialTimeoutMs, ReadStreamPiece)) return FALSE;
    if (m_bLog) CZoError::SetExtra(err, L"\r\n");
    return TRUE;
}

ZoCommBase::Transfer ZoCommBase::ReadStreamPiece(ZoCommBase& link, unsigned long, CZoError* err, bool first) {
    const std::span<unsigned char> buf(link.m_ucRspBuf, CZoCommBufferInfo::kCapacity);
    Transfer piece;
    piece.count = link.m_lookAhead.Take(buf);
    if (piece.count == 0) piece = link.ReadStream(buf);

    const wchar_t* const label = L"ZoCommBase::ReadCmd - read: ";
    if (piece.count != 0 && link.Dumps()) {
        link.Dump(label, first ? label : nullptr, buf.first(piece.count), err, L"");
    }
    return piece;
}

/// A port whose adapter is gone may end every read at once and without error. Silence still takes its time.
ZoCommBase::Transfer ZoCommBase::ReadStream(std::span<unsigned char> buf) {
    using std::chrono::milliseconds;
    const auto silentAt = Clock::now() + milliseconds(kSerialTimeoutMs);
    const Transfer piece = ReadOnce(buf, kSerialTimeoutMs);
    if (piece.count != 0 || piece.error) return piece;
    const auto left = std::chrono::floor<milliseconds>(silentAt - Clock::now()).count();
    if (left > 0) Sleep(left);
    return piece;
}

int ZoCommBase::ReadExactCmd(unsigned char* buf, unsigned long& received, unsigned long wanted,
                             int stopOnEmpty, CZoError* err) {
    received = m_lookAhead.Take({buf, wanted});
    bool ok = true;
    while (ok && received < wanted) {
        ok = FillLookAhead(wanted - received, err);
        if (ok && stopOnEmpty && m_lookAhead.IsEmpty()) ok = zo::Refuse(err, ZOERR_READ_TIMEOUT);
        received += m_lookAhead.Take({buf + received, wanted - received});
    }
    if (received != 0 && Dumps()) {
        wchar_t label[64];
        zo::FormatTo(label, L"%x ZoCommBase::ReadExactCmd  - read ",
                     static_cast<unsigned>(GetCurrentThreadId()));
        Dump(label, label, {buf, received}, err);
    }
    return ok;
}

bool ZoCommBase::FillLookAhead(unsigned long missing, CZoError* err) {
    const std::span<unsigned char> room = m_lookAhead.Room();
    if (Device() == INVALID_HANDLE_VALUE) {
        CZoStreamBuf stream(room.data(), room.size(), ZOSTREAM_WRITE);
        CZoError outcome;
        const bool ok =
            ReadCmd(&stream, missing, &outcome, kSerialTimeoutMs) || outcome == ZOERR_READ_TIMEOUT;
        stream.SetupG();
        m_lookAhead.Filled(stream.in_avail());
        return ok || zo::Refuse(err, outcome.Code(), outcome.SysErr());
    }

    // A whole frame in one read, where it has arrived. Some drivers hold a read back until it is full, so ask
    // for no more than is needed or known to be there.
    const std::size_t size = std::min<std::size_t>(std::max(missing, QueuedBytes(Device())), room.size());
    const Transfer piece = ReadStream(room.first(size));
    m_lookAhead.Filled(piece.count);
    if (!piece.error) return true;

    DWORD lines = 0;
    if (ZoDebug::IsOn(5) && GetCommModemStatus(Device(), &lines)) {
        ZoDebug::ZODOUT5("ZoCommBase::ReadExactCmd - modem status %#x\n", static_cast<unsigned>(lines));
    }
    return zo::Refuse(err, ZOERR_READ, piece.error);
}

int ZoCommBase::ReadPnoCmd(unsigned char*, unsigned long&, CZoError* err) {
    return zo::Refuse(err, ZOERR_UNSUPPORTED);
}

int ZoCommBase::WriteStopAndDrain(const wchar_t* link, CZoError* err) {
    if (!m_pStopCmd) return FALSE;
    CZoError outcome;
    const zo::AtExit report([&] { CZoError::Set(err, outcome); });
    if (!WriteCmd(m_pStopCmd, m_dwStopCmdLen, &outcome)) {
        ZoDebug::ZODOUT5("%s::StopContCmd - WriteCmd failed\n", link);
        m_stopFailure = outcome;
        return FALSE;
    }

    m_lookAhead.Discard();
    m_readDeadline = Clock::now() + kDrainLimit;
    const zo::AtExit unlimit([this] { m_readDeadline = Clock::time_point::max(); });
    for (int attempt = 1; attempt <= kDrainAttempts && Clock::now() < m_readDeadline; ++attempt) {
        ZoDebug::ZODOUT1("%s::StopContCmd - emptying buffer, attempt %d\n", link, attempt);
        unsigned long count = kUntilSilence;
        if (!ReadCmd(nullptr, count, &outcome, kSerialTimeoutMs)) {
            if (m_bTrace) ZoDebug::ZODOUT5("%s::StopContCmd - ReadCmd err %s\r\n", link, outcome.Parse());
            break;
        }
        const unsigned char letter = m_ucRspBuf[offsetof(_BIN_HDR_STRUCT, cmd)];
        ZoDebug::ZODOUT7("%s::StopContCmd - pHdr->cmd = %c\r\n", link, letter);
        if (letter == zo::kSingleFrame) break;
    }
    ZoDebug::ZODOUT7("%s::StopContCmd - BUFFER EMPTY\n", link);
    return TRUE;
}
