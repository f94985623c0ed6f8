// The markers of a VIREL tracker.
#include <utility>

#include "zocmdif/cmdif/zocmdif.h"
#include "zocmdif/cmdif/zocmdifpatterns.h"
#include "zocmdif/foundation/zoformat.h"

namespace {

// How long to wait after the command before the installed markers are read again and counted.
constexpr DWORD kInstallMs = 3000;
constexpr DWORD kUninstallMs = 1000;

/// Null when there is no such installed marker.
CZoVRInMrkInfo* FindInstalled(CZoVRInMrkArray& installed, int marker, int index) {
    // Marker numbers start at 1 but the lists at 0, so marker 3 is looked up in list 2. Only the
    // upper bound of `marker` is tested here; both callers have already ruled out numbers below 1
    // through `Marker()`. The list's existence is tested before its size is asked for.
    const bool exists = marker <= installed.Size() && index >= 0 && index < installed[marker - 1].Size();
    return exists ? &installed[marker - 1][index] : nullptr;
}

}  // namespace

/// Null for a number that has no record.
CZoVRActvMrkCfg* CZoCmdIF::Marker(int marker) {
    // With 12 records, marker 12 gives element 11, while 0 and 13 give null. Loops over the
    // markers rely on that null to stop. The pointer leads into the configuration itself, so
    // writing through it changes the host's record.
    CZoVRActvMrkArray& markers = m_DevConfig.VRActvMrkArray();
    return marker >= 1 && marker <= markers.Size() ? &markers[marker - 1] : nullptr;
}

// Tests that the host has a record for this number, not that the marker is installed or active.
// Callers that later dereference `Marker()` without a test depend on this check having passed.
bool CZoCmdIF::HasMarker(int marker, eZoCommand id, CZoError* err) {
    const CZoCriticalSectionLock lock(&m_csCmd);
    return Marker(marker) || Fail(err, ZOERR_INVALID_ARGUMENT, id);
}

// Activity is kept in two places, the marker's record and its entry in the installed list, and
// `FreqIndex()` links the two. The serial number selects the entry. A serial that is not found
// still leaves the record active and returns TRUE; only a number without a record gives FALSE.
int CZoCmdIF::VRSetMarkerActive(int marker, const char* serial) {
    CZoVRActvMrkCfg* const record = Marker(marker);
    if (!record) return FALSE;
    record->FreqIndex() =
        marker <= m_InMrkArray.Size() ? m_InMrkArray.FindFreqSNumIndex(marker - 1, serial) : zo::kNoMarker;
    record->Active() = TRUE;
    if (auto* const installed = FindInstalled(m_InMrkArray, marker, record->FreqIndex())) {
        installed->Active() = TRUE;
    }
    return TRUE;
}

void CZoCmdIF::VRSetMarkerInActive(int marker) {
    CZoVRActvMrkCfg* const record = Marker(marker);
    if (!record) return;
    // The installed entry has to be found before `FreqIndex()` is reset below, since that index is
    // the sole link to it. In the other order the entry would stay marked active.
    if (auto* const installed = FindInstalled(m_InMrkArray, marker, record->FreqIndex())) {
        installed->Active() = FALSE;
    }
    record->FreqIndex() = zo::kNoMarker;
    record->Active() = FALSE;
}

int CZoCmdIF::CmdVRReadInstMarkers(CZoVRInMrkArray& installed, CZoError* err) {
    return ReadSetting(ZOCMD_VR_READ_INSTALLED, installed, err, [&] { m_InMrkArray = installed; });
}

int CZoCmdIF::CmdVRReadActiveMrkMap(unsigned long& map, CZoError* err) { return CmdReadStationMap(map, err); }

int CZoCmdIF::CmdVRSetActiveMrkMap(const unsigned long& map, const unsigned long& mask, CZoError* err) {
    return CmdSetStationMap(map, mask, err);
}

// Rebuilds the host's view of active markers from the tracker's map and the serial number of each
// active marker. If a serial cannot be read, the markers before it are already updated, and the
// installed list shows those after it as inactive.
int CZoCmdIF::CmdVRReadActvMarkers(CZoError* err) {
    const CZoCriticalSectionLock lock(&m_csCmd);
    unsigned long map = 0;
    if (!CmdVRReadActiveMrkMap(map, err)) return FALSE;

    m_InMrkArray.SetAllInActive();
    for (int marker = 1; Marker(marker); ++marker) {
        // A marker above the current limit is made inactive whatever the map says: with a limit of
        // 8, marker 9 is inactive even if its bit is set.
        if (marker > VRMaxMarkerCount() || !(map & zo::StationBit(marker))) {
            VRSetMarkerInActive(marker);
            continue;
        }
        CZoVRInMrkInfo info(marker, "");
        // FALSE keeps the read from changing the active state itself, as the next line does that,
        // also for a marker whose serial came back empty.
        if (!CmdVRReadMrkSN(info, marker, err, FALSE)) return FALSE;
        VRSetMarkerActive(marker, info.SNum());
    }
    return TRUE;
}

/// Sends what `build()` builds, which must change the number of installed markers by so much.
int CZoCmdIF::ChangeInstalled(eZoCommand id, int change, DWORD settleMs, CZoError* err, const auto& build) {
    // With 3 markers installed and a change of +1, the tracker must report 4 afterwards; 3 or 5 is
    // a failure.
    int expected = change;
    {
        // The count and the command belong together under one lock. The block ends before the
        // sleep, so that this scope does not hold the lock for the whole settling time.
        const CZoCriticalSectionLock lock(&m_csCmd);
        // This is the host's own count, so `m_InMrkArray` must be up to date before a marker is
        // installed or removed.
        expected += m_InMrkArray.Count();
        if (!Exchange(build(), id, err)) return FALSE;
    }
    Sleep(settleMs);

    CZoVRInMrkArray installed;
    // This read also replaces `m_InMrkArray`, so the host has the tracker's new list even when the
    // count turns out wrong and the call fails.
    if (!CmdVRReadInstMarkers(installed, err)) return FALSE;
    return installed.Count() == expected ? CmdVRReadActvMarkers(err) : Fail(err, ZOERR_COMMAND_FAILED, id);
}

int CZoCmdIF::CmdVRInstallMarker(unsigned char* block, unsigned long size, CZoError* err) {
    return ChangeInstalled(ZOCMD_VR_INSTALL, +1, kInstallMs, err,
                           [&] { return BuildBinCmd(ZOCMD_VR_INSTALL, block, size); });
}

int CZoCmdIF::CmdVRMrkUninstall(const int& marker, CZoError* err) {
    const auto build = [&] { return BuildCmd(ZOCMD_VR_UNINSTALL, marker); };
    return HasMarker(marker, ZOCMD_VR_UNINSTALL, err) &&
           ChangeInstalled(ZOCMD_VR_UNINSTALL, -1, kUninstallMs, err, build);
}

int CZoCmdIF::Launch(eZoCommand id, CZoError* err, int marker, const auto&... more) {
    // Held from the send to the test of `m_LastResult`, so that no other command under this lock
    // can replace the result in between.
    const CZoCriticalSectionLock lock(&m_csCmd);
    if (!HasMarker(marker, id, err)) return FALSE;

    // The tracker may have launched the marker even though it complains that none is installed.
    const bool launched =
        Send(id, err, marker, more...) || m_LastResult.DevErr() == ZODEVERR_NO_MARKER_INSTALLED;
    // The excused error proves nothing about the marker, so the active markers are read from the
    // tracker instead of being assumed.
    return launched && CmdVRReadActvMarkers(err);
}

int CZoCmdIF::CmdVRMrkLaunch(const int& marker, CZoError* err) {
    return Launch(ZOCMD_VR_LAUNCH, err, marker);
}

int CZoCmdIF::CmdVRMrkLaunch2(const int& marker, const int& second, const int& third, CZoError* err) {
    // The values -1 and 0 mean that nothing beyond the marker was asked for, so the plain launch
    // is sent. With -1 and 1, for example, the longer command goes out with all three numbers.
    if (second == -1 && third == 0) return CmdVRMrkLaunch(marker, err);
    return Launch(ZOCMD_VR_LAUNCH2, err, marker, second, third);
}

int CZoCmdIF::CmdVRMrkUnlaunch(const int& marker, CZoError* err) {
    constexpr eZoCommand kId = ZOCMD_VR_UNLAUNCH;
    // Worked out before the command from the map the host holds. If markers 1, 2 and 3 are up and
    // 2 is unlaunched, the bits of 1 and 3 must remain; for all stations nothing may remain.
    const unsigned long expected =
        marker == zo::kAllStations ? 0 : m_DevConfig.StationMap() & ~zo::StationBit(marker);
    unsigned long map = 0;
    if (!HasMarker(zo::OneForAll(marker), kId, err) || !SendTo(marker, kId, err) ||
        !CmdVRReadActiveMrkMap(map, err)) {
        return FALSE;
    }
    // Bits outside the mask do not count in the comparison. After a match, the records and serial
    // numbers are brought in line with the new map.
    return (map & zo::kStationMapMask) == expected ? CmdVRReadActvMarkers(err)
                                                   : Fail(err, ZOERR_COMMAND_FAILED, kId);
}

int CZoCmdIF::CmdVRReadMrkSN(CZoVRInMrkInfo& info, const int& marker, CZoError* err, int makeActive) {
    const auto read = [&] {
        if (!info.ExtractSNum(m_strbuf)) return false;
        // A marker without a serial gets its own number as text, "3" for marker 3. Its active
        // state is then left alone, even if `makeActive` is set.
        if (!info.SNum()[0]) {
            info = zo::Format("%d", marker).c_str();
        } else if (makeActive) {
            // Made inactive first, so that the entry of the old serial is cleared while the record
            // still points to it; the second call then links the record to the entry of the new
            // serial.
            VRSetMarkerInActive(marker);
            VRSetMarkerActive(marker, info.SNum());
        }
        return true;
    };
    return HasMarker(marker, ZOCMD_VR_READ_SERIAL, err) && ReadReply(ZOCMD_VR_READ_SERIAL, err, read, marker);
}

int CZoCmdIF::CmdVRSetMrkSN(const CZoVRInMrkInfo& info, const int& marker, CZoError* err) {
    constexpr eZoCommand kId = ZOCMD_VR_SET_SERIAL;
    // The serial travels inside the command text, so anything but plain text is refused before a
    // command is sent.
    if (!zo::IsPlainText(info.SNum())) return Fail(err, ZOERR_INVALID_ARGUMENT, kId);

    const int first = zo::OneForAll(marker);
    const std::string wanted = info.SNum();
    const auto readBack = [&](std::string& held) {
        // Starts with an empty serial, so that what is compared comes from the tracker's reply and
        // not from the caller's info.
        CZoVRInMrkInfo read(info.Freq(), "");
        const int succeeded = CmdVRReadMrkSN(read, first, err, TRUE);
        held = read.SNum();
        return succeeded;
    };
    const CZoCriticalSectionLock lock(&m_csCmd);
    if (!HasMarker(first, kId, err) || !SendTo(marker, kId, err, wanted) ||
        !Confirm(kId, wanted, err, readBack)) {
        return FALSE;
    }
    VRSetMarkerInActive(first);
    return VRSetMarkerActive(first, wanted.c_str());
}

int CZoCmdIF::CmdVRReadMrkCharz(CZoMat3x3& charz, const int& marker, CZoError* err) {
    // `Marker()` is not tested for null here, because `HasMarker()` runs first in the condition
    // below and stops the call for a number without a record.
    const auto store = [&] { Marker(marker)->Charz() = charz; };
    return HasMarker(marker, ZOCMD_VR_READ_MRK_CHARZ, err) &&
           ReadSetting(ZOCMD_VR_READ_MRK_CHARZ, charz, err, store, marker);
}

int CZoCmdIF::CmdVRSetMrkCharz(const CZoMat3x3& charz, const int& marker, CZoError* err) {
    constexpr eZoCommand kId = ZOCMD_VR_SET_MRK_CHARZ;
    const int first = zo::OneForAll(marker);
    // A copy, because the read-back stores into the first marker's record, which the caller's
    // matrix may be.
    const CZoMat3x3 wanted = charz;
    const auto readBack = [&](CZoMat3x3& held) { return CmdVRReadMrkCharz(held, first, err); };

    const CZoCriticalSectionLock lock(&m_csCmd);
    if (!HasMarker(first, kId, err) || !SendTo(marker, kId, err, wanted) ||
        !Confirm(kId, wanted, err, readBack)) {
        return FALSE;
    }
    // All addressed records get the matrix, though only the first marker was read back to confirm
    // it.
    for (CZoVRActvMrkCfg& record : zo::Addressed(m_DevConfig.VRActvMrkArray(), marker)) {
        record.Charz() = wanted;
    }
    return TRUE;
}

int CZoCmdIF::CmdVRReadMrkIncr(float& position, float& attitude, const int& marker, CZoError* err) {
    const auto read = [&] {
        // Parsed into a temporary, so that an unreadable reply changes neither the caller's values
        // nor the record.
        CZoVRActvMrkCfg held;
        if (!held.ExtractIncrements(m_strbuf)) return false;
        Marker(marker)->Increments() = held.Increments();
        position = held.PosIncrement();
        attitude = held.AttIncrement();
        return true;
    };
    return HasMarker(marker, ZOCMD_VR_READ_INCREMENTS, err) &&
           ReadReply(ZOCMD_VR_READ_INCREMENTS, err, read, marker);
}

int CZoCmdIF::CmdVRSetMrkIncr(const float& position, const float& attitude, const int& marker,
                              CZoError* err) {
    constexpr eZoCommand kId = ZOCMD_VR_SET_INCREMENTS;
    const int first = zo::OneForAll(marker);
    // Pairing the two lets one confirmation compare both. It also copies them, as the caller's
    // references may lead into the record that the read-back overwrites; the records below are
    // therefore set from the pair.
    const std::pair wanted(position, attitude);
    const auto readBack = [&](auto& held) { return CmdVRReadMrkIncr(held.first, held.second, first, err); };

    const CZoCriticalSectionLock lock(&m_csCmd);
    if (!HasMarker(first, kId, err) || !SendTo(marker, kId, err, position, attitude) ||
        !Confirm(kId, wanted, err, readBack)) {
        return FALSE;
    }
    for (CZoVRActvMrkCfg& record : zo::Addressed(m_DevConfig.VRActvMrkArray(), marker)) {
        record.Increments() = {wanted.first, wanted.second};
    }
    return TRUE;
}

int CZoCmdIF::CmdVRSetMrkIncr(const CZoVRIncrements& increments, const int& marker, CZoError* err) {
    return CmdVRSetMrkIncr(increments.PosIncrement(), increments.AttIncrement(), marker, err);
}

int CZoCmdIF::CmdVRMrkPhaseStep(const int& step, CZoError* err) {
    // The last result will not do to tell: while frames come, their errors go there too.
    CZoError outcome;
    const int answered = Send(ZOCMD_VR_PHASE_STEP, &outcome, step);
    CZoError::Set(err, outcome);
    // A refusal because the tracker is in continuous mode counts as success. `err` was given the
    // outcome before this, so it can hold that error while the call returns TRUE.
    return answered || outcome == ZOERR_CONT_MODE;
}

int CZoCmdIF::CmdVRReadMrkBoresightState(int& boresighted, const int& marker, CZoError* err) {
    const int first = zo::OneForAll(marker);
    float state = 0;
    const auto store = [&] {
        // Only exactly 1 counts as boresighted; any other number gives FALSE.
        boresighted = state == 1;
        const int last = marker == zo::kAllStations ? VRMaxMarkerCount() : marker;
        // When all stations are asked for, one marker is read and its state goes to every record
        // up to the marker limit, or up to the last record if that comes sooner.
        for (int each = first; each <= last && Marker(each); ++each) {
            Marker(each)->SensorCfg().BoreSighted() = boresighted;
        }
    };
    return HasMarker(first, ZOCMD_VR_READ_BORESIGHT, err) &&
           ReadSetting(ZOCMD_VR_READ_BORESIGHT, state, err, store, first);
}

int CZoCmdIF::SetMarkerBoresight(eZoCommand id, int marker, int wanted, CZoError* err,
                                 const auto&... values) {
    // `marker` is passed on unchanged, even if it means all stations, so that the read picks the
    // marker to ask and updates all the records meant.
    const auto readBack = [&](int& held) { return CmdVRReadMrkBoresightState(held, marker, err); };
    return HasMarker(zo::OneForAll(marker), id, err) && SendTo(marker, id, err, values...) &&
           Confirm(id, wanted, err, readBack);
}

int CZoCmdIF::CmdVRSetMrkBoresight(const CZoOri& angles, const int& marker, CZoError* err) {
    return SetMarkerBoresight(ZOCMD_VR_BORESIGHT, marker, TRUE, err, angles);
}

int CZoCmdIF::CmdVRSetMrkUNBoresight(const int& marker, CZoError* err) {
    return SetMarkerBoresight(ZOCMD_VR_UNBORESIGHT, marker, FALSE, err);
}
