#include "zocmdif/devmodel/zoreceptors.h"

#include <bit>

#include "zocmdif/devmodel/zobinhdr.h"
#include "zocmdif/devmodel/zosettings.h"
#include "zocmdif/foundation/zodebug.h"
#include "zocmdif/platform/win32.h"

namespace {

bool HasReceptor(std::uint16_t mask, int receptor) { return mask & zo::StationBit(receptor); }

void TraceHeader(const _BIN_HDR_STRUCT& header) {
    ZoDebug::ZODOUT0("%x CZoVRRcpCfgArray::ExtractAlignPNQT - RspHeader:\t",
                     static_cast<unsigned>(GetCurrentThreadId()));
    ZoDebug::ZODOUT0("%#x sta:%#x cmd:%#x err:%#x len:%#x\r\n", header.preamble, header.station, header.cmd,
                     header.error, header.length);
}

}  // namespace

int CZoVRAlignMap::IsDetected(int receptor) const { return HasReceptor(m_detected, receptor); }

int CZoVRAlignMap::IsAligned(int receptor) const { return HasReceptor(m_aligned, receptor); }

int CZoVRAlignMap::Extract(CZoStreamBuf& buf) {
    const bool whole = zo::ExtractAll(buf, m_aligned, m_detected);
    SetCounts();
    return whole;
}

void CZoVRAlignMap::SetCounts() {
    m_detectedCount = std::popcount(m_detected);
    m_alignedCount = std::popcount(m_aligned);
    m_commonCount = std::popcount<std::uint16_t>(m_detected & m_aligned);
}

void CZoVRRcpCfgArray::FindAnchor() {
    m_anchor = zo::kNoAnchor;
    for (int index = 0; index < Size() && m_anchor == zo::kNoAnchor; ++index) {
        if (m_map.IsAligned(index + 1) && (*this)[index].AlignPNQT() == CZoPnQt()) m_anchor = index;
    }
    ZoDebug::ZODOUT5("CZoVRRcpCfgArray::FindAnchor result: %d\r\n", m_anchor);
}

void CZoVRRcpCfgArray::Empty() {
    DevObjArray::Empty();
    m_anchor = zo::kNoAnchor;
}

void CZoVRRcpCfgArray::Resize(int receptors) {
    if (receptors <= 0) DevObjArray::Empty();
    DevObjArray::Resize(receptors);
    m_anchor = zo::kNoAnchor;
}

int CZoVRRcpCfgArray::ExtractAlignments(CZoStreamBuf& buf, int trace) {
    while (buf.in_avail() > 0) {
        _BIN_HDR_STRUCT header{};
        if (!CZoTypeBase::ExtractValue(&header, buf, sizeof header)) return FALSE;
        if (trace) TraceHeader(header);

        CZoPNO alignment;
        if (!alignment.Extract(buf) || header.station < 1 || header.station > Size()) return FALSE;
        (*this)[header.station - 1] = alignment;
    }
    return TRUE;
}

void CZoVRAlignParams::HemiDisplayString(std::string& text) const {
    static constexpr const char* kLabels[] = {"-Z", "-Y", "-X", "", "+X", "+Y", "+Z"};
    if (m_hemisphere < ZOVRHEMI_NEG_Z || m_hemisphere > ZOVRHEMI_POS_Z) return;
    text += kLabels[m_hemisphere - ZOVRHEMI_NEG_Z];
}
