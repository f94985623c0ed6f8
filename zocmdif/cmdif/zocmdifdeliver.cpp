// A frame's way from the link's ring to the client's window. All of it runs on the link's worker.
#include <cstddef>

#include "zocmdif/cmdif/zocmdif.h"
#include "zocmdif/cmdif/zocmdifpatterns.h"
#include "zocmdif/devmodel/zoframesim.h"

namespace {

static_assert(offsetof(CZoCommBufferInfo, m_pdwSize) - offsetof(CZoCommBufferInfo, m_pBuf) ==
              offsetof(ZoFrameRef, size));
static_assert(offsetof(CZoCommBufferInfo, m_dwClientFrame) - offsetof(CZoCommBufferInfo, m_pBuf) ==
              offsetof(ZoFrameRef, number));

void* FrameReference(CZoCommBufferInfo& slot) { return &slot.m_pBuf; }

}  // namespace

void CZoCmdIF::OnContFrame(CZoCommBufferInfo* slot, long long /*time*/) {
    std::optional header = zo::ReadHeader({slot->m_pBuf, *slot->m_pdwSize});
    if (!header) return ReportFrameFailure(*slot, ZOERR_PARSE_RESPONSE);

    if (m_bHostPrediction) ApplyHostPrediction(slot->m_pBuf, *slot->m_pdwSize);
    WritePipe(slot->m_pBuf, *slot->m_pdwSize);
    ReportFrameStatus(*slot, *header);
    if (m_bDiscardEmpty && header->length == 0) return;

    slot->m_dwClientFrame = IncrementClientFrameCount();
    const std::span<unsigned char> stored = StoreFrame(*slot);
    if (m_bRawMode) {
        zo::Post(FrameWindow(), WM_ZO_RAWDATA_READY, stored.size(), stored.data());
    } else {
        zo::Post(FrameWindow(), WM_ZO_DATA_READY, PDevConfig(), FrameReference(*slot));
    }
}

void CZoCmdIF::ReportFrameStatus(CZoCommBufferInfo& slot, _BIN_HDR_STRUCT& header) {
    if (!ParseRTError(&header, nullptr)) {
        if (slot.m_bOverflow) ReportOverflow(slot);
        return;
    }

    // Not taken from the last result, which a command of the client's may have cleared already.
    CZoError reported;
    reported.Set(ZOERR_DEVICE_REPORTED, header.error);
    const bool outOfMap = reported.DevErr() == ZODEVERR_OUT_OF_MAP;
    zo::Post(FrameWindow(), outOfMap ? WM_ZO_RAWDATA_OUTOFMAP : WM_ZO_RAWDATA_ERROR, ZOERR_DEVICE_REPORTED,
             reported.DevErr());
    zo::Post(FrameWindow(), outOfMap ? WM_ZO_DATA_OUTOFMAP : WM_ZO_DATA_ERROR, FrameReference(slot),
             &m_LastResult);
}

void CZoCmdIF::ReportOverflow(CZoCommBufferInfo& slot) {
    m_LastResult.Set(ZOERR_FRAME_OVERFLOW);
    zo::Post(FrameWindow(), WM_ZO_DATA_ERROR, FrameReference(slot), &m_LastResult);
    zo::Post(FrameWindow(), WM_ZO_RAWDATA_ERROR, ZOERR_FRAME_OVERFLOW, FrameReference(slot));
}

/// For a frame that is not delivered.
void CZoCmdIF::ReportFrameFailure(CZoCommBufferInfo& slot, eZoErrCode code) {
    m_LastResult.Set(code);
    zo::Post(FrameWindow(), WM_ZO_RAWDATA_ERROR, code, ZODEVERR_NONE);
    zo::Post(FrameWindow(), WM_ZO_DATA_ERROR, FrameReference(slot), &m_LastResult);
}

void CZoCmdIF::OnSimFrame(CZoCommBufferInfo* slot, long long time, unsigned long frameCounter) {
    if (SimulateFrame(*slot, time, frameCounter)) return OnContFrame(slot, time);
    ZoDebug::ZODOUT5("CZoCmdIF::OnSimFrame pF->ToRaw failed\n");
    ReportFrameFailure(*slot, ZOERR_HOST);
}

bool CZoCmdIF::SimulateFrame(CZoCommBufferInfo& slot, long long time, unsigned long frameCounter) {
    CZoSysFrameEx frame(zo::kStationMapBits);
    CZoStreamBuf records;
    const CZoCriticalSectionLock lock(&m_csDelivery);
    frame.Simulate(m_DevConfig, time, frameCounter);
    if (!frame.ToRaw(records, m_DevConfig)) return false;

    records.SetupG();
    slot.m_dwSize = records.sgetn(reinterpret_cast<char*>(slot.m_ucData), sizeof slot.m_ucData);
    return true;
}

void CZoCmdIF::OnContStarted() {
    const auto first = reinterpret_cast<WPARAM>(m_pvContMsgW.load());
    const auto second = reinterpret_cast<LPARAM>(m_pvContMsgL.load());
    if (const HWND window = m_hWndCont) {
        ZoDebug::ZODOUT5("CZoCmdIF::OnContStarted WM_ZO_DATA_STARTED\r\n");
        SendMessageW(window, WM_ZO_DATA_STARTED, first, second);
    } else if (m_pfnClientCB) {
        m_pfnClientCB(m_pClientCBCtx, WM_ZO_DATA_STARTED, first, second);
    }
}

void CZoCmdIF::OnContStopped() {
    const auto first = reinterpret_cast<WPARAM>(m_pvContMsgW.load());
    const auto second = reinterpret_cast<LPARAM>(m_pvContMsgL.load());
    if (const HWND window = m_hWndCont) {
        ZoDebug::ZODOUT5("CZoCmdIF::OnContStarted WM_ZO_DATA_STOPPED\r\n");
        zo::Noted(zo::Post(window, WM_ZO_DATA_STOPPED, first, second),
                  "PostMessage WM_ZO_DATA_STOPPED failed\r\n");
    } else if (m_pfnClientCB) {
        m_pfnClientCB(m_pClientCBCtx, WM_ZO_DATA_STOPPED, first, second);
    }
}
