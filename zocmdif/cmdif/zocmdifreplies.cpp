// What a worker hands up besides continuous frames: replies, errors, and a tracker that has come back.
#include <array>

#include "zocmdif/cmdif/zocmdif.h"
#include "zocmdif/cmdif/zocmdifpatterns.h"
#include "zocmdif/foundation/zoguard.h"

namespace {

// The command letters of replies that are more than bytes to us.
constexpr unsigned char kNoLetter = 0;
constexpr unsigned char kStationMapReply = 0x15;
constexpr unsigned char kTipOffsetReply = 'N';

constexpr unsigned long kMaxTracedBytes = 50;

}  // namespace

/// Has `store(header, payload)` take the reply into the host's records, or give false and change nothing.
void CZoCmdIF::DeliverReply(CZoCommBufferInfo& slot, eZoCommand id, eZoMessage message,
                            zo::DebugFormat<> postFailure, const auto& store) {
    // The command that asked may not have returned yet, and its refusal must not overwrite this outcome.
    const CZoCriticalSectionLock request(&m_csCmd);
    const zo::ByteView bytes(slot.m_ucData, slot.m_dwSize);
    std::optional header = zo::ReadHeader(bytes);
    if (!header) return ReportShortReply();
    if (ParseRTError(&*header, nullptr)) return OnAsyncError(nullptr, nullptr);

    bool stored = false;
    {
        const CZoCriticalSectionLock lock(&m_csDelivery);
        stored = store(*header, bytes.subspan(zo::kHeaderSize, zo::PayloadSize(*header, bytes)));
    }
    if (!stored) return ReportShortReply();
    ClearResult(nullptr);
    SetResCmd(nullptr, id);
    zo::Noted(zo::Post(m_hWndAsync, message, &m_LastResult, slot.m_ucData), postFailure);
}

void CZoCmdIF::OnAsyncFrame(CZoCommBufferInfo* slot) {
    // First and not last: once a message is posted, the client may be reading these pointers.
    slot->RestoreMBuf();
    if (zo::IsSingleFrameLetter(slot->m_ucCmd)) return DeliverRequestedFrame(*slot);

    const auto storeMap = [this](const _BIN_HDR_STRUCT&, zo::ByteView payload) {
        const std::optional map = zo::ReadAt<std::uint32_t>(payload);
        if (map) m_DevConfig.SetStationMap(*map);
        return map.has_value();
    };
    const auto storeTipOffset = [this](const _BIN_HDR_STRUCT& header, zo::ByteView payload) {
        const std::optional offset = zo::ReadAt<std::array<float, 3>>(payload);
        if (!offset || header.station >= m_TwirlInfoArray.Size()) return false;
        m_TwirlInfoArray[header.station].SetTipOffset(CZoPoint(offset->data()));
        return true;
    };

    switch (slot->m_ucCmd) {
        case kStationMapReply:
            DeliverReply(*slot, ZOCMD_READ_STATION_MAP, WM_ZO_STAMAP_READY,
                         "CZoCmdIF::OnAsyncRawError - PostMessage WM_ZO_STAMAP_READY failed\r\n", storeMap);
            break;
        case kTipOffsetReply:
            DeliverReply(*slot, ZOCMD_READ_TIP_OFFSET, WM_ZO_RESP_TIPOFF,
                         "CZoCmdIF::OnAsyncRawError - PostMessage WM_ZO_RESP_TIPOFF failed\r\n",
                         storeTipOffset);
            break;
        case kNoLetter: DeliverLastRecord(*slot); break;
        default:
            ZoDebug::ZODOUTHEXBUF(L"CZoCmdIF::OnAsyncFrame unsupported cmd resp: ", slot->m_ucData,
                                  slot->m_dwSize);
            OnAsyncRawFrame(slot->m_ucData, slot->m_dwSize);
    }
}

/// Takes the way of a continuous frame, but to the window that asked.
void CZoCmdIF::DeliverRequestedFrame(CZoCommBufferInfo& slot) {
    m_deliversRequestedFrame = true;
    zo::Contain([&] {
        m_bSim ? OnSimFrame(&slot, slot.m_llTime, slot.m_dwFrameCounter) : OnContFrame(&slot, slot.m_llTime);
    });
    m_deliversRequestedFrame = false;
}

void CZoCmdIF::DeliverLastRecord(CZoCommBufferInfo& slot) {
    std::span<unsigned char> rest(slot.m_ucData, slot.m_dwSize);
    while (std::optional header = zo::ReadHeader(rest)) {
        if (header->length < 0) return;
        unsigned long size = 0;
        if (ParseRTError(&*header, &size)) return OnAsyncError(nullptr, nullptr);
        if (size == rest.size()) return OnAsyncRawFrame(rest.data(), size);
        if (size > rest.size()) break;
        rest = rest.subspan(size);
    }
    ReportShortReply();
}

void CZoCmdIF::OnAsyncRawFrame(unsigned char* bytes, unsigned long size) {
    zo::Noted(zo::Post(m_hWndAsync, WM_ZO_RAWDATA_READY, size, bytes),
              "CZoCmdIF::OnAsyncRawError - PostMessage WM_ZO_RAWDATA_READY failed\r\n");
}

void CZoCmdIF::ReportShortReply() {
    CZoError err(ZOERR_PARSE_RESPONSE);
    OnAsyncError(nullptr, &err);
}

void CZoCmdIF::OnAsyncError(CZoCommBufferInfo* /*slot*/, CZoError* err) {
    const CZoError failure = err ? *err : m_LastResult;
    if (err) m_LastResult = failure;
    if (m_bRawMode) {
        zo::Noted(zo::Post(m_hWndAsync, WM_ZO_RAWDATA_ERROR, failure.Code(), failure.DevErr()),
                  "CZoCmdIF::OnAsyncError - PostMessage WM_ZO_RAWDATA_ERROR failed\r\n");
    } else {
        zo::Noted(zo::Post(m_hWndAsync, WM_ZO_DATA_ERROR, 0, &m_LastResult),
                  "CZoCmdIF::OnAsyncError - PostMessage WM_ZO_DATA_ERROR failed\r\n");
    }
}

void CZoCmdIF::OnAsyncCnxReady(CZoCommBufferInfo* slot) {
    if (m_bTrace) {
        ZoDebug::ZODOUTHEXBUF(L"Frame: ", slot->m_ucData, std::min(slot->m_dwSize, kMaxTracedBytes));
        ZoDebug::ZODOUTASCBUF(L"Frame: ", slot->m_ucData, std::min(slot->m_dwSize, kMaxTracedBytes));
    }
    if (m_bSim || InitializeConfig(nullptr)) {
        zo::Post(m_hWndAsync, WM_ZO_CNX_READY, 0, CnxType());
    } else {
        zo::Post(m_hWndAsync, WM_ZO_CNX_ERROR, 0, &m_LastResult);
    }
}

void CZoCmdIF::OnAsyncFreeform(CZoCommBufferInfo* slot) {
    if (m_bTrace) {
        ZoDebug::ZODOUTHEXBUF(L"Frame: ", slot->m_ucData, std::min(slot->m_dwSize, kMaxTracedBytes));
    }
    if (const HWND window = m_hWndAsync) {
        SendMessageW(window, WM_ZO_FREEFORM_READY, reinterpret_cast<WPARAM>(slot->m_ucData),
                     static_cast<LPARAM>(slot->m_dwSize));
    }
}
