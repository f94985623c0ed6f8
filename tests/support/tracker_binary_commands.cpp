// The commands of the KELMARDON. One that carries data sets; with or without, the reply holds the value.
#include <algorithm>
#include <stdexcept>

#include "tests/support/tracker_commands.h"

namespace zo::test::tracker {
namespace {

constexpr int kAllStations = 0xFF;

struct BinaryRequest {
    /// Calls `set(number, decoder)` for the stations named if there is data. Returns the station to report.
    template <typename Set>
    int SetStations(int lowest, Set set) const {
        const bool all = station == kAllStations;
        Require(all || (station >= lowest && station <= state.sensors), kStationOutOfRange);
        const int first = all ? 1 : station, last = all ? state.sensors : station;
        for (int n = first; n <= last && !data.empty(); ++n) set(n, Decoder(data));
        return first;
    }

    StationSettings& Station(int number) const { return state.settings.stations[number - 1]; }

    TrackerState& state;
    int station;
    Bytes data;
};

int Byte(Decoder& data) { return static_cast<int>(data.Unsigned(1)); }

Bytes ByteSetting(const BinaryRequest& request, int& value) {
    if (!request.data.empty()) value = request.data[0];
    return U8(value);
}

Bytes PoseFilter(const BinaryRequest& request) {
    return ByteSetting(request, request.state.settings.poseFilter);
}
Bytes Increment(const BinaryRequest& request) {
    return ByteSetting(request, request.state.settings.incrementEnabled);
}
Bytes Frequency(const BinaryRequest& request) {
    return ByteSetting(request, request.state.proms[0].frequency);
}
Bytes Acknowledge(const BinaryRequest&) { return {}; }

Bytes WhoAmI(const BinaryRequest& request) {
    if (request.station == kAllStations) return EncodeWhoAmI(request.state);
    Require(request.station <= request.state.sensors, kStationOutOfRange);
    const Prom& prom = request.state.proms[request.station];
    return EncodeAll(prom.identity, prom.serial);
}

Bytes StationMap(const BinaryRequest& request) {
    std::uint32_t& map = request.state.settings.stationMap;
    if (!request.data.empty()) map = Decoder(request.data).Unsigned(4) & MapOfFirst(request.state.sensors);
    return U32(map);
}

Bytes OutputList(const BinaryRequest& request) {
    const auto set = [&](int n, Decoder data) { SetOutputWord(request.Station(n), data.Unsigned(4)); };
    return U32(OutputWordOf(request.Station(request.SetStations(1, set))));
}

Bytes Boresight(const BinaryRequest& request) {
    const auto set = [&](int n, Decoder data) { request.Station(n).boresighted = Byte(data); };
    return U8(request.Station(request.SetStations(1, set)).boresighted);
}

Bytes BoresightReference(const BinaryRequest& request) {
    auto& references = request.state.boresightReferences;
    const auto set = [&](int n, Decoder data) { data.Read(references[n - 1]); };
    return Encode(references[request.SetStations(1, set) - 1]);
}

Bytes PromImage(const BinaryRequest& request) {
    const auto set = [&](int n, const Decoder&) {
        const std::optional<Prom> prom = DecodePromImage(request.data);
        Require(prom.has_value(), kPromFailed);
        request.state.proms[n] = *prom;
    };
    return EncodePromImage(request.state.proms[request.SetStations(0, set)]);
}

Bytes Dump(const BinaryRequest& request) {
    TrackerState& state = request.state;
    if (!request.data.empty()) {
        Require(request.data.size() == EncodeDump(state).size(), kInvalidParameter);
        Decoder data(request.data);
        for (int n = 1; n <= state.sensors; ++n) SetOutputWord(request.Station(n), data.Unsigned(4));
        for (int n = 1; n <= state.sensors; ++n) request.Station(n).boresighted = Byte(data);
        state.settings.poseFilter = Byte(data);
    }
    return EncodeDump(state);
}

struct BinaryCommand {
    char letter;
    Bytes (*payload)(const BinaryRequest&);
};

constexpr BinaryCommand kCommands[] = {
    {'B', Boresight},
    {'I', BoresightReference},
    {'J', PromImage},
    {'O', OutputList},
    {'X', PoseFilter},
    {Ctrl('F'), Frequency},
    {Ctrl('J'), Acknowledge},  // Precedes the writing of
                               // a PROM image.
    {Ctrl('N'), Increment},
    {Ctrl('P'), Acknowledge},  // Burns the PROM.
    {Ctrl('U'), StationMap},
    {Ctrl('V'), WhoAmI},
    {Ctrl('Z'), Dump},
};

Bytes ReplyTo(char letter, const BinaryRequest& request) {
    const auto reply = [&](const Bytes& payload, int error) {
        return Record(PreambleOf(Model::kKelmardon), request.station, letter, payload, error);
    };
    const auto command = std::ranges::find(kCommands, letter, &BinaryCommand::letter);
    try {
        Require(command != std::end(kCommands), kInvalidCommand);
        return reply(command->payload(request), ' ');
    } catch (const DeviceError error) {
        return reply({}, error);
    } catch (const std::out_of_range&) {
        return reply({}, kTooFewParameters);
    }
}

}  // namespace

Bytes RunBinaryCommand(TrackerState& state, std::string_view command) {
    const int station = static_cast<unsigned char>(command[2]);
    switch (const char letter = command[3]) {
        case 'P': state.streaming = false; return TakeFrame(state, 'P');
        case 'C': state.streaming = true; return {};
        case Ctrl('Y'): state.Restart(); return {};
        default: return ReplyTo(letter, {state, station, Text(command.substr(kHeaderSize))});
    }
}

}  // namespace zo::test::tracker
