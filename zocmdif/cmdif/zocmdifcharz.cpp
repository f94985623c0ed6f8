// The characterization of the source and the sensors.
#include "zocmdif/cmdif/zocmdif.h"
#include "zocmdif/cmdif/zocmdifpatterns.h"

bool CZoCmdIF::HasTwirlRecord(int station, eZoCommand id, CZoError* err) {
    return (station >= 0 && station < m_TwirlInfoArray.Size()) || Fail(err, ZOERR_INVALID_ARGUMENT, id);
}

/// Has `extract(record)` read the reply into the station's record. The value is then `part(record)`.
int CZoCmdIF::ReadTwirl(eZoCommand id, auto& value, int station, CZoError* err, const auto& extract,
                        const auto& part) {
    station = zo::OneForAll(station);
    const auto read = [&] {
        CZoTwirlInfo& record = m_TwirlInfoArray[station];
        if (!zo::ExtractWhole(record, m_strbuf, extract)) return false;
        value = std::invoke(part, record);
        return true;
    };
    return HasTwirlRecord(station, id, err) && ReadReply(id, err, read, station);
}

/// Sends `argument`, the form in which the command carries the value.
int CZoCmdIF::SetTwirl(eZoCommand id, const auto& value, const auto& argument, int station, CZoError* err,
                       auto twin, const auto& setter) {
    const int first = zo::OneForAll(station);
    const auto readBack = [&](auto& held) { return std::invoke(twin, this, held, station, err); };
    const auto store = [&](const auto& wanted) { std::invoke(setter, m_TwirlInfoArray[first], wanted); };
    return HasTwirlRecord(first, id, err) && SendTo(station, id, err, argument) &&
           Confirm(id, value, err, readBack, store);
}

int CZoCmdIF::CmdReadStaWhoAmI(const int& station, CZoError* err) {
    if (!HasTwirlRecord(station, ZOCMD_STATION_WHO_AM_I, err)) return FALSE;
    if (IsKelmardon()) return CmdKD(ZOCMD_KD_STATION_WHO_AM_I, err, station);
    const auto read = [&] {
        return zo::ExtractWhole(m_TwirlInfoArray[station], m_strbuf, &CZoTwirlInfo::ExtractDevInfo);
    };
    return ReadReply(ZOCMD_STATION_WHO_AM_I, err, read, station);
}

int CZoCmdIF::CmdReadStaCharz(CZoMat3x3& charz, const int& station, CZoError* err) {
    if (IsKelmardon()) return CmdKD(ZOCMD_KD_READ_CHARZ, err, zo::OneForAll(station), &charz);
    const auto extract = [](CZoTwirlInfo& record, CZoStreamBuf& buf) {
        return record.ExtractCharz(buf, zo::kMainCharz);
    };
    const auto part = [](CZoTwirlInfo& record) { return record.Charz(zo::kMainCharz); };
    return ReadTwirl(ZOCMD_READ_CHARZ, charz, station, err, extract, part);
}

int CZoCmdIF::CmdSetStaCharz(const CZoMat3x3& charz, const int& station, CZoError* err) {
    if (IsKelmardon()) {
        return HasTwirlRecord(zo::OneForAll(station), ZOCMD_KD_SET_CHARZ, err) &&
               CmdKD(ZOCMD_KD_PREPARE_CHARZ, err) && CmdKD(ZOCMD_KD_SET_CHARZ, err, station, &charz);
    }
    const auto setter = [](CZoTwirlInfo& record, const CZoMat3x3& wanted) {
        record.SetCharz(wanted, zo::kMainCharz);
    };
    return SetTwirl(ZOCMD_SET_CHARZ, charz, charz, station, err, &CZoCmdIF::CmdReadStaCharz, setter);
}

int CZoCmdIF::CmdReadStaNonConcety(CZoMat3x3& matrix, const int& station, CZoError* err) {
    const auto extract = [](CZoTwirlInfo& record, CZoStreamBuf& buf) {
        return record.ExtractNonConcety(buf);
    };
    const auto part = [](CZoTwirlInfo& record) { return record.NonConcety(); };
    return ReadTwirl(ZOCMD_READ_NON_CONCETY, matrix, station, err, extract, part);
}

int CZoCmdIF::CmdSetStaNonConcety(const CZoMat3x3& matrix, const int& station, CZoError* err) {
    return SetTwirl(ZOCMD_SET_NON_CONCETY, matrix, matrix, station, err, &CZoCmdIF::CmdReadStaNonConcety,
                    &CZoTwirlInfo::SetNonConcety);
}

int CZoCmdIF::CmdReadStaFSData(CZoFSData& aperture, const int& station, CZoError* err) {
    const auto extract = [](CZoTwirlInfo& record, CZoStreamBuf& buf) { return record.ExtractFSData(buf); };
    const auto part = [](CZoTwirlInfo& record) { return record.FSData(); };
    return ReadTwirl(ZOCMD_READ_FS_DATA, aperture, station, err, extract, part);
}

int CZoCmdIF::CmdSetStaFSData(const CZoFSData& aperture, const int& station, CZoError* err) {
    return SetTwirl(ZOCMD_SET_FS_DATA, aperture, aperture, station, err, &CZoCmdIF::CmdReadStaFSData,
                    &CZoTwirlInfo::SetFSData);
}

int CZoCmdIF::CmdReadStaTipOffset(CZoPoint& offset, const int& station, CZoError* err) {
    const auto part = [](CZoTwirlInfo& record) { return record.TipOffset(); };
    return ReadTwirl(ZOCMD_READ_TIP_OFFSET, offset, station, err, &CZoTwirlInfo::ExtractTipOffset, part);
}

int CZoCmdIF::CmdSetStaTipOffset(const CZoPoint& offset, const int& station, CZoError* err) {
    constexpr int kWidth = 12;
    constexpr int kPrecision = 8;
    return SetTwirl(ZOCMD_SET_TIP_OFFSET, offset, zo::CmdText(offset, kWidth, kPrecision), station, err,
                    &CZoCmdIF::CmdReadStaTipOffset, &CZoTwirlInfo::SetTipOffset);
}

int CZoCmdIF::CmdReadStaCableLen(unsigned int& length, const int& station, CZoError* err) {
    return ReadTwirl(ZOCMD_READ_CABLE_LENGTH, length, station, err, &CZoTwirlInfo::ExtractCableLenMap,
                     &CZoTwirlInfo::CableLen);
}

int CZoCmdIF::CmdSetStaCableLen(const unsigned int& length, const int& station, CZoError* err) {
    return SetTwirl(ZOCMD_SET_CABLE_LENGTH, length, length, station, err, &CZoCmdIF::CmdReadStaCableLen,
                    &CZoTwirlInfo::SetCableLen);
}

int CZoCmdIF::CmdReadStaExtCharz(CZoExtSensChx& chx, const int& station, CZoError* err) {
    const auto extract = [](CZoTwirlInfo& record, CZoStreamBuf& buf) {
        return record.ExtractExtSensChx(buf, TRUE);
    };
    const auto part = [](CZoTwirlInfo& record) { return record.ExtSensChx(); };
    return ReadTwirl(ZOCMD_READ_EXT_CHARZ, chx, station, err, extract, part);
}

int CZoCmdIF::CmdSetStaExtCharz(const CZoExtSensChx& chx, const int& station, CZoError* err) {
    return SetTwirl(ZOCMD_SET_EXT_CHARZ, chx, chx, station, err, &CZoCmdIF::CmdReadStaExtCharz,
                    &CZoTwirlInfo::SetExtSensChx);
}

int CZoCmdIF::CmdReadStaTwirlInfo(const int& station, CZoError* err) {
    CZoMat3x3 matrix;
    if (IsKelmardon()) return CmdKD(ZOCMD_KD_READ_CHARZ, err, station, &matrix);
    if (!CmdReadStaWhoAmI(station, err) || !CmdReadStaCharz(matrix, station, err)) return FALSE;

    if (VIRELType()) {
        const CZoCriticalSectionLock lock(&m_csDelivery);
        CZoTwirlInfo& record = m_TwirlInfoArray[station];
        record.SetNonConcety({});
        record.SetFSData({});
        record.SetTipOffset({});
        return TRUE;
    }
    CZoFSData aperture;
    CZoPoint offset;
    return CmdReadStaNonConcety(matrix, station, err) &&
           (station == zo::kSourceStation ? CmdReadStaFSData(aperture, station, err)
                                          : CmdReadStaTipOffset(offset, station, err));
}

int CZoCmdIF::CmdPullTwirlInfo(CZoError* err) {
    int succeeded = TRUE;
    for (int station = zo::kSourceStation; station <= MaxSensorCount(); ++station) {
        if (!CmdReadStaTwirlInfo(station, err)) succeeded = FALSE;
    }
    return succeeded;
}

// The source's frequency set and power level belong to the whole tracker: their formats take no station.

int CZoCmdIF::CmdReadSrcFreq(unsigned int& frequencySet, CZoError* err) {
    if (IsKelmardon()) return CmdKD(ZOCMD_KD_READ_SOURCE_FREQ, err, &frequencySet);
    return ReadTwirl(ZOCMD_READ_SOURCE_FREQ, frequencySet, zo::kSourceStation, err,
                     &CZoTwirlInfo::ExtractFreqSetMap, &CZoTwirlInfo::FreqSet);
}

int CZoCmdIF::CmdSetSrcFreq(const unsigned int& frequencySet, CZoError* err) {
    if (IsKelmardon()) return CmdKD(ZOCMD_KD_SET_SOURCE_FREQ, err, frequencySet);
    const auto readBack = [&](unsigned int& held) { return CmdReadSrcFreq(held, err); };
    const auto store = [this](unsigned char wanted) {
        m_TwirlInfoArray[zo::kSourceStation].SetFreqSet(wanted);
    };
    return Send(ZOCMD_SET_SOURCE_FREQ, err, frequencySet) &&
           Confirm(ZOCMD_SET_SOURCE_FREQ, frequencySet, err, readBack, store);
}

int CZoCmdIF::CmdReadSrcPowerLev(unsigned int& level, CZoError* err) {
    return ReadTwirl(ZOCMD_READ_POWER_LEVEL, level, zo::kSourceStation, err, &CZoTwirlInfo::ExtractCurrLev,
                     &CZoTwirlInfo::CurrLev);
}

int CZoCmdIF::CmdSetSrcPowerLev(const unsigned int& level, CZoError* err) {
    const auto readBack = [&](unsigned int& held) { return CmdReadSrcPowerLev(held, err); };
    const auto store = [this](unsigned char wanted) {
        m_TwirlInfoArray[zo::kSourceStation].SetCurrLev(wanted);
    };
    return Send(ZOCMD_SET_POWER_LEVEL, err, level) &&
           Confirm(ZOCMD_SET_POWER_LEVEL, level, err, readBack, store);
}
