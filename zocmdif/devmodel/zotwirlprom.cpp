// The images in which devices keep their characterization.
#include <array>
#include <cstdint>

#include "zocmdif/devmodel/zotwirlinfo.h"
#include "zocmdif/foundation/crc16.h"
#include "zocmdif/platform/win32.h"

namespace {

// The reserved space brings both images to 128 bytes.
using SourceReserve = std::array<std::uint8_t, 6>;
using SensorReserve = std::array<std::uint8_t, 16>;

constexpr std::uint32_t kMarkerBlockTag = ZO_VIREL_MARKER_TAG;

template <class Field>
bool Skip(CZoStreamBuf& buf) {
    return zo::ExtractAll(buf, Field{});
}

}  // namespace

int CZoTwirlInfo::SerializeForPROM(CZoStreamBuf& buf) const {
    if (!zo::SerializeAll(buf, m_devInfo, m_charz[zo::kMainCharz], m_nonConcety)) return FALSE;
    if (IsSource()) {
        return zo::SerializeAll(buf, m_fsData, m_freqSetMap, m_currLev, SourceReserve{}) &&
               Serialize32bitCRC(buf);
    }
    return zo::SerializeAll(buf, m_tipOffset, m_cableWord, SensorReserve{}) && Serialize32bitCRC(buf) &&
           (!SensExtended() || (SerializeExtSensor(buf) && Serialize32bitCRC(buf)));
}

int CZoTwirlInfo::ExtractByType(CZoStreamBuf& buf) {
    if (!zo::ExtractAll(buf, m_devInfo, m_charz[zo::kMainCharz], m_nonConcety)) return FALSE;
    if (IsSource()) {
        return zo::ExtractAll(buf, m_fsData, m_freqSetMap, m_currLev, SourceReserve{}) &&
               Extract32bitCRC(buf);
    }
    return zo::ExtractAll(buf, m_tipOffset, m_cableWord, SensorReserve{}) && Extract32bitCRC(buf) &&
           (!SensExtended() || (ExtractExtSensor(buf, false) && Extract32bitCRC(buf)));
}

int CZoTwirlInfo::SerializeBKForPROM(CZoStreamBuf& buf, int index) const {
    return IsFrequencyIndex(index) &&
           zo::SerializeAll(buf, CZoBKDevInfo(m_devInfo), m_charz[index], m_nonConcety) &&
           (IsSource() ? zo::SerializeAll(buf, m_fsData)
                       : zo::SerializeAll(buf, m_coil4[index], m_tipOffset)) &&
           Serialize16bitCRC(buf);
}

int CZoTwirlInfo::ExtractBKByType(CZoStreamBuf& buf, int index) {
    CZoBKDevInfo identity;
    if (!IsFrequencyIndex(index) || !identity.ExtractBKProm(buf)) return FALSE;
    if (!zo::ExtractAll(buf, m_charz[index], m_nonConcety)) return FALSE;
    m_bk = TRUE;
    SetDevInfo(identity);

    if (!ExtractFSData(buf) || !Extract16bitCRC(buf)) return FALSE;
    m_coil4[index] = m_fsData.First();
    m_tipOffset = m_fsData.Second();
    return TRUE;
}

int CZoTwirlInfo::SerializeForVIRELMrk(CZoStreamBuf& buf) const {
    return zo::SerializeAll(buf, kMarkerBlockTag) && SerializeFreqSetMap(buf) &&
           m_devInfo.SerializeSerNo(buf) && SerializeCharz(buf, zo::kMainCharz);
}

int CZoTwirlInfo::SerializeReserve(int bytes, CZoStreamBuf& buf) const {
    for (int i = 0; i < bytes; ++i) {
        if (!zo::SerializeAll(buf, std::uint8_t{0})) return FALSE;
    }
    return TRUE;
}

int CZoTwirlInfo::ExtractReserve(int words, CZoStreamBuf& buf) {
    for (int i = 0; i < words; ++i) {
        if (!Skip<std::uint32_t>(buf)) return FALSE;
    }
    return TRUE;
}

int CZoTwirlInfo::Serialize32bitCRC(CZoStreamBuf& buf) const {
    return zo::SerializeAll(buf, CZoCRC16(buf).CurrentCRC32());
}

int CZoTwirlInfo::Extract32bitCRC(CZoStreamBuf& buf) { return Skip<std::uint32_t>(buf); }

int CZoTwirlInfo::Serialize16bitCRC(CZoStreamBuf& buf) const {
    return zo::SerializeAll(buf, CZoCRC16(buf).CurrentCRC());
}

int CZoTwirlInfo::Extract16bitCRC(CZoStreamBuf& buf) { return Skip<std::uint16_t>(buf); }
