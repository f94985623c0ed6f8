#include "zocmdif/devmodel/zosensorframe.h"

#include <cstring>

#include "zocmdif/devmodel/zobinhdr.h"
#include "zocmdif/devmodel/zosenconfig.h"

namespace {

/// `read` fills a span of characters and tells whether there were enough.
template <class Read>
bool ReadItem(zo::StationValues& values, eZoOutputData item, const Read& read) {
    const std::string_view text = zo::ItemText(item, true);
    if (text.empty()) {
        bool whole = true;
        zo::VisitValue(values, item, [&](auto& value) { whole = read(zo::MemoryOf(value)); });
        return whole;
    }

    char received[2] = {};
    if (!read(std::span(received, text.size()))) return false;
    if (item != ZODATA_STYLUS_TEXT) return std::string_view(received, text.size()) == text;
    values.stylus = received[1] == text[1];
    return true;
}

}  // namespace

unsigned long CZoSensorFrame::FrameSize(const CZoOutputList* list) {
    if (!list) return 0;
    unsigned long size = 0;
    for (const eZoOutputData item : *list) size += zo::ItemOf(item).size;
    return size;
}

unsigned long CZoSensorFrame::FrameSize(const CZoSensorCfg& config) {
    return FrameSize(&config.OutputList());
}

template <class Read>
bool CZoSensorFrame::ReadPayload(const CZoOutputList* list, const Read& read) {
    m_list = list;
    m_data = 0;
    m_dataMap = 0;
    m_uth = false;
    if (!list) return false;

    for (const eZoOutputData item : *list) {
        if (!ReadItem(m_values, item, read)) return false;
        m_dataMap |= zo::ItemOf(item).bit;
        m_uth = m_uth || zo::IsUTHItem(item);
    }
    m_data = 1;
    return true;
}

int CZoSensorFrame::Extract(CZoStreamBuf& buf, const CZoOutputList* list) {
    return ReadPayload(list, [&buf](std::span<char> into) {
        return CZoTypeBase::ExtractValue(into.data(), buf, static_cast<int>(into.size()));
    });
}

int CZoSensorFrame::Extract(const unsigned char* bytes, unsigned long count, const CZoOutputList* list) {
    zo::ByteView rest(bytes, bytes ? count : 0);
    return ReadPayload(list, [&rest](auto into) {
        if (rest.size() < into.size()) return false;
        std::memcpy(into.data(), rest.data(), into.size());
        rest = rest.subspan(into.size());
        return true;
    });
}

void CZoSensorFrame::BKCalData(float& current, CZo3Vector& sourceCurrent, CZo3Vector& response,
                               CZo3Vector& /*unused*/, int& gainState) const {
    current = BK4CCurr();
    sourceCurrent = BKSrcCurr();
    response = BK4CResp();
    gainState = BKGainState();
}
