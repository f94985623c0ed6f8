// The configuration dump: a tracker's whole configuration in one reply. A KELMARDON's is in zokdconfig.cpp.
#include <span>

#include "zocmdif/devmodel/zodevconfig.h"
#include "zocmdif/foundation/zotypebase.h"

namespace {

// A count of 0 still passes `IsWordCount`, so one sequence of reads serves both VIREL variants.
int DumpedCloseRangeWords(eZoTrackerType type) { return type == ZOTRK_VIREL2 ? 2 : 0; }

// `first` on a span has undefined behavior for a count beyond its size, and a negative count would
// become a huge unsigned one, so both are refused beforehand.
bool IsWordCount(int count) { return count >= 0 && count <= zo::kMaxReceptors; }

}  // namespace

// Types without a case of their own, a CORVANE among them, use the sensor layout. `Serialize` must
// choose by the same cases, or a written dump could not be read back.
int CZoDevConfig::Extract(CZoStreamBuf& buf) {
    switch (TrackerType()) {
        case ZOTRK_KELMARDON: return ExtractKD(buf);
        case ZOTRK_BRISKEL:
        case ZOTRK_BRISKEL3: return ExtractBK(buf);
        case ZOTRK_VIREL:
        case ZOTRK_VIREL2: return ExtractMarkerDump(buf);
        default: return ExtractSensorDump(buf);
    }
}

int CZoDevConfig::Serialize(CZoStreamBuf& buf) const {
    switch (TrackerType()) {
        case ZOTRK_KELMARDON: return SerializeKD(buf);
        case ZOTRK_BRISKEL:
        case ZOTRK_BRISKEL3: return SerializeBK(buf);
        case ZOTRK_VIREL:
        case ZOTRK_VIREL2: return SerializeMarkerDump(buf);
        default: return SerializeSensorDump(buf);
    }
}

// The order of the operands is the order of the fields in the dump, and `&&` stops at the first
// that fails. The board data of the sensors comes as one block, followed by their output lists as
// another.
bool CZoDevConfig::ExtractSensorDump(CZoStreamBuf& buf) {
    return ExtractDumpHead(buf) && m_sourceRotation.Extract(buf) && ExtractFrameRate(buf) &&
           m_sensors.ExtractBoardOpData(buf) && m_sensors.ExtractOutputListData(buf);
}

bool CZoDevConfig::SerializeSensorDump(CZoStreamBuf& buf) const {
    return SerializeDumpHead(buf) && zo::SerializeAll(buf, m_sourceRotation, FrameRate()) &&
           m_sensors.SerializeBoardOpData(buf) && m_sensors.SerializeOutputListData(buf);
}

// Has no source rotation. The alignment switch and criteria follow the frame rate, and the
// close-range words stand between the markers' two blocks, so moving a step would shift what is
// read after it.
bool CZoDevConfig::ExtractMarkerDump(CZoStreamBuf& buf) {
    return ExtractDumpHead(buf) && ExtractFrameRate(buf) &&
           zo::ExtractAll(buf, m_vrAlEnabled, m_vrAlCriteria) && m_markers.ExtractBoardOpData(buf) &&
           ExtractVRRcpCloseRange(buf, DumpedCloseRangeWords(TrackerType())) &&
           m_markers.ExtractOutputListData(buf);
}

bool CZoDevConfig::SerializeMarkerDump(CZoStreamBuf& buf) const {
    return SerializeDumpHead(buf) && zo::SerializeAll(buf, FrameRate(), m_vrAlEnabled, m_vrAlCriteria) &&
           m_markers.SerializeBoardOpData(buf) &&
           SerializeVRRcpCloseRange(buf, DumpedCloseRangeWords(TrackerType())) &&
           m_markers.SerializeOutputListData(buf);
}

// Goes from the head straight to the frame rate, so `m_sourceRotation` keeps its old value. The
// sensors' board data also has its own layout here.
int CZoDevConfig::ExtractBK(CZoStreamBuf& buf) {
    return ExtractDumpHead(buf) && ExtractFrameRate(buf) && m_sensors.ExtractBoardOpDataBK(buf) &&
           m_sensors.ExtractOutputListData(buf);
}

int CZoDevConfig::SerializeBK(CZoStreamBuf& buf) const {
    return SerializeDumpHead(buf) && zo::SerializeAll(buf, FrameRate()) &&
           m_sensors.SerializeBoardOpDataBK(buf) && m_sensors.SerializeOutputListData(buf);
}

// Words from `count` onward keep their values. The count is checked first because `&&` then skips
// building the span.
int CZoDevConfig::ExtractVRRcpCloseRange(CZoStreamBuf& buf, int count) {
    return IsWordCount(count) && zo::ExtractAll(buf, std::span(m_closeRange).first(count));
}

int CZoDevConfig::SerializeVRRcpCloseRange(CZoStreamBuf& buf, int count) const {
    return IsWordCount(count) && zo::SerializeAll(buf, std::span(m_closeRange).first(count));
}

// The start that the sensor, marker and BRISKEL layouts share. A field added here must be added to
// `SerializeDumpHead` at the same place.
bool CZoDevConfig::ExtractDumpHead(CZoStreamBuf& buf) {
    return zo::ExtractLabel(m_label, buf) && zo::ExtractAll(buf, m_serial, m_flags, m_attFilter, m_posFilter);
}

bool CZoDevConfig::SerializeDumpHead(CZoStreamBuf& buf) const {
    return zo::SerializeAll(buf, m_label, m_serial, m_flags, m_attFilter, m_posFilter);
}

bool CZoDevConfig::ExtractFrameRate(CZoStreamBuf& buf) {
    // The rate lives inside `m_flags` behind a setter, so it is read into a local first. When the
    // read fails, the stored rate stays as it was.
    eZoFrameRate rate = FrameRate();
    if (!zo::ExtractAll(buf, rate)) return false;
    SetFrameRate(rate);
    return true;
}
