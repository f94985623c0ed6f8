// Continuous reading from a byte stream, and finding the records again after damage.

#include <algorithm>
#include <cstddef>

#include "zocmdif/foundation/zodebug.h"
#include "zocmdif/transport/zocmmbase.h"
#include "zocmdif/transport/zoworker.h"

namespace {

constexpr int kSearchTries = 60;
constexpr unsigned long kPreambleSize = sizeof(eZoPreamble);

bool IsHeaderPattern(const unsigned char* bytes) {
    const auto pattern = static_cast<eZoPreamble>(bytes[0] | bytes[1] << 8);
    return zo::IsTrackerPreamble(pattern) || pattern == ZOPREAMBLE_TRUNO;
}

bool IsFrameLetter(unsigned char letter) {
    return zo::IsSingleFrameLetter(letter) || zo::IsContinuousFrameLetter(letter);
}

int StationAt(const CZoCommBufferInfo& slot, unsigned long record) {
    return slot.m_ucData[record + offsetof(_BIN_HDR_STRUCT, station)];
}

void DropFront(CZoCommBufferInfo& slot, unsigned long bytes) {
    std::copy(slot.m_ucData + bytes, slot.m_ucData + slot.m_dwSize, slot.m_ucData);
    slot.m_dwSize -= bytes;
}

}  // namespace

void ZoCommBase::CleanBuffers() {
    for (CZoCommBufferInfo& slot : m_BufInfo) {
        slot.m_bReady = FALSE;
        slot.m_bOverflow = FALSE;
        slot.m_dwSize = 0;
        slot.m_ucCmd = 0;
    }
}

void ZoCommBase::ContLoop() {
    const zo::Worker& self = *zo::Worker::Current();
    CZoError err;
    CleanBuffers();
    int index = 0;
    bool searching = false;
    while (!self.IsStopped()) {
        unsigned char* command = nullptr;
        const bool haveBlock =
            searching ? SrchContFrame(index, command, &err) : ReadContFrame(index, command, &err);
        if (self.IsAborted()) break;
        if (haveBlock) {
            searching = false;
            HandUpBlock(index, &err);
            index = (index + 1) % kRingSize;
            ZoDebug::ZODOUT7("ZoCommBase::ContLoop nBufferIndex incremented to %d\r\n", index);
            continue;
        }
        const eZoErrCode failure = err.Code();
        if (!searching) ReportBlockFailure(index, err);
        if (failure == ZOERR_NOT_RECOGNIZED) searching = true;

        // A broken port fails at once, every time.
        if (failure == ZOERR_READ) self.Pause(kSerialTimeoutMs);
    }
    ZoDebug::ZODOUT0("ZoCommBase::ContLoop out of loop\r\n");
    if (!self.IsAborted()) StopContCmd(&err);
}

void ZoCommBase::HandUpBlock(int index, CZoError* err) {
    CZoCommBufferInfo& slot = m_BufInfo[index];
    const bool continuous = zo::IsContinuousFrameLetter(slot.m_ucCmd);
    zo::Worker::Current()->CallBack(
        [&] { continuous ? PostContFrame(index, 1, err) : PostAsyncFrame(index, err); });
    slot.m_bReady = FALSE;
}

void ZoCommBase::ReportBlockFailure(int index, CZoError& err) {
    if (ZoDebug::IsOn(5)) {
        ZoDebug::ZODOUT5("ZoCommBase::ContLoop - ReadContFrame index %d failed: %s\n", index, err.Parse());
    }
    if (err == ZOERR_READ_TIMEOUT) return;
    ZoDebug::ZODOUT0("ZoCommBase::ContLoop - ReadContFrame failed: %s\n", err.Parse());
    zo::Worker::Current()->CallBack([&] { PostAsyncError(index, &err); });
}

int ZoCommBase::ReadContFrame(int index, unsigned char*& command, CZoError* err) {
    ZoDebug::ZODOUT7("ZoCommBase::ReadContFrame into buffer %d\r\n", index);
    CZoCommBufferInfo& slot = BeginBlock(index, L"ReadContFrame");
    command = &slot.m_ucCmd;
    for (int record = 0; record < std::max(m_nBlockSize, 1); ++record) {
        const unsigned long sizeBefore = slot.m_dwSize;
        const unsigned char commandBefore = slot.m_ucCmd;
        const RecordRead read = AppendRecord(slot, err);

        // A reply to a command is shorter than a block, and ends where a header would come.
        if (read != RecordRead::kWhole) return read == RecordRead::kNoHeader && record > 0;

        // It also ends where the letter changes. Else it would be taken for what follows it, and every later
        // block would hold parts of two frames.
        if (record > 0 && !IsFrameLetter(commandBefore) && slot.m_ucCmd != commandBefore) {
            m_lookAhead.PutBack({slot.m_ucData + sizeBefore, slot.m_ucData + slot.m_dwSize});
            slot.m_dwSize = sizeBefore;
            slot.m_ucCmd = commandBefore;
            break;
        }
        ZoDebug::ZODOUT5("ZoCommBase::ReadContFrame succes index %d  %d\r\n", index, record);
    }
    slot.m_bReady = TRUE;
    return TRUE;
}

int ZoCommBase::SrchContFrame(int index, unsigned char*& command, CZoError* err) {
    ZoDebug::ZODOUT5("ZoCommBase::SrchFrame\n");
    CZoCommBufferInfo& slot = BeginBlock(index, L"SrchFrame");
    command = &slot.m_ucCmd;
    const std::optional<int> found = FindRecord(slot, err);
    if (!found) return FALSE;
    for (int records = *found; records < std::max(m_nBlockSize, 1);) {
        const unsigned long start = slot.m_dwSize;
        if (AppendRecord(slot, err) != RecordRead::kWhole) return FALSE;
        ZoDebug::ZODOUT5("ZoCommBase::ReadContFrame success index %d\r\n", index);
        ++records;

        // Stations come in rising order, so a lower one begins a frame and what lies before it is the end of
        // the damaged one. Kept, that would put every later block out of step with the frames.
        if (StationAt(slot, start) < StationAt(slot, 0)) {
            DropFront(slot, start);
            records = 1;
        }
    }
    slot.m_bReady = TRUE;
    return TRUE;
}

CZoCommBufferInfo& ZoCommBase::BeginBlock(int index, const wchar_t* caller) {
    CZoCommBufferInfo& slot = m_BufInfo[index];
    slot.m_dwSize = 0;
    slot.m_bOverflow = slot.m_bReady;
    if (slot.m_bOverflow) ZoDebug::ZODOUT5("ZoCommBase::%s - OVERFLOW index %d!!!!!!!!!!!\n", caller, index);
    return slot;
}

ZoCommBase::RecordRead ZoCommBase::AppendRecord(CZoCommBufferInfo& slot, CZoError* err) {
    const RecordRead read = ReadRecord(slot.m_ucData, slot.m_dwSize, HeaderSize(), 0, slot.m_ucCmd,
                                       L"ZoCommBase::ReadExactCmd - read: ", err);
    if (read == RecordRead::kBadHeader) {
        ZoDebug::ZODOUT5("ZoCommBase::ReadExactCmd header fail index %d\r\n", slot.m_nIndex);
    }
    if (read == RecordRead::kNoBody) {
        ZoDebug::ZODOUT5("ZoCommBase::ReadExactCmd body fail index %d\r\n", slot.m_nIndex);
    }
    return read;
}

/// Gives the number of records that the search left in the slot, 0 or 1, or nothing when it failed.
std::optional<int> ZoCommBase::FindRecord(CZoCommBufferInfo& slot, CZoError* err) {
    const auto fail = [&slot](const wchar_t* step) {
        ZoDebug::ZODOUT5("ZoCommBase::SrchFrame %s fail index %d\r\n", step, slot.m_nIndex);
        return std::nullopt;
    };
    unsigned char* const bytes = slot.m_ucData;
    unsigned long received = 0;
    for (int tries = 0; tries < kSearchTries; ++tries) {
        if (!ReadExactCmd(bytes, received, 1, TRUE, err)) return fail(L"hdr1");
        if (!zo::BeginsHeaderPattern(bytes[0])) continue;
        if (!ReadExactCmd(bytes + 1, received, 1, TRUE, err)) return fail(L"hdr2");
        if (!IsHeaderPattern(bytes)) continue;

        switch (ReadRecord(bytes, slot.m_dwSize, FrameHeaderSize(), kPreambleSize, slot.m_ucCmd,
                           L"ZoCommBase::SrchFrame  - read: ", err)) {
            case RecordRead::kWhole: return 1;
            case RecordRead::kNoHeader: return fail(L"hdr remainder");
            case RecordRead::kBadHeader: return std::nullopt;
            case RecordRead::kNoBody: return fail(L"body");
        }
    }
    return 0;
}
