// How a system frame reads a tracker's records.
#include <algorithm>

#include "zocmdif/devmodel/zodevconfig.h"
#include "zocmdif/devmodel/zoframe.h"
#include "zocmdif/foundation/zodebug.h"
#include "zocmdif/platform/win32.h"

namespace {

bool IsFrameRecord(const _BIN_HDR_STRUCT& header) {
    return header.cmd == zo::kSingleFrame || header.cmd == zo::kContinuousFrame;
}

// Tells whose settings a streamed record's length is checked against.
bool IsMarkerRecord(const _BIN_HDR_STRUCT& header) {
    return header.preamble == ZOPREAMBLE_VIREL || header.preamble == ZOPREAMBLE_VIREL_QV;
}

/// The size that the first record claims, which is never less than a header's.
std::size_t RecordSize(zo::ByteView bytes) {
    const auto header = zo::ReadHeader(bytes);
    // Counting a missing or negative length as 0 keeps the result at a header's size or more, so a
    // loop that steps by it always advances.
    return zo::kHeaderSize + (header ? std::max<int>(header->length, 0) : 0);
}

/// Tells the debugger why, and is false.
template <class... Args>
bool Fail(zo::DebugFormat<Args...> format, Args... args) {
    ZoDebug::ZODOUT5(format, args...);
    return false;
}

bool HasBytes(CZoStreamBuf& buf) {
    return buf.in_avail() > 0 || Fail("CZoSysFrame::Extract - strbuf empty!\n");
}

// The header is filled before it is judged, so the caller can still report one that was refused.
// Empty records must pass these tests too.
bool ReadFrameHeader(CZoStreamBuf& buf, _BIN_HDR_STRUCT& header) {
    if (!CZoTypeBase::ExtractValue(&header, buf, sizeof header)) {
        return Fail("CZoSysFrame::Extract - cHdr not extracted\n");
    }
    if (!zo::IsTrackerPreamble(header.preamble)) {
        return Fail("CZoSysFrame::Extract - invalid header preamble\n");
    }
    if (!IsFrameRecord(header)) return Fail("CZoSysFrame::Extract - invalid header cmd\n");
    return true;
}

bool HasLengthOf(const CZoSensorCfg& station, const _BIN_HDR_STRUCT& header) {
    // The payload reader of a stream is not told the length, so surplus bytes would be taken for
    // the next header. Hence the exact match.
    const auto expected = static_cast<int>(CZoSensorFrame::FrameSize(station));
    return header.length == expected ||
           Fail("CZoSysFrame::Extract - unexpected sensor %d frame len %d, expected len %d", header.station,
                header.length, expected);
}

void ReportHeader(const _BIN_HDR_STRUCT& header) {
    ZoDebug::ZODOUT5("CZoSysFrame::Extract Error Header:\t%#x sta:%#x cmd:%#x err:%#x len:%#x\r\n",
                     header.preamble, header.station, header.cmd, header.error, header.length);
}

}  // namespace

int CZoSysFrame::Extract(unsigned char* bytes, unsigned long count, CZoDevConfig& config,
                         unsigned long hostFC) {
    Clean();
    zo::ByteView rest(bytes, bytes ? count : 0);
    if (!rest.empty()) m_state.hostFC = hostFC;
    // `ReadRecord` has already checked that the record fits, so `subspan` stays within the bytes.
    // With 50 bytes and records of 20 and 30, headers included, the rest goes 50, 30, 0. A failure
    // returns with `valid` still 0 from `Clean`.
    for (; !rest.empty(); rest = rest.subspan(RecordSize(rest))) {
        if (!ReadRecord(rest, config, hostFC)) return FALSE;
    }
    return m_state.valid = TRUE;
}

int CZoSysFrame::ExtractOne(unsigned char* bytes, unsigned long count, int& consumed, CZoDevConfig& config,
                            unsigned long hostFC) {
    Clean();
    consumed = 0;
    if (!bytes || count == 0) return m_state.valid = TRUE;

    m_state.hostFC = hostFC;
    // Set before the record is read, so it holds even when that fails.
    consumed = static_cast<int>(RecordSize({bytes, count}));
    return m_state.valid = ReadRecord({bytes, count}, config, hostFC);
}

int CZoSysFrame::Extract(CZoStreamBuf& buf, CZoDevConfig& config, unsigned long hostFC) {
    Clean();
    m_state.hostFC = hostFC;
    const int active = config.ActiveStaCount();
    // Lives outside the loop so that the report below shows the header of the record that failed.
    _BIN_HDR_STRUCT header{};
    bool sound = true;
    for (bool more = HasBytes(buf); more;) {
        sound = ReadRecord(buf, header, config, hostFC);
        // With 2 active stations, the records 1, empty, 2, 1 are read up to the 2 and the last one
        // stays in the stream, since an empty record does not raise `StaCount`. With none active,
        // reading goes on until the stream has no more.
        more = sound && buf.in_avail() > 0 && (active == 0 || StaCount() < active);
    }

    ZoDebug::ZODOUT7("CZoSysFrame::Extract %d sensors\r\n", StaCount());
    if (!sound) ReportHeader(header);
    return m_state.valid = sound;
}

int CZoSysFrame::ExtractOne(CZoStreamBuf& buf, int& station, CZoDevConfig& config, unsigned long hostFC) {
    Clean();
    if (!HasBytes(buf)) return m_state.valid = TRUE;

    _BIN_HDR_STRUCT header{};
    if (!ReadRecord(buf, header, config, hostFC)) {
        ReportHeader(header);
        return FALSE;
    }
    station = header.station;
    // An empty record leaves the frame's host count at the 0 that `Clean` gave it.
    if (!zo::IsEmptyRecord(header)) m_state.hostFC = hostFC;
    return m_state.valid = TRUE;
}

/// Null unless both this frame and the configuration have a station at the index.
const CZoOutputList* CZoSysFrame::FindList(CZoDevConfig& config, int index) const {
    // A tracker of the VIREL type has its stations looked up among the markers, others among the
    // sensors. Station 0 arrives as index -1 and gives null.
    const CZoSensorCfg* const station = FindStation(config, index, config.VIRELType());
    return station && HasIndex(index) ? &station->OutputList() : nullptr;
}

bool CZoSysFrame::ReadRecord(zo::ByteView bytes, CZoDevConfig& config, unsigned long hostFC) {
    const auto header = zo::ReadHeader(bytes);
    // `RecordSize` treats a negative length as 0, so that case needs its own test here. A record
    // cut short is refused before its payload is touched.
    if (!header || header->length < 0 || RecordSize(bytes) > bytes.size()) return false;
    if (zo::IsEmptyRecord(*header)) return true;

    const int index = header->station - 1;
    const CZoOutputList* const list = FindList(config, index);
    if (!list) return false;
    // Comes after the lookup, so even a record that is passed over must name a known station.
    if (!IsFrameRecord(*header)) return true;

    CZoSensorFrame& station = *m_stations[index];
    // Any other code clears the flag, so a repeated station keeps nothing from its earlier record.
    station.m_rangeErr = header->error == zo::kStatusOutOfMap;
    return FinishStation(station.Extract(bytes.data() + zo::kHeaderSize, header->length, list), *header,
                         hostFC);
}

bool CZoSysFrame::ReadRecord(CZoStreamBuf& buf, _BIN_HDR_STRUCT& header, CZoDevConfig& config,
                             unsigned long hostFC) {
    if (!ReadFrameHeader(buf, header)) return false;
    if (zo::IsEmptyRecord(header)) return true;

    const int index = header.station - 1;
    const CZoOutputList* const list = FindList(config, index);
    // The list follows the configured type but the length follows the record's own preamble, so
    // the two lookups may reach different settings, and both must succeed.
    const CZoSensorCfg* const sender = FindStation(config, index, IsMarkerRecord(header));
    if (!list || !sender || !HasLengthOf(*sender, header)) return false;
    return FinishStation(m_stations[index]->Extract(buf, list), header, hostFC);
}

// Both readers end here. A station is counted only after its whole payload is read, so a failed
// one stays out of the count and the map. The index needs no test, as `FindList` has made it.
// Station 3 has index 2 and adds 4 to the map.
bool CZoSysFrame::FinishStation(bool payloadRead, const _BIN_HDR_STRUCT& header, unsigned long hostFC) {
    if (!payloadRead) return Fail("CZoSysFrame::Extract - sensor %d extract failed\n", header.station);

    const int index = header.station - 1;
    m_stations[index]->SetStatus(header.error);
    m_stations[index]->SetHostFC(hostFC);
    CountStation(index);
    return true;
}
