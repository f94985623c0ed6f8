// The stored form of a characterization. Each revision adds fields to the end of the one before it.
#include <cstdint>

#include "zocmdif/devmodel/zotwirlinfo.h"
#include "zocmdif/foundation/zoformat.h"
#include "zocmdif/foundation/zotext.h"
#include "zocmdif/platform/win32.h"

namespace {

constexpr std::int32_t kUnnumberedRevision = 1;
constexpr std::int32_t kFirstRevisionWithSrcType = 5;
constexpr std::int32_t kNewestRevision = 8;

}  // namespace

int CZoTwirlInfo::Extract(CZoStreamBuf& buf) {
    m_structRev = 0;
    m_timeIs32Bits = true;

    std::uint32_t frequencyWord = 0;
    if (!zo::ExtractAll(buf, m_devInfo, m_charz[zo::kMainCharz], m_nonConcety, m_fsData, frequencyWord)) {
        return FALSE;
    }

    // Only the revision, which comes later, tells whether the upper bits of this byte mean anything.
    const auto freqSetMap = static_cast<std::uint8_t>(frequencyWord);
    SetFreqSet(freqSetMap);
    if (!ExtractTipOffset(buf)) return FALSE;

    if (buf.in_avail() <= 0) {
        m_structRev = kUnnumberedRevision;
        return TRUE;
    }
    if (!ExtractStructRev(buf)) return FALSE;
    if (m_structRev >= kFirstRevisionWithSrcType) m_freqSetMap = freqSetMap;
    return ExtractRevision(buf);
}

bool CZoTwirlInfo::ExtractRevision(CZoStreamBuf& buf) {
    switch (m_structRev) {
        case 1: return true;
        case 2: return ExtractRev2(buf);
        case 3: return ExtractRev3(buf);
        case 4: return ExtractRev4(buf);
        case 5: return ExtractRev5(buf);
        case 6: return ExtractRev6(buf);
        case 7: return ExtractRev7(buf);
        case 8: return ExtractRev8(buf);
        default: return false;
    }
}

int CZoTwirlInfo::ExtractRev8(CZoStreamBuf& buf) {
    m_timeIs32Bits = false;
    return ExtractRev7(buf);
}

int CZoTwirlInfo::Serialize(CZoStreamBuf& buf) const {
    return zo::SerializeAll(buf, m_devInfo, m_charz[zo::kMainCharz], m_nonConcety, m_fsData) &&
           SerializeFreqSetMap(buf) && SerializeTipOffset(buf) && SerializeStructRev(buf) &&
           SerializeCableLenMap(buf) && SerializeCurrLev(buf) && SerializeTwirlTime(buf) &&
           SerializeNotes(buf) && SerializeBKData(buf) && SerializeExtSensor(buf);
}

int CZoTwirlInfo::SerializeStructRev(CZoStreamBuf& buf) const {
    return zo::SerializeAll(buf, kNewestRevision);
}

int CZoTwirlInfo::ExtractCharz(CZoStreamBuf& buf, int index) {
    return IsFrequencyIndex(index) && m_charz[index].Extract(buf);
}

int CZoTwirlInfo::SerializeCharz(CZoStreamBuf& buf, int index) const {
    return IsFrequencyIndex(index) && m_charz[index].Serialize(buf);
}

int CZoTwirlInfo::ExtractFreqSetMap(CZoStreamBuf& buf) {
    std::uint32_t word = 0;
    if (!zo::ExtractAll(buf, word)) return FALSE;
    m_freqSetMap = static_cast<std::uint8_t>(word);
    return TRUE;
}

int CZoTwirlInfo::SerializeFreqSetMap(CZoStreamBuf& buf) const {
    return zo::SerializeAll(buf, std::uint32_t{m_freqSetMap});
}

int CZoTwirlInfo::ExtractTwirlTime(CZoStreamBuf& buf) {
    if (!m_timeIs32Bits) return zo::ExtractAll(buf, m_time);
    std::int32_t time = 0;
    if (!zo::ExtractAll(buf, time)) return FALSE;
    m_time = time;
    return TRUE;
}

int CZoTwirlInfo::ExtractNotes(CZoStreamBuf& buf) {
    char notes[kNotesSize + 1]{};
    buf.sgetn(notes, kNotesSize);
    zo::CopyText(m_notes, zo::Format(L"%hs", notes));
    return TRUE;
}

int CZoTwirlInfo::SerializeNotes(CZoStreamBuf& buf) const {
    char notes[kNotesSize]{};
    zo::FormatTo(notes, "%ls", m_notes);
    return zo::SerializeAll(buf, notes);
}

/// The main matrix is not among these, since every record has it.
int CZoTwirlInfo::ExtractBKData(CZoStreamBuf& buf) {
    return zo::ExtractAll(buf, m_bk) &&
           (!m_bk || zo::ExtractAll(buf, m_coil4, m_charz[0], m_charz[1], m_charz[3]));
}

int CZoTwirlInfo::SerializeBKData(CZoStreamBuf& buf) const {
    return zo::SerializeAll(buf, m_bk) &&
           (!m_bk || zo::SerializeAll(buf, m_coil4, m_charz[0], m_charz[1], m_charz[3]));
}

int CZoTwirlInfo::ExtractBK4thCC(CZoStreamBuf& buf, int index) {
    return IsFrequencyIndex(index) && m_coil4[index].Extract(buf);
}

int CZoTwirlInfo::SerializeBK4thCC(CZoStreamBuf& buf, int index) const {
    return IsFrequencyIndex(index) && m_coil4[index].Serialize(buf);
}

int CZoTwirlInfo::ExtractExtSensor(CZoStreamBuf& buf, int lengthAsFloat) {
    return zo::ExtractAll(buf, m_promTrkType, m_calModel) && ExtractExtSensChx(buf, lengthAsFloat);
}

int CZoTwirlInfo::SerializeExtSensor(CZoStreamBuf& buf) const {
    return zo::SerializeAll(buf, m_promTrkType, m_calModel, m_extSensChx);
}
