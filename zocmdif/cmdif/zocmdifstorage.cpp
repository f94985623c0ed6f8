// Where the client finds its frames: its own ring, its pointers, and the last frame.
#include <algorithm>

#include "zocmdif/cmdif/zocmdif.h"
#include "zocmdif/transport/zocmmbuffer.h"

int CZoCmdIF::SetClientPnOBuffer(unsigned char* ring, unsigned long size) {
    const CZoCriticalSectionLock lock(&m_csDelivery);
    m_dwClientBufSize = ring ? size : 0;
    m_pClientBuf = m_pClientNextPnO = ring;
    m_pClientBufEnd = ring + m_dwClientBufSize;
    SetLastFrame(nullptr, 0);
    return TRUE;
}

int CZoCmdIF::SetClientPnOPointer(unsigned char** frame, unsigned long* size) {
    const CZoCriticalSectionLock lock(&m_csDelivery);
    m_ppClientPnO = frame;
    m_pdwClientPnOSize = size;
    SetLastFrame(nullptr, 0);
    return TRUE;
}

int CZoCmdIF::ResetClientPnOPtr() {
    const CZoCriticalSectionLock lock(&m_csDelivery);
    m_pClientNextPnO = m_pClientBuf;
    return TRUE;
}

int CZoCmdIF::GetClientLastPnO(unsigned char*& frame, unsigned long& size) {
    const CZoCriticalSectionLock lock(&m_csDelivery);
    frame = m_pClientLastPnO;
    size = m_dwClientLastSize;
    return TRUE;
}

int CZoCmdIF::GetClientLastFrameCount(unsigned long& count) const {
    count = m_dwClientFrameCount;
    return TRUE;
}

void CZoCmdIF::SetLastFrame(unsigned char* frame, unsigned long size) {
    const CZoCriticalSectionLock lock(&m_csDelivery);
    m_pClientLastPnO = frame;
    m_dwClientLastSize = size;
}

/// False for a frame that is larger than the ring. The caller holds `m_csDelivery`.
bool CZoCmdIF::CopyToClientRing(zo::ByteView frame) {
    if (frame.size() > m_dwClientBufSize) return false;
    if (std::ssize(frame) >= m_pClientBufEnd - m_pClientNextPnO) m_pClientNextPnO = m_pClientBuf;
    SetLastFrame(m_pClientNextPnO, frame.size());
    m_pClientNextPnO = std::ranges::copy(frame, m_pClientNextPnO).out;
    return true;
}

/// Gives the frame as the client is to see it.
std::span<unsigned char> CZoCmdIF::StoreFrame(CZoCommBufferInfo& slot) {
    const CZoCriticalSectionLock lock(&m_csDelivery);
    if (m_pClientBuf && CopyToClientRing({slot.m_pBuf, *slot.m_pdwSize})) {
        slot.m_bReady = FALSE;
    } else {
        if (m_pClientBuf) ReportOverflow(slot);
        if (m_ppClientPnO) *m_ppClientPnO = slot.m_pBuf;
        if (m_pdwClientPnOSize) *m_pdwClientPnOSize = *slot.m_pdwSize;
        SetLastFrame(slot.m_pBuf, *slot.m_pdwSize);
    }
    return {m_pClientLastPnO, m_dwClientLastSize};
}
