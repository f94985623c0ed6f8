#include "zocmdif/devmodel/zotwirlinfo.h"

#include <cstring>

#include "zocmdif/devmodel/zobitfield.h"
#include "zocmdif/devmodel/zosettings.h"
#include "zocmdif/foundation/zoformat.h"
#include "zocmdif/foundation/zotext.h"
#include "zocmdif/platform/win32.h"

namespace {

constexpr zo::BitField kFreqSet{0, 5};
constexpr zo::BitField kSrcType{5, 3};
constexpr zo::BitField kCableLen{0, 8};
constexpr zo::BitField kSensorType{8, 8};
constexpr zo::BitField kExtended{16, 1};

template <class Change>
void ChangeRecords(CZoTwirlInfoArray& records, int selected, const Change& change) {
    for (int index = 0; index < records.Size(); ++index) {
        if (selected == zo::kAllStations || selected == index) change(records[index]);
    }
}

}  // namespace

bool CZoTwirlInfo::operator==(const CZoTwirlInfo& other) const {
    if (m_devInfo != other.m_devInfo || m_charz[zo::kMainCharz] != other.m_charz[zo::kMainCharz] ||
        m_nonConcety != other.m_nonConcety) {
        return false;
    }
    if (IsSource()) {
        return m_fsData == other.m_fsData && m_freqSetMap == other.m_freqSetMap &&
               m_currLev == other.m_currLev;
    }
    return m_tipOffset == other.m_tipOffset && m_cableWord == other.m_cableWord &&
           (!SensExtended() || m_extSensChx == other.m_extSensChx);
}

void CZoTwirlInfo::SetCharz(const CZoMat3x3& charz, int index) {
    if (IsFrequencyIndex(index)) m_charz[index] = charz;
}

void CZoTwirlInfo::SetVIRELMarkerDefault() {
    m_charz[zo::kMainCharz] = CZoMat3x3(105, 0, 0, 0, 82, 0, 0, 0, 68);
}

void CZoTwirlInfo::SetNotes(const wchar_t* notes) {
    if (notes) zo::CopyText(m_notes, notes);
}

unsigned char CZoTwirlInfo::FreqSet() const { return kFreqSet.Get(m_freqSetMap); }

void CZoTwirlInfo::SetFreqSet(const unsigned char& freqSet) {
    m_freqSetMap = kFreqSet.Put(m_freqSetMap, freqSet);
}

eZoSrcType CZoTwirlInfo::SrcType() const { return static_cast<eZoSrcType>(kSrcType.Get(m_freqSetMap)); }

void CZoTwirlInfo::SetSrcType(const unsigned char& type) { m_freqSetMap = kSrcType.Put(m_freqSetMap, type); }

void CZoTwirlInfo::SetSrcType(eZoSrcType type) { m_freqSetMap = kSrcType.Put(m_freqSetMap, type); }

unsigned char CZoTwirlInfo::CableLen() const { return kCableLen.Get(m_cableWord); }

eZoSensType CZoTwirlInfo::SensorType() const {
    return static_cast<eZoSensType>(kSensorType.Get(m_cableWord));
}

void CZoTwirlInfo::SetSensorType(eZoSensType type) { m_cableWord = kSensorType.Put(m_cableWord, type); }

int CZoTwirlInfo::SensExtended() const { return kExtended.Get(m_cableWord); }

void CZoTwirlInfo::SetSensExtended(int extended) { m_cableWord = kExtended.Put(m_cableWord, extended); }

void CZoTwirlInfo::SetCableLen(const unsigned char& length) {
    m_cableWord = kCableLen.Put(m_cableWord, length);
    m_extSensChx.SetExtCableLen(length);
}

void CZoTwirlInfo::SetBK4thCoilCoefs(const CZo3Vector& coefs, int index) {
    if (IsFrequencyIndex(index)) m_coil4[index] = coefs;
}

template <class Value>
bool CZoTwirlInfo::ExtractBKLine(const char* text, std::array<Value, zo::kBKFrequencies>& values) {
    constexpr std::size_t kPrefixLength = 2;
    if (!zo::ScanInt(text, m_bkFreq) || m_bkFreq < 1 || m_bkFreq > zo::kBKFrequencies) return false;
    if (std::strlen(text) < kPrefixLength || !values[m_bkFreq - 1].Extract(text + kPrefixLength)) {
        return false;
    }
    --m_bkFreq;
    return true;
}

int CZoTwirlInfo::ExtractBKCharz(const char* text) { return ExtractBKLine(text, m_charz); }

int CZoTwirlInfo::ExtractTBKCharz(const wchar_t* text) {
    return text && ExtractBKCharz(zo::Format("%ls", text).c_str());
}

int CZoTwirlInfo::ExtractBK4thCC(const char* text) {
    if (!ExtractBKLine(text, m_coil4)) return FALSE;
    m_bk = TRUE;
    return TRUE;
}

int CZoTwirlInfo::ExtractBKDevInfo(CZoStreamBuf& buf) {
    CZoBKDevInfo identity;
    const int whole = identity.Extract(buf);
    m_bk = TRUE;
    SetDevInfo(identity);
    return whole;
}

void CZoTwirlInfo::ToW6S(CW6SrcCal& block) const {
    block.Hdr() = m_devInfo.Word();
    block.SetSerNum(DevSerNo());
    block.SetCharz(m_charz[zo::kMainCharz]);
    block.Freq() = FreqSet();
}

void CZoTwirlInfo::FromW6S(const CW6SrcCal& block) {
    m_devInfo = CZoDevInfo(ZODEV_SOURCE, 0, block.SerNum());
    m_devInfo.SetWord(block.Hdr());
    m_charz[zo::kMainCharz] = block.PCharz();
    SetFreqSet(block.Freq());
}

void CZoTwirlInfoArray::SetTipOffset(const CZoPoint& offset, const int& index) {
    ChangeRecords(*this, index, [&](CZoTwirlInfo& record) { record.SetTipOffset(offset); });
}

void CZoTwirlInfoArray::SetBK(int bk, int index) {
    ChangeRecords(*this, index, [&](CZoTwirlInfo& record) { record.SetBK(bk); });
}

void CZoTwirlInfoArray::SetTN(int tn) {
    for (CZoTwirlInfo& record : *this) record.SetTN(tn);
}

int CZoTwirlInfoArray::Extract(CZoStreamBuf& buf) {
    return zo::TransferEach(*this, &CZoTwirlInfo::Extract, buf);
}

int CZoTwirlInfoArray::Serialize(CZoStreamBuf& buf) const {
    return zo::TransferEach(*this, &CZoTwirlInfo::Serialize, buf);
}
