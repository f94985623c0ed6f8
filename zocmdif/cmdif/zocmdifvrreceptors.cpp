// The receptors of a VIREL tracker.
#include "zocmdif/cmdif/zocmdif.h"
#include "zocmdif/cmdif/zocmdifpatterns.h"

namespace {

// A text message is told from data by the error field of its header. A reply without a readable
// header is not taken for text.
bool IsTextMessage(zo::ByteView reply) {
    const auto header = zo::ReadHeader(reply);
    return header && header->error == zo::kStatusText;
}

}  // namespace

// Receptors count from 1, so with 4 records 1 to 4 pass and 0 and 5 fail. The methods below index
// with `receptor - 1` on the strength of this check.
bool CZoCmdIF::HasReceptor(int receptor, eZoCommand id, CZoError* err) {
    const CZoCriticalSectionLock lock(&m_csCmd);
    return (receptor >= 1 && receptor <= m_RcpCfgArray.Size()) || Fail(err, ZOERR_INVALID_ARGUMENT, id);
}

int CZoCmdIF::CmdVRReadRcpMap(CZoVRAlignMap& map, CZoError* err) {
    return ReadSetting(ZOCMD_VR_READ_RCP_MAP, map, err, [&] { m_RcpCfgArray.Map() = map; });
}

int CZoCmdIF::CmdVRReadRcpAlign(CZoPNO& alignment, const int& receptor, CZoError* err) {
    constexpr eZoCommand kId = ZOCMD_VR_READ_RCP_ALIGN;
    const auto read = [&] {
        if (!alignment.Extract(m_strbuf)) return false;
        m_RcpCfgArray[receptor - 1] = alignment;
        return true;
    };
    // The reply waits in the shared `m_strbuf` between the send and the parse, so one lock must
    // cover both.
    const CZoCriticalSectionLock lock(&m_csCmd);
    return HasReceptor(receptor, kId, err) && SendTo(receptor, kId, err) && TakePayload(kId, err, read);
}

// The tracker's angles are read first and then converted. The caller's alignment is untouched if
// the read fails.
int CZoCmdIF::CmdVRReadRcpAlign(CZoPnQt& alignment, const int& receptor, CZoError* err) {
    CZoPNO angles;
    if (!CmdVRReadRcpAlign(angles, receptor, err)) return FALSE;
    alignment = angles;
    return TRUE;
}

// Reads the map first, to learn which receptors are aligned, and finds the anchor again once the
// alignments are in. If none is aligned, it returns without asking for any and without looking for
// the anchor.
int CZoCmdIF::CmdVRReadAllRcpAlign(CZoError* err) {
    constexpr eZoCommand kId = ZOCMD_VR_READ_RCP_ALIGN;
    const CZoCriticalSectionLock lock(&m_csCmd);
    CZoVRAlignMap map;
    if (!CmdVRReadRcpMap(map, err)) return FALSE;
    if (map.AlignedCount() == 0) return TRUE;

    if (CnxType() == ZOCNX_SERIAL) {
        CZoPNO alignment;
        for (int receptor = 1; receptor <= MaxSensorCount(); ++receptor) {
            // Over a serial line each aligned receptor costs one command: with 1 and 3 aligned,
            // two are sent.
            if (map.IsAligned(receptor) && !CmdVRReadRcpAlign(alignment, receptor, err)) return FALSE;
        }
    } else if (CnxType() == ZOCNX_USB) {
        // The reply is a record for each receptor, and the reader takes their headers too.
        const auto read = [this] { return m_RcpCfgArray.ExtractAlignments(m_strbuf, m_bTrace); };
        // The false leaves the first header in the buffer, where the test for a text message and
        // the record reader both need it.
        if (!Exchange(BuildStaCmd(kId, zo::kAllStations), kId, err, false)) return FALSE;
        // A text message comes in place of the records, so its header is parsed as that of an
        // ordinary reply, which puts the tracker's error in `err`.
        if (IsTextMessage(zo::Unread(m_strbuf)) && !ParseRspHeader(err, kId)) return FALSE;
        if (!TakePayload(kId, err, read)) return FALSE;
    }
    m_RcpCfgArray.FindAnchor();
    return TRUE;
}

// The same alignment comes in three forms: the text is sent, the angles are compared with the
// read-back, and the quaternion form is stored.
int CZoCmdIF::SetReceptorAlignment(const std::string& text, const CZoPNO& angles, const CZoPnQt& alignment,
                                   int receptor, CZoError* err) {
    constexpr eZoCommand kId = ZOCMD_VR_SET_RCP_ALIGN;
    const CZoPnQt wanted(alignment.Pos(), alignment.Qtrn());  // The read-back may overwrite the caller's.
    const auto readBack = [&](CZoPNO& held) {
        CZoVRAlignMap map;
        // The map is read as well, since setting an alignment can change which receptors count as
        // aligned. A failure of either read fails the confirmation.
        return CmdVRReadRcpAlign(held, receptor, err) && CmdVRReadRcpMap(map, err);
    };
    const CZoCriticalSectionLock lock(&m_csCmd);
    if (!HasReceptor(receptor, kId, err) || !Send(kId, err, receptor, text) ||
        !Confirm(kId, angles, err, readBack)) {
        return FALSE;
    }
    // The read-back left the tracker's angles in this record; the wanted quaternion replaces them.
    // The anchor is looked for after that, so that it rests on the final alignment.
    m_RcpCfgArray[receptor - 1] = wanted;
    m_RcpCfgArray.FindAnchor();
    return TRUE;
}

int CZoCmdIF::CmdVRSetRcpAlign(const CZoPNO& alignment, const int& receptor, CZoError* err) {
    return SetReceptorAlignment(zo::CmdText(alignment), alignment, alignment, receptor, err);
}

int CZoCmdIF::CmdVRSetRcpAlign(const CZoPnQt& alignment, const int& receptor, CZoError* err) {
    constexpr int kPrecision = 4;
    CZoPNO angles;
    // The tracker answers with angles, so the quaternion is converted to angles for the
    // comparison, though it is sent as it is.
    alignment.toPNO(angles, TRUE);
    return SetReceptorAlignment(zo::CmdText(alignment, zo::kCmdWidth, kPrecision), angles, alignment,
                                receptor, err);
}

// No alignment is sent, so there is nothing to compare. The new alignment of one receptor and the
// map are read to bring the host's records up to date.
int CZoCmdIF::CmdVRForceRcpAlign(const int& receptor, CZoError* err) {
    const int first = zo::OneForAll(receptor);
    CZoPnQt alignment;
    CZoVRAlignMap map;
    return HasReceptor(first, ZOCMD_VR_FORCE_RCP_ALIGN, err) &&
           SendTo(receptor, ZOCMD_VR_FORCE_RCP_ALIGN, err) && CmdVRReadRcpAlign(alignment, first, err) &&
           CmdVRReadRcpMap(map, err);
}

int CZoCmdIF::CmdVRReadRcpCloseRng(int& mode, const int& receptor, CZoError* err) {
    const auto store = [&] { m_RcpCfgArray[receptor - 1].CloseRangeMode() = mode; };
    return HasReceptor(receptor, ZOCMD_VR_READ_CLOSE_RANGE, err) &&
           ReadSetting(ZOCMD_VR_READ_CLOSE_RANGE, mode, err, store, receptor);
}

// Stops at the first receptor that fails; those before it keep the modes just read.
int CZoCmdIF::CmdVRReadAllRcpCloseRng(CZoError* err) {
    int mode = 0;
    for (int receptor = 1; receptor <= MaxSensorCount(); ++receptor) {
        if (!CmdVRReadRcpCloseRng(mode, receptor, err)) return FALSE;
    }
    return TRUE;
}

int CZoCmdIF::CmdVRSetRcpCloseRng(const int& mode, const int& receptor, CZoError* err) {
    constexpr eZoCommand kId = ZOCMD_VR_SET_CLOSE_RANGE;
    // Copied because the read-back stores into the record that `mode` may refer to.
    const int wanted = mode;
    const int first = zo::OneForAll(receptor);
    const auto readBack = [&](int& held) {
        const int read = CmdVRReadRcpCloseRng(held, first, err);
        if (m_bSim) held = wanted;  // Simulation compares nothing here, whatever the tracker answered.
        return read;
    };

    const CZoCriticalSectionLock lock(&m_csCmd);
    if (!HasReceptor(first, kId, err) || !SendTo(receptor, kId, err, wanted) ||
        !Confirm(kId, wanted, err, readBack)) {
        return FALSE;
    }
    for (CZoVRRcpCfg& record : zo::Addressed(m_RcpCfgArray, receptor)) record.CloseRangeMode() = wanted;
    return TRUE;
}

int CZoCmdIF::CmdVRReadRcpCharz(CZoMat3x3& charz, const int& receptor, CZoError* err) {
    return CmdReadStaCharz(charz, receptor, err);
}

int CZoCmdIF::CmdVRSetRcpCharz(const CZoMat3x3& charz, const int& receptor, CZoError* err) {
    return CmdSetStaCharz(charz, receptor, err);
}

// The flag follows the tracker's acceptance alone, with no read-back; a failed send leaves it as
// it was. Erasing works the same way.
int CZoCmdIF::CmdVRStoreRcpCfg(CZoError* err) {
    if (!Send(ZOCMD_VR_STORE_RCP_CONFIG, err)) return FALSE;
    m_RcpCfgArray.Stored() = TRUE;
    return TRUE;
}

int CZoCmdIF::CmdVREraseRcpCfg(CZoError* err) {
    if (!Send(ZOCMD_VR_ERASE_RCP_CONFIG, err)) return FALSE;
    m_RcpCfgArray.Stored() = FALSE;
    return TRUE;
}
