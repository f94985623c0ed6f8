#include "tests/support/tracker_encoding.h"

#include <algorithm>
#include <bit>

namespace zo::test {
namespace {

constexpr std::uint32_t kTimePerFrame = 4;

/// The items of a KELMARDON's output word with their bits, in the order in which they are sent.
constexpr std::pair<int, int> kOutputWordBits[] = {
    {kItemPosition, 0},   {kItemAngles, 1},        {kItemQuaternion, 2},
    {kItemCosines, 3},    {kItemSignalToNoise, 8}, {kItemRaw, 4},
    {kItemNormalised, 7}, {kItemCalibrated, 5},    {kItemAdjusted, 6},
};
constexpr int kUthFramesShift = 9;

constexpr std::size_t kSourceReserve = 6, kSensorReserve = 16, kSealSize = 4;
/// The one value of `Prom::extended` that an image holds as an integer.
constexpr std::size_t kCableLength = 15;

/// An ASCII payload is its 32-bit words in decimal. The host reads only that of the output format.
std::string AsText(Bytes payload) {
    payload.resize((payload.size() + 3) / 4 * 4);
    std::string text;
    for (Decoder decoder(payload); !decoder.AtEnd();) {
        text.append(" ").append(std::to_string(decoder.Unsigned(4)));
    }
    return text;
}

std::uint32_t FlagsWord(const TrackerSettings& s) {
    return (s.binary & 1) << 1 | (s.metric & 1) << 2 | (s.syncMode & 3) << 3 | (s.verbosity & 7) << 5 |
           (s.algorithm & 3) << 8 | (s.stationMap & 0xFFFF) << 10 | (s.echo & 1) << 26 |
           (s.buffered & 1) << 27;
}

/// One run of a dump: the same part of every station's settings.
template <typename Part>
Bytes PerStation(const TrackerState& state, Part part) {
    Bytes bytes;
    for (int i = 0; i < state.StationCount(); ++i) bytes += part(state.settings.stations[i]);
    return bytes;
}

Bytes KelmardonDump(const TrackerState& state) {
    return PerStation(state, [](auto& s) { return U32(OutputWordOf(s)); }) +
           PerStation(state, [](auto& s) { return U8(s.boresighted); }) + U8(state.settings.poseFilter);
}

Bytes SensorPartOfDump(const TrackerState& state) {
    return EncodeAll(state.settings.sourceFrame, state.settings.frameRate) + PerStation(state, [](auto& s) {
               return EncodeAll(s.alignment, s.hemisphere, s.boresight, s.stylusMode);
           });
}

Bytes MarkerPartOfDump(const TrackerState& state) {
    const TrackerSettings& settings = state.settings;
    Bytes bytes = EncodeAll(settings.frameRate, settings.autoLaunch, settings.autoLaunchCriteria) +
                  PerStation(state, [](auto& s) { return F32(s.increments[0]); }) +
                  PerStation(state, [](auto& s) { return F32(s.increments[1]); });
    if (state.model == Model::kVirel2) {
        bytes += EncodeAll(state.receptors[0].closeRange, state.receptors[1].closeRange);
    }
    return bytes;
}

/// Appends the CRC-16/MAXIM-DOW of all the bytes, as 32 bits.
Bytes Sealed(const Bytes& bytes) {
    constexpr unsigned kReflectedPolynomial = 0xA001;
    unsigned crc = 0;
    for (const unsigned char byte : bytes) {
        crc ^= byte;
        for (int bit = 0; bit < 8; ++bit) crc = crc >> 1 ^ (crc & 1 ? kReflectedPolynomial : 0);
    }
    return bytes + U32(crc ^ 0xFFFF);
}

bool IsSource(const Prom& prom) { return prom.identity >> 24 == Prom::kSource >> 24; }

void ReadExtension(Decoder& decoder, Prom& prom) {
    decoder.Read(prom.trackerType, prom.calibrationModel, prom.extended);
    prom.extended[kCableLength] = static_cast<float>(std::bit_cast<int>(prom.extended[kCableLength]));
}

Bytes EncodeExtension(Prom prom) {
    prom.extended[kCableLength] = std::bit_cast<float>(static_cast<int>(prom.extended[kCableLength]));
    return EncodeAll(prom.trackerType, prom.calibrationModel, prom.extended);
}

}  // namespace

Bytes Encode(const std::vector<int>& outputList) {
    Bytes block;
    for (const int item : outputList) block += U32(item);
    block += U32(-1);
    block.resize(4 * kOutputListSlots);
    return block;
}

std::uint32_t Decoder::Unsigned(int width) {
    std::uint32_t value = 0;
    for (int i = 0; i < width; ++i) value |= std::uint32_t{m_bytes.at(m_position++)} << (8 * i);
    return value;
}

void Decoder::ReadOne(float& value) { value = std::bit_cast<float>(Unsigned(4)); }

void Decoder::ReadOne(std::string& label) {
    label.resize(kLabelSize);
    for (char& character : label) character = static_cast<char>(Unsigned(1));
    label.resize(std::min(label.find('\0'), kLabelSize - 1));
}

Bytes EncodeReply(const TrackerState& state, int station, char letter, const Bytes& payload, int error) {
    if (state.settings.binary) return Record(PreambleOf(state.model), station, letter, payload, error);
    return U8('0' + station / 10) + U8('0' + station % 10) + U8(letter) + U8(error) +
           Text(AsText(payload) + "\r\n");
}

Bytes TakeFrame(TrackerState& state, char letter) {
    Bytes frame;
    for (int number = 1; number <= state.StationCount(); ++number) {
        if (!(state.ActiveMap() & BitOf(number))) continue;
        const StationSettings& station = state.settings.stations[number - 1];
        const Sample sample{state.poseOf(state.nextFrame, number), state.nextFrame, state.timeStamp};
        const Bytes payload =
            StationPayload(station.uthList.empty() ? station.outputList : station.uthList, sample);
        frame += EncodeReply(state, number, letter, payload, state.frameError);
    }
    ++state.nextFrame;
    state.timeStamp += kTimePerFrame;
    return frame.empty() ? EncodeReply(state, 0, letter, {}, state.frameError) : frame;
}

Bytes EncodeWhoAmI(const TrackerState& state) {
    const int markers = state.model == Model::kVirel2 ? state.frequencies : 0;
    return U8(state.sensors) + U8(static_cast<int>(state.model)) + U8(markers) + Zeros(5) +
           Text(state.whoAmI) + U8(0);
}

Bytes EncodeDump(const TrackerState& state) {
    if (state.model == Model::kKelmardon) return KelmardonDump(state);
    const TrackerSettings& s = state.settings;
    return EncodeAll(s.label, s.baudCode | s.parity << 3, FlagsWord(s), s.attitudeFilter, s.positionFilter) +
           (state.HasMarkers() ? MarkerPartOfDump(state) : SensorPartOfDump(state)) +
           PerStation(state, [](auto& station) { return Encode(station.outputList); });
}

std::uint32_t OutputWordOf(const StationSettings& station) {
    std::uint32_t word = station.uthFrames << kUthFramesShift;
    for (const auto& [item, bit] : kOutputWordBits) {
        if (std::ranges::count(station.outputList, item) > 0) word |= 1u << bit;
    }
    return word;
}

void SetOutputWord(StationSettings& station, std::uint32_t word) {
    station.uthFrames = static_cast<std::uint8_t>(word >> kUthFramesShift);
    station.outputList.clear();
    for (const auto& [item, bit] : kOutputWordBits) {
        if (!(word & 1u << bit)) continue;
        station.outputList.push_back(item);
        if (item >= kItemCalibrated && item <= kItemAdjusted) break;  // One matrix at most.
    }
}

Bytes EncodePromImage(const Prom& prom) {
    const Bytes start = EncodeAll(prom.identity, prom.serial, prom.charz, prom.nonConcentricity);
    if (IsSource(prom)) {
        return Sealed(start + Encode(prom.aperture) + U8(prom.frequency) + U8(prom.powerLevel) +
                      Zeros(kSourceReserve));
    }
    const Bytes image = Sealed(start + EncodeAll(prom.tipOffset, prom.cable) + Zeros(kSensorReserve));
    return prom.cable & Prom::kExtended ? Sealed(image + EncodeExtension(prom)) : image;
}

std::optional<Prom> DecodePromImage(const Bytes& image) {
    Decoder decoder(image);
    Prom prom;
    decoder.Read(prom.identity, prom.serial, prom.charz, prom.nonConcentricity);
    if (IsSource(prom)) {
        decoder.Read(prom.aperture);
        prom.frequency = static_cast<int>(decoder.Unsigned(1));
        prom.powerLevel = static_cast<int>(decoder.Unsigned(1));
    } else {
        decoder.Read(prom.tipOffset, prom.cable);
        decoder.Skip(kSensorReserve + kSealSize);
        if (prom.cable & Prom::kExtended) ReadExtension(decoder, prom);
    }
    if (EncodePromImage(prom) != image) return std::nullopt;
    return prom;
}

}  // namespace zo::test
