// Cutting a byte stream into records.

#include "zocmdif/foundation/zodebug.h"
#include "zocmdif/transport/zocmmbase.h"
#include "zocmdif/transport/zocmmreport.h"

namespace {

constexpr unsigned long kCapacity = CZoCommBufferInfo::kCapacity;
constexpr int kMaxBodySize = kCapacity - zo::kHeaderSize;

eZoErrCode FaultOf(const _BIN_HDR_STRUCT& header) {
    if (!zo::IsTrackerPreamble(header.preamble)) return ZOERR_NOT_RECOGNIZED;
    return header.length < 0 || header.length > kMaxBodySize ? ZOERR_FRAME : ZOERR_NONE;
}

}  // namespace

int ZoCommBase::ParseBinaryHeader(unsigned char* header, unsigned long* available, unsigned long& bodySize,
                                  unsigned char& command, CZoError* err, int) {
    const auto fields = zo::ReadHeader({header, *available});
    if (!fields) return zo::Refuse(err, ZOERR_PARSE_RESPONSE);
    if (const eZoErrCode fault = FaultOf(*fields)) {
        ZoDebug::ZODOUT5("ZoCommBase::ParseBinaryHeader - RspHeader:\t");
        ZoDebug::ZODOUT5("%#x sta:%#x cmd:%#x err:%#x len:%#x\r\n", static_cast<unsigned>(fields->preamble),
                         fields->station, fields->cmd, fields->error, fields->length);
        return zo::Refuse(err, fault);
    }
    bodySize = fields->length;
    command = fields->cmd;
    return TRUE;
}

/// The record goes behind the `size` bytes in the buffer, where `known` bytes of its header already lie.
ZoCommBase::RecordRead ZoCommBase::ReadRecord(unsigned char* buf, unsigned long& size,
                                              unsigned long headerSize, unsigned long known,
                                              unsigned char& command, const wchar_t* label, CZoError* err) {
    const auto fits = [&](unsigned long bytes) {
        return size + bytes <= kCapacity || zo::Refuse(err, ZOERR_FRAME);
    };
    unsigned char* const header = buf + size;
    unsigned long received = 0;
    if (!fits(headerSize)) return RecordRead::kBadHeader;
    if (!ReadExactCmd(header + known, received, headerSize - known, TRUE, err)) return RecordRead::kNoHeader;

    unsigned long bodySize = 0;
    if (!ParseBinaryHeader(header, &headerSize, bodySize, command, err, FALSE) ||
        !fits(headerSize + bodySize)) {
        ZoDebug::ZODOUTHEXBUF(label, header, headerSize);
        zo::LogHeaderFailure(L"Serial", {header, headerSize}, err);
        return RecordRead::kBadHeader;
    }
    if (!ReadExactCmd(header + headerSize, received, bodySize, TRUE, err)) return RecordRead::kNoBody;
    size += headerSize + bodySize;
    return RecordRead::kWhole;
}

int ZoCommBase::ReadFrame(unsigned char* buf, unsigned long* size, unsigned char& command, CZoError* err,
                          int records) {
    unsigned long filled = 0;
    for (int i = 0; i < records; ++i) {
        const RecordRead read =
            ReadRecord(buf, filled, HeaderSize(), 0, command, L"ZoCommBase::ReadFrame - read: ", err);
        if (read == RecordRead::kBadHeader) {
            ZoDebug::ZODOUT5("ZoCommBase::ReadFrame header fail index %d\r\n", i);
        }
        if (read == RecordRead::kNoBody) ZoDebug::ZODOUT5("ZoCommBase::ReadFrame body fail index %d\r\n", i);
        if (read != RecordRead::kWhole) return FALSE;
        *size = filled;
    }
    return TRUE;
}

int ZoCommBase::ReadFrame(int index, CZoError* err, int records) {
    CZoCommBufferInfo& slot = m_BufInfo[index];
    return ReadFrame(slot.m_ucData, &slot.m_dwSize, slot.m_ucCmd, err, records);
}
