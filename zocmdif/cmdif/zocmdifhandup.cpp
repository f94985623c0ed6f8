// The link's way up to its owner. It lives here so that the transport need not know the command interface.
#include <atomic>
#include <ctime>

#include "zocmdif/cmdif/zocmdif.h"
#include "zocmdif/cmdif/zocmdifpatterns.h"
#include "zocmdif/foundation/zoguard.h"

namespace {

// Simulated frames are numbered throughout the process, each kind by itself.
std::atomic<std::uint32_t> g_continuousFrames = 0;
std::atomic<std::uint32_t> g_singleFrames = 0;
std::atomic<std::uint32_t> g_freeformFrames = 0;

CZoCommBufferInfo* Stamped(CZoCommBufferInfo& slot) {
    slot.m_llTime = std::time(nullptr);
    return &slot;
}

}  // namespace

int ZoCommBase::PostContFrame(int first, int count, CZoError* /*err*/) {
    if (!m_pCmdIF) return TRUE;
    const long long now = std::time(nullptr);
    const std::uint32_t counter = m_bSim ? ++g_continuousFrames : 0;
    bool delivered = true;
    for (int i = 0; i < count; ++i) {
        CZoCommBufferInfo& slot = m_BufInfo[(first + i) % kRingSize];
        slot.m_llTime = now;
        slot.m_dwFrameCounter = counter;
        delivered &= zo::Contain(
            [&] { m_bSim ? m_pCmdIF->OnSimFrame(&slot, now, counter) : m_pCmdIF->OnContFrame(&slot, now); });
    }
    return delivered;
}

int ZoCommBase::PostAsyncFrame(int index, CZoError* /*err*/) {
    if (m_bSim) m_BufInfo[index].m_dwFrameCounter = ++g_singleFrames;
    return !m_pCmdIF || zo::Contain([&] { m_pCmdIF->OnAsyncFrame(Stamped(m_BufInfo[index])); });
}

int ZoCommBase::PostAsyncError(int index, CZoError* err) {
    return !m_pCmdIF || zo::Contain([&] { m_pCmdIF->OnAsyncError(Stamped(m_BufInfo[index]), err); });
}

int ZoCommBase::PostAsyncCnxReady(int index, CZoError* /*err*/) {
    return !m_pCmdIF || zo::Contain([&] { m_pCmdIF->OnAsyncCnxReady(Stamped(m_BufInfo[index])); });
}

int ZoCommBase::PostAsyncFreeform(int index, CZoError* /*err*/) {
    if (m_bSim) m_BufInfo[index].m_dwFrameCounter = ++g_freeformFrames;
    return !m_pCmdIF || zo::Contain([&] { m_pCmdIF->OnAsyncFreeform(Stamped(m_BufInfo[index])); });
}

int ZoCommBase::PostContStarted(CZoError* /*err*/) {
    return !m_pCmdIF || zo::Contain([this] { m_pCmdIF->OnContStarted(); });
}

int ZoCommBase::PostContStopped(CZoError* /*err*/) {
    return !m_pCmdIF || zo::Contain([this] { m_pCmdIF->OnContStopped(); });
}
