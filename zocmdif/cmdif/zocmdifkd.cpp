// The binary commands of the KELMARDON tracker.
#include "zocmdif/cmdif/zocmdif.h"
#include "zocmdif/cmdif/zocmdifpatterns.h"
#include "zocmdif/cmdif/zokdcommand.h"

int CZoCmdIF::CmdKD(eZoCommand id, CZoError* err, ...) {
    va_list args;
    va_start(args, err);
    const int succeeded = ExchangeBinary(id, err, args);
    va_end(args);
    return succeeded;
}

int CZoCmdIF::ExchangeBinary(eZoCommand id, CZoError* err, va_list args) {
    constexpr int kPromBurnMs = 1000;
    const CZoCriticalSectionLock lock(&m_csCmd);
    const zo::KdCommand command(id, args, m_DevConfig, m_TwirlInfoArray);
    if (!command.ArgumentsAreValid()) return Fail(err, ZOERR_INVALID_ARGUMENT, id);

    unsigned char station = 0;
    CZoStreamBuf payload;
    if (!SerializeBinCmdArgs(station, args, payload, id)) {
        return command.IsKnown() && Fail(err, ZOERR_BUILD_COMMAND, id);
    }
    payload.SetupG();
    const zo::ByteView bytes = zo::Unread(payload);
    if (!BuildPureBinCmd(id, station, bytes.data(), static_cast<unsigned short>(bytes.size()))) {
        return Fail(err, ZOERR_BUILD_COMMAND, id);
    }

    const bool burns = id == ZOCMD_KD_BURN_PROM;
    return ProcessCmd(err, id, FALSE, 0, burns ? kPromBurnMs : 0) && ProcessRsp(args, err, id, !burns);
}

int CZoCmdIF::SerializeBinCmdArgs(unsigned char& station, va_list args, CZoStreamBuf& payload,
                                  eZoCommand id) {
    const zo::KdCommand command(id, args, m_DevConfig, m_TwirlInfoArray);
    if (!command.IsKnown()) {
        ZoDebug::ZODOUT0("CZoCmdIF::SerializeBinCmdArgs : Unconfigured command code %d\r\n", id);
        return FALSE;
    }
    station = command.StationByte();
    return command.ArgumentsAreValid() && command.WritePayload(payload);
}

int CZoCmdIF::ProcessRsp(va_list args, CZoError* err, eZoCommand id, int checkHeader) {
    const zo::KdCommand command(id, args, m_DevConfig, m_TwirlInfoArray);
    if (!command.IsKnown()) {
        ZoDebug::ZODOUT0("CZoCmdIF::ProcessRsp : Unconfigured command code %d\r\n", id);
        return FALSE;
    }
    if (!command.ArgumentsAreValid()) return Fail(err, ZOERR_INVALID_ARGUMENT, id);

    _BIN_HDR_STRUCT header = {};
    if (checkHeader && !ParseRspHeader(&header, err, id)) return FALSE;
    if (!command.HasReplyPayload()) return TRUE;
    if (RefuseDeviceText(id, err)) return FALSE;

    const CZoCriticalSectionLock lock(&m_csDelivery);
    if (checkHeader && !command.IsAnsweredBy(header.station)) {
        command.ReadStrayPayload(m_strbuf, header.station);
        return Fail(err, ZOERR_PARSE_RESPONSE, id);
    }
    const eZoErrCode outcome = command.ReadPayload(m_strbuf, MaxStationMap());
    return outcome == ZOERR_NONE || Fail(err, outcome, id);
}

int CZoCmdIF::CmdKDReadFilter(unsigned char& filter, CZoError* err) {
    return CmdKD(ZOCMD_KD_READ_FILTER, err, &filter);
}

int CZoCmdIF::CmdKDSetFilter(const unsigned char& filter, CZoError* err) {
    return CmdKD(ZOCMD_KD_SET_FILTER, err, filter);
}

int CZoCmdIF::CmdKDReadIncrement(int& enabled, CZoError* err) {
    return CmdKD(ZOCMD_KD_READ_INCREMENT, err, &enabled);
}

int CZoCmdIF::CmdKDSetIncrement(const int& enabled, CZoError* err) {
    return CmdKD(ZOCMD_KD_SET_INCREMENT, err, enabled);
}

int CZoCmdIF::CmdKDReadStaBoresight(const int& station, int& boresighted, CZoError* err) {
    return CmdKD(ZOCMD_KD_READ_BORESIGHT, err, station, &boresighted);
}

int CZoCmdIF::CmdKDSetStaBoresight(const int& station, const int& boresighted, CZoError* err) {
    return CmdKD(ZOCMD_KD_SET_BORESIGHT, err, station, boresighted);
}

int CZoCmdIF::CmdKDReadStaISBoresightRef(const int& station, CZoOri& angles, CZoError* err) {
    return CmdKD(ZOCMD_KD_READ_BORESIGHT_REF, err, station, &angles);
}

int CZoCmdIF::CmdKDSetStaISBoresightRef(const int& station, const CZoOri& angles, CZoError* err) {
    return CmdKD(ZOCMD_KD_SET_BORESIGHT_REF, err, station, &angles);
}

int CZoCmdIF::CmdKDSetStaTwirlInfo(const int& station, const CZoTwirlInfo& info, CZoError* err) {
    return HasTwirlRecord(zo::OneForAll(station), ZOCMD_KD_SET_TWIRL_INFO, err) &&
           CmdKD(ZOCMD_KD_PREPARE_CHARZ, err) && CmdKD(ZOCMD_KD_SET_TWIRL_INFO, err, station, &info);
}

int CZoCmdIF::CmdKDBurnStaProm(const int& station, CZoError* err) {
    return CmdKD(ZOCMD_KD_BURN_PROM, err, station);
}
