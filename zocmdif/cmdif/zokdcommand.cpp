/*
 * Turns the variable arguments of a KD command into typed values, writes the payload to send and
 * stores the reply's payload in the host's records. A table gives the arguments and the kind of
 * reply for each command. The constructor takes the arguments by that table, and
 * `ArgumentsAreValid()` must pass before the other methods, which use the pointer and station
 * number unchecked. The tracker answers a set command with the value it now holds, so setting and
 * reading share their parsers, and a set also compares the answer with what was sent.
 */
#include "zocmdif/cmdif/zokdcommand.h"

#include <algorithm>

#include "zocmdif/cmdif/zocmdifpatterns.h"

namespace zo {

// One row of the table below. The station, if there is one, comes before the value in the
// arguments.
struct KdCommand::Shape {
    /// What the station argument numbers, if there is one.
    enum Station { kNoStation, kDevice, kDeviceOrAll, kSensor, kSensorOrAll };
    // An integer is kept by value. An address points to the caller's object, which a set command
    // reads from and a read command writes to, so it must stay alive until the reply has been
    // handled.
    enum Value { kNoValue, kInteger, kAddress };
    // With `kPayloadOfStation` the reply must also carry the station number that was asked for.
    enum Reply { kNoPayload, kPayload, kPayloadOfStation };

    eZoCommand id;
    Station station;
    Value value;
    Reply reply;
};

namespace {

using Shape = KdCommand::Shape;

// The configuration commands take no value, because they write from and read into the host's
// configuration directly.
constexpr Shape kShapes[] = {
    {ZOCMD_KD_WHO_AM_I, Shape::kNoStation, Shape::kNoValue, Shape::kPayload},
    {ZOCMD_KD_STATION_WHO_AM_I, Shape::kDevice, Shape::kNoValue, Shape::kPayloadOfStation},
    {ZOCMD_KD_RESTART, Shape::kNoStation, Shape::kNoValue, Shape::kNoPayload},
    {ZOCMD_KD_SINGLE_PNO, Shape::kNoStation, Shape::kNoValue, Shape::kNoPayload},
    {ZOCMD_KD_START_CONT, Shape::kNoStation, Shape::kNoValue, Shape::kNoPayload},
    {ZOCMD_KD_PREPARE_CHARZ, Shape::kNoStation, Shape::kNoValue, Shape::kNoPayload},
    {ZOCMD_KD_SET_CHARZ, Shape::kDeviceOrAll, Shape::kAddress, Shape::kPayloadOfStation},
    {ZOCMD_KD_READ_CHARZ, Shape::kDevice, Shape::kAddress, Shape::kPayloadOfStation},
    {ZOCMD_KD_SET_TWIRL_INFO, Shape::kDeviceOrAll, Shape::kAddress, Shape::kPayloadOfStation},
    {ZOCMD_KD_READ_OUTPUT_LIST, Shape::kSensor, Shape::kAddress, Shape::kPayloadOfStation},
    {ZOCMD_KD_SET_OUTPUT_LIST, Shape::kSensorOrAll, Shape::kAddress, Shape::kPayload},
    {ZOCMD_KD_READ_BORESIGHT, Shape::kSensor, Shape::kAddress, Shape::kPayloadOfStation},
    {ZOCMD_KD_SET_BORESIGHT, Shape::kSensorOrAll, Shape::kInteger, Shape::kPayloadOfStation},
    {ZOCMD_KD_READ_INCREMENT, Shape::kNoStation, Shape::kAddress, Shape::kPayload},
    {ZOCMD_KD_SET_INCREMENT, Shape::kNoStation, Shape::kInteger, Shape::kPayload},
    {ZOCMD_KD_READ_FILTER, Shape::kNoStation, Shape::kAddress, Shape::kPayload},
    {ZOCMD_KD_SET_FILTER, Shape::kNoStation, Shape::kInteger, Shape::kPayload},
    {ZOCMD_KD_READ_CONFIG, Shape::kNoStation, Shape::kNoValue, Shape::kPayload},
    {ZOCMD_KD_SET_CONFIG, Shape::kNoStation, Shape::kNoValue, Shape::kPayload},
    {ZOCMD_KD_READ_STATION_MAP, Shape::kNoStation, Shape::kAddress, Shape::kPayload},
    {ZOCMD_KD_SET_STATION_MAP, Shape::kNoStation, Shape::kInteger, Shape::kPayload},
    {ZOCMD_KD_READ_BORESIGHT_REF, Shape::kSensor, Shape::kAddress, Shape::kPayloadOfStation},
    {ZOCMD_KD_SET_BORESIGHT_REF, Shape::kSensorOrAll, Shape::kAddress, Shape::kPayloadOfStation},
    {ZOCMD_KD_READ_SOURCE_FREQ, Shape::kNoStation, Shape::kAddress, Shape::kPayload},
    {ZOCMD_KD_SET_SOURCE_FREQ, Shape::kNoStation, Shape::kInteger, Shape::kPayload},
    {ZOCMD_KD_BURN_PROM, Shape::kDeviceOrAll, Shape::kNoValue, Shape::kNoPayload},
};

// An unreadable reply is a parse error, while a readable one with another value than the one sent
// is a failed command.
eZoErrCode Whole(bool read) { return read ? ZOERR_NONE : ZOERR_PARSE_RESPONSE; }
eZoErrCode Echoed(bool same) { return same ? ZOERR_NONE : ZOERR_COMMAND_FAILED; }

}  // namespace

KdCommand::KdCommand(eZoCommand id, va_list args, CZoDevConfig& config, CZoTwirlInfoArray& characterizations)
    : m_id(id), m_config(config), m_characterizations(characterizations) {
    const Shape* const shape = std::ranges::find(kShapes, id, &Shape::id);
    // An unknown command leaves `m_shape` null and takes no arguments.
    if (shape == std::end(kShapes)) return;
    m_shape = shape;

    va_list rest;
    // Works on a copy, so that the caller's argument list is not moved on.
    va_copy(rest, args);
    if (id == ZOCMD_KD_WHO_AM_I) m_station = kAllStations;
    // Station first, then value: the order and the types must match what the caller passed, as
    // `va_arg` can check neither.
    if (shape->station != Shape::kNoStation) m_station = va_arg(rest, int);
    if (shape->value == Shape::kInteger) m_value = va_arg(rest, unsigned);
    if (shape->value == Shape::kAddress) m_address = va_arg(rest, void*);
    va_end(rest);
}

bool KdCommand::ArgumentsAreValid() const {
    // A command without a row passes. The methods that use `m_shape` directly must not be called
    // for it.
    if (!m_shape) return true;
    if (m_shape->value == Shape::kAddress && !m_address) return false;

    // The source has no output list, but the tracker takes its number where the UTH mode is set.
    if (m_station == kSourceStation &&
        (m_id == ZOCMD_KD_SET_OUTPUT_LIST || m_id == ZOCMD_KD_READ_OUTPUT_LIST)) {
        return true;
    }

    // Devices count from 0, as the source is one of them, and sensors from 1. With 5
    // characterizations, devices 0 to 4 are valid; with 4 sensor records, sensors 1 to 4.
    const auto isDevice = [this](int station) {
        return station >= 0 && station < m_characterizations.Size();
    };
    const auto isSensor = [this](int station) {
        return station >= 1 && station <= m_config.SensorCfgArray().Size();
    };
    switch (m_shape->station) {
        case Shape::kDevice: return isDevice(m_station);
        // A station number meaning all is first turned into the one whose record stands for the
        // rest; the record accessors below do the same.
        case Shape::kDeviceOrAll: return isDevice(OneForAll(m_station));
        case Shape::kSensor: return isSensor(m_station);
        case Shape::kSensorOrAll: return isSensor(OneForAll(m_station));
        default: return true;
    }
}

bool KdCommand::HasReplyPayload() const { return m_shape->reply != Shape::kNoPayload; }

bool KdCommand::IsAnsweredBy(unsigned char station) const {
    return m_shape->reply != Shape::kPayloadOfStation || station == StationByte();
}

CZoTwirlInfo& KdCommand::Characterization() const { return m_characterizations[OneForAll(m_station)]; }

// Sensor 1 is element 0. The index is not checked here.
CZoSensorCfg& KdCommand::Sensor() const { return m_config.SensorCfgArray()[OneForAll(m_station) - 1]; }

bool KdCommand::WritePayload(CZoStreamBuf& payload) const {
    switch (m_id) {
        case ZOCMD_KD_SET_CHARZ: return WriteCharz(payload);
        case ZOCMD_KD_SET_TWIRL_INFO: return Record<const CZoTwirlInfo>().SerializeForPROM(payload);
        case ZOCMD_KD_SET_OUTPUT_LIST: return Record<const CZoKDOutputList>().Serialize(payload);
        case ZOCMD_KD_SET_BORESIGHT_REF: return Record<const CZoOri>().Serialize(payload);
        case ZOCMD_KD_SET_CONFIG: return m_config.Serialize(payload);
        // The station map goes out at the full width of `m_value`; the other integers go out as
        // one byte.
        case ZOCMD_KD_SET_STATION_MAP: return SerializeAll(payload, m_value);
        default:
            // A command without an integer has nothing more to write, which counts as success.
            return m_shape->value != Shape::kInteger ||
                   SerializeAll(payload, static_cast<std::uint8_t>(m_value));
    }
}

/// The tracker takes no matrix by itself, only the whole PROM image.
bool KdCommand::WriteCharz(CZoStreamBuf& payload) const {
    // The matrix is put into a copy, so the host's own record stays as it was until the tracker's
    // answer confirms the change.
    CZoTwirlInfo changed = Characterization();
    changed.SetCharz(Record<const CZoMat3x3>(), kMainCharz);
    if (ZoDebug::IsOn(0)) {
        std::wstring listing;
        changed.ToPROMDispString(listing);
        ZoDebug::ZODOUT0("KD_STA_CHARZ_SET:\r\n%s", listing.c_str());
    }
    return changed.SerializeForPROM(payload);
}

eZoErrCode KdCommand::ReadPayload(CZoStreamBuf& reply, unsigned long allStations) const {
    switch (m_id) {
        case ZOCMD_KD_WHO_AM_I: return Whole(m_config.ExtractTrkWhoAmI(reply));
        case ZOCMD_KD_STATION_WHO_AM_I: return ReadIdentity(reply);
        case ZOCMD_KD_READ_CHARZ:
        case ZOCMD_KD_SET_CHARZ:
        case ZOCMD_KD_SET_TWIRL_INFO: return ReadPromImage(reply);
        case ZOCMD_KD_READ_OUTPUT_LIST:
        case ZOCMD_KD_SET_OUTPUT_LIST: return ReadOutputList(reply);
        case ZOCMD_KD_READ_CONFIG:
        case ZOCMD_KD_SET_CONFIG: return Whole(m_config.Extract(reply));
        case ZOCMD_KD_READ_STATION_MAP:
        case ZOCMD_KD_SET_STATION_MAP: return ReadStationMap(reply, allStations);
        case ZOCMD_KD_READ_BORESIGHT_REF:
        case ZOCMD_KD_SET_BORESIGHT_REF: return ReadBoresightReference(reply);
        default: return ReadByte(reply);
    }
}

// Takes an identity reply that another station sent than the one asked. It goes into the record of
// the sender; a station without a record is ignored, and an unreadable reply is not reported.
void KdCommand::ReadStrayPayload(CZoStreamBuf& reply, unsigned char station) const {
    if (m_id != ZOCMD_KD_STATION_WHO_AM_I || station >= m_characterizations.Size()) return;
    ExtractWhole(m_characterizations[station], reply, &CZoTwirlInfo::ExtractDevInfo);
}

eZoErrCode KdCommand::ReadIdentity(CZoStreamBuf& reply) const {
    constexpr int kSourceProduct = 0x145;
    constexpr int kSensorProduct = 0x152;
    if (!ExtractWhole(Characterization(), reply, &CZoTwirlInfo::ExtractDevInfo)) return ZOERR_PARSE_RESPONSE;
    // Set after the extraction, so that the product number follows from the station and not from
    // the reply.
    Characterization().DevInfo().SetProdID(m_station == kSourceStation ? kSourceProduct : kSensorProduct);
    return ZOERR_NONE;
}

eZoErrCode KdCommand::ReadPromImage(CZoStreamBuf& reply) const {
    // Parsed into a temporary and compared before it is stored, because the caller's object may be
    // the very record. After a mismatch the record keeps its old contents.
    CZoTwirlInfo held;
    if (!held.ExtractByType(reply)) return ZOERR_PARSE_RESPONSE;
    // After setting a matrix only the main matrix is compared; after setting the whole image,
    // everything is.
    if (m_id == ZOCMD_KD_SET_CHARZ && held.Charz(kMainCharz) != Record<const CZoMat3x3>()) {
        return ZOERR_COMMAND_FAILED;
    }
    if (m_id == ZOCMD_KD_SET_TWIRL_INFO && held != Record<const CZoTwirlInfo>()) return ZOERR_COMMAND_FAILED;

    Characterization() = held;
    if (m_id == ZOCMD_KD_READ_CHARZ) Record<CZoMat3x3>() = held.Charz(kMainCharz);
    return ZOERR_NONE;
}

eZoErrCode KdCommand::ReadOutputList(CZoStreamBuf& reply) const {
    CZoKDOutputList held;
    if (!held.Extract(reply)) return ZOERR_PARSE_RESPONSE;
    if (m_id == ZOCMD_KD_READ_OUTPUT_LIST) {
        Record<CZoOutputList>() = held;
    } else if (!std::ranges::equal(held, CZoKDOutputList(Record<const CZoKDOutputList>()))) {
        // A copy has the items that the word stands for, and only the word was sent.
        return ZOERR_COMMAND_FAILED;
    }
    // Uses the station as given, so a request for all stations reaches the configuration as such.
    m_config.SetOutputDataList(held, m_station);
    return ZOERR_NONE;
}

eZoErrCode KdCommand::ReadStationMap(CZoStreamBuf& reply, unsigned long allStations) const {
    constexpr std::uint32_t kEveryStation = 0xFFFFFFFF;
    std::uint32_t held = 0;
    if (!ExtractAll(reply, held)) return ZOERR_PARSE_RESPONSE;
    if (m_id == ZOCMD_KD_READ_STATION_MAP) {
        // One assignment chain fills both the caller's variable and the configuration.
        m_config.SetStationMap(Record<unsigned long>() = held);
        return ZOERR_NONE;
    }
    // A map with all bits set is stored as the caller's `allStations`. The configuration takes the
    // tracker's answer even if the comparison below fails.
    m_config.SetStationMap(held == kEveryStation ? allStations : held);
    // The exclusive or leaves the bits that differ: 7 sent and 5 held leave 2, a failure if that
    // bit is within the mask.
    return Echoed(((held ^ m_value) & kStationMapMask) == 0);
}

eZoErrCode KdCommand::ReadBoresightReference(CZoStreamBuf& reply) const {
    CZoOri held;
    if (!held.Extract(reply)) return ZOERR_PARSE_RESPONSE;
    if (m_id == ZOCMD_KD_READ_BORESIGHT_REF) Record<CZoOri>() = held;

    // Compared before it is stored, since the caller's angles may be the very record.
    const eZoErrCode outcome = Echoed(m_id == ZOCMD_KD_READ_BORESIGHT_REF || held == Record<const CZoOri>());
    // Stored even if it differs from what was sent, as it is what the tracker holds.
    Sensor().KDISBoreRefAng() = held;
    return outcome;
}

/// The settings that travel as one byte.
eZoErrCode KdCommand::ReadByte(CZoStreamBuf& reply) const {
    std::uint8_t held = 0;
    if (!ExtractAll(reply, held)) return ZOERR_PARSE_RESPONSE;
    switch (m_id) {
        // A read command hands the byte to the caller and falls through to store it like the set
        // command. The type given to `Record` must match the variable whose address the caller
        // passed.
        case ZOCMD_KD_READ_BORESIGHT: Record<int>() = held; [[fallthrough]];
        case ZOCMD_KD_SET_BORESIGHT: Sensor().BoreSighted() = held; break;
        case ZOCMD_KD_READ_INCREMENT: Record<int>() = held; [[fallthrough]];
        case ZOCMD_KD_SET_INCREMENT: m_config.KDIncrementEn() = held; break;
        case ZOCMD_KD_READ_FILTER: Record<unsigned char>() = held; [[fallthrough]];
        case ZOCMD_KD_SET_FILTER: m_config.KDPnoFilter() = held; break;
        case ZOCMD_KD_READ_SOURCE_FREQ: Record<unsigned int>() = held; [[fallthrough]];
        // Both source frequency commands end here, so any new command that reaches this method
        // needs a case of its own above.
        default: m_characterizations[kSourceStation].SetFreqSet(held); break;
    }
    // A set fails if the byte differs from the full value asked for. A value of 257 travels as 1,
    // so even an exact echo of that byte does not match.
    return Echoed(m_shape->value != Shape::kInteger || held == m_value);
}

}  // namespace zo
