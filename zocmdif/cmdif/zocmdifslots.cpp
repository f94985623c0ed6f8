// What the tracker stores: configurations in labelled slots, and distortion maps.
#include <string_view>

#include "zocmdif/cmdif/zocmdif.h"
#include "zocmdif/cmdif/zocmdifpatterns.h"

int CZoCmdIF::CmdReadCurrentLabels(CZoError* err) {
    if (!HasCfgStorage()) return Fail(err, ZOERR_UNSUPPORTED, ZOCMD_READ_LABELS);
    return ReadReply(ZOCMD_READ_LABELS, err,
                     [this] { return zo::ExtractWhole(m_CfgLabels, m_strbuf, &CZoDevCfgLabels::Extract); });
}

int CZoCmdIF::CmdSetConfigLabel(const char* label, CZoError* err) {
    if (!zo::IsPlainText(label)) return Fail(err, ZOERR_INVALID_ARGUMENT, ZOCMD_SET_LABEL);

    const std::string wanted = label;
    const CZoCriticalSectionLock lock(&m_csCmd);
    if (!Send(ZOCMD_SET_LABEL, err, wanted) || !CmdReadCurrentLabels(err)) return FALSE;
    if (wanted != m_CfgLabels.CurrentLabel() &&
        !FailUnlessSimulated(err, ZOERR_COMMAND_FAILED, ZOCMD_SET_LABEL)) {
        return FALSE;
    }
    m_DevConfig.SetLabel(wanted.c_str());
    return TRUE;
}

int CZoCmdIF::SendAndReadLabels(eZoCommand id, eZoConfigSlot slot, CZoError* err) {
    constexpr DWORD kStorageWriteMs = 3000;
    if (!Send(id, err, slot)) return FALSE;
    Sleep(kStorageWriteMs);
    return CmdReadCurrentLabels(err);
}

int CZoCmdIF::CmdSaveConfiguration(const eZoConfigSlot& slot, CZoError* err) {
    const bool isStartupSlot = slot == m_CfgLabels.StartupSlot();
    if (!SendAndReadLabels(ZOCMD_SAVE_CONFIG, slot, err)) return FALSE;
    if (std::string_view(m_CfgLabels.SlotLabel(slot)) != m_CfgLabels.CurrentLabel()) {
        return FailUnlessSimulated(err, ZOERR_COMMAND_FAILED, ZOCMD_SAVE_CONFIG);
    }

    // The tracker knows its start-up slot by the label, which has just been replaced.
    return !isStartupSlot || CmdSelectConfiguration(slot, err);
}

int CZoCmdIF::CmdSelectConfiguration(const eZoConfigSlot& slot, CZoError* err) {
    return SendAndReadLabels(ZOCMD_SELECT_CONFIG, slot, err) &&
           (m_CfgLabels.StartupSlot() == slot ||
            FailUnlessSimulated(err, ZOERR_COMMAND_FAILED, ZOCMD_SELECT_CONFIG));
}

int CZoCmdIF::CmdReadMapCount(unsigned int& count, CZoError* err) {
    return ReadReply(ZOCMD_READ_MAP_COUNT, err, [&] {
        if (!m_MapLabels.ExtractCount(m_strbuf)) return false;
        count = m_MapLabels.Count();
        return true;
    });
}

int CZoCmdIF::CmdReadMapLabels(CZoError* err) {
    return ReadReply(ZOCMD_READ_MAP_LABELS, err, [this] { return m_MapLabels.Extract(m_strbuf); });
}

int CZoCmdIF::CmdEraseAllMaps(CZoError* err) {
    unsigned int count = 0;
    return Send(ZOCMD_ERASE_MAPS, err) && CmdReadMapCount(count, err) &&
           (count == 0 || Fail(err, ZOERR_COMMAND_FAILED, ZOCMD_ERASE_MAPS));
}
