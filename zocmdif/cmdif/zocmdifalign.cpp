// The align mode of a VIREL tracker, and the thread that follows it.
#include "zocmdif/cmdif/zocmdif.h"
#include "zocmdif/cmdif/zocmdifpatterns.h"
#include "zocmdif/foundation/zoguard.h"

namespace {

constexpr DWORD kPollMs = 1000;

/// Why the last run ended. It outlives the interface, as a message in the client's queue may.
CZoError g_AlignModeErr;

}  // namespace

int CZoCmdIF::CmdVRSetupAlignMode(const CZoVRAlignParams& params, CZoError* err) {
    return Send(ZOCMD_VR_SETUP_ALIGN, err, params.Anchor(), params.Hemisphere(), 0);
}

int CZoCmdIF::CmdVRStartAlignMode(const CZoVRAlignParams& params, HWND window, CZoError* err) {
    if (m_bAlignRun) return Fail(err, ZOERR_TOO_MANY_ASYNC, ZOCMD_VR_START_ALIGN);
    if (window) m_hWndAsync = window;
    return Send(ZOCMD_VR_START_ALIGN, err, params.Anchor(), params.Hemisphere(), 0) &&
           VRStartAlignModeThread(err);
}

int CZoCmdIF::CmdVRStopAlignMode(CZoError* err) {
    return VRStopAlignModeThread(err) && Send(ZOCMD_VR_STOP_ALIGN, err);
}

int CZoCmdIF::VRStartAlignModeThread(CZoError* err) {
    ZoDebug::ZODOUT0("%x CZoCmdIF::VRStartAlignModeThread \r\n", static_cast<unsigned>(GetCurrentThreadId()));
    if (!VRStopAlignModeThread(err)) return FALSE;

    m_alignStop = zo::NewEvent();
    if (!m_alignStop) return Fail(err, ZOERR_THREAD_CREATE);
    zo::Handle thread(CreateThread(nullptr, 0, VRThreadAlignMode, this, CREATE_SUSPENDED, nullptr));
    if (!thread) return Fail(err, ZOERR_THREAD_CREATE);

    m_bAlignRun = TRUE;
    if (ResumeThread(thread.Get()) == static_cast<DWORD>(-1)) {
        m_bAlignRun = FALSE;
        return Fail(err, ZOERR_THREAD_CREATE);
    }
    m_hAlignThread = std::move(thread);
    return TRUE;
}

int CZoCmdIF::VRStopAlignModeThread(CZoError* err) {
    m_bAlignRun = FALSE;
    const zo::Handle thread = std::move(m_hAlignThread);
    if (!thread) return TRUE;
    SetEvent(m_alignStop.Get());
    return WaitForSingleObject(thread.Get(), INFINITE) == WAIT_OBJECT_0 || Fail(err, ZOERR_THREAD_STATUS);
}

DWORD WINAPI CZoCmdIF::VRThreadAlignMode(void* self) {
    ZoDebug::ZODOUT5("%x CZoCmdIF::VRThreadAlignMode running \r\n",
                     static_cast<unsigned>(GetCurrentThreadId()));
    auto& tracker = *static_cast<CZoCmdIF*>(self);
    CZoError err;
    g_AlignModeErr = err;

    bool complete = false;
    bool wanted = false;
    const bool survived = zo::Contain([&] {
        complete = tracker.FollowAlignment(err);
        wanted = tracker.m_bAlignRun;
        if (!tracker.CmdVRReadActvMarkers(&err)) {
            ZoDebug::ZODOUT0("CZoCmdIF::VRThreadAlignMode : CmdVRReadActvMarkers error %s\r\n", err.Parse());
        }
    });
    if (!survived) g_AlignModeErr = ZOERR_HOST;

    // Before the message, so that the client may answer it with a new start.
    tracker.m_bAlignRun = FALSE;
    if (!complete) {
        ZoDebug::ZODOUT0("ALIGNMODE ENDED\r\n");
        zo::Post(tracker.m_hWndAsync, WM_ZO_ALIGN_ENDED, 0, &g_AlignModeErr);
    } else if (wanted) {
        zo::Post(tracker.m_hWndAsync, WM_ZO_ALIGN_COMPLETE, 0, 0);
    }
    return 0;
}

/// True once every receptor is aligned; false after a stop or a failure.
bool CZoCmdIF::FollowAlignment(CZoError& err) {
    CZoVRAlignMap map;
    do {
        const CZoVRAlignMap before = map;
        if (!CmdVRReadRcpMap(map, &err)) {
            ZoDebug::ZODOUT5("CZoCmdIF::VRThreadAlignMode : CmdVRReadRcpMap error, exiting: %s\r\n",
                             err.Parse());
            g_AlignModeErr = err;
            return false;
        }
        if (map.AlignedMask() != before.AlignedMask()) {
            if (!ReadNewAlignments(before, map, err)) return false;
            if (m_bAlignRun) zo::Post(m_hWndAsync, WM_ZO_ALIGN_UPDATE, 0, 0);
        }
        if (map.AlignmentComplete()) {
            ZoDebug::ZODOUT0("ALIGNMODE COMPLETE!\r\n");
            return true;
        }
        ZoDebug::ZODOUT0("ALIGNMODE SLEEPING\r\n");
        WaitForSingleObject(m_alignStop.Get(), kPollMs);
    } while (m_bAlignRun);
    return false;
}

bool CZoCmdIF::ReadNewAlignments(const CZoVRAlignMap& before, const CZoVRAlignMap& now, CZoError& err) {
    ZoDebug::ZODOUT0("ALIGNMENT MAP changed: old %x, new %x\r\n", before.AlignedMask(), now.AlignedMask());
    ZoDebug::ZODOUT5("DELTA ALIGNMENT MAP %x\r\n", now.AlignedMask() & ~before.AlignedMask());
    for (int receptor = 1; receptor <= zo::kMaxReceptors; ++receptor) {
        if (!now.IsAligned(receptor) || before.IsAligned(receptor)) continue;
        CZoPnQt alignment;
        if (!CmdVRReadRcpAlign(alignment, receptor, &err)) {
            ZoDebug::ZODOUT5("CZoCmdIF::VRThreadAlignMode : CmdVRReadRcpAlign error, exiting: %s\r\n",
                             err.Parse());
            g_AlignModeErr = err;
            return false;
        }
        std::wstring text;
        alignment.ToDispString(text, L"% 10.4f", L' ');
        ZoDebug::ZODOUT0("Read Rcp Align %d:  %s\r\n", receptor, text.c_str());
    }
    const CZoCriticalSectionLock lock(&m_csCmd);
    m_RcpCfgArray.FindAnchor();
    return true;
}
