// The commands that CORVANE, TALMERE and VIREL share, and the choice among all ASCII commands.
#include <algorithm>

#include "tests/support/tracker_commands.h"

namespace zo::test::tracker {
namespace {

void SingleFrame(Request& request) {
    request.End();
    request.state.streaming = false;
    request.reply = TakeFrame(request.state, 'P');
}

void ContinuousOutput(Request& request) {
    request.End();
    request.state.streaming = true;
}

void Restart(Request& request) {
    request.End();
    request.state.Restart();
}

void ResetCounters(Request& request) {
    enum { kBoth, kFrameCount, kTimeStamp };
    const int which = request.Integer(kBoth, kTimeStamp);
    if (which != kTimeStamp) request.state.nextFrame = 0;
    if (which != kFrameCount) request.state.timeStamp = 0;
}

void WhoAmI(Request& request) {
    if (request.AtEnd()) return request.Reply(EncodeWhoAmI(request.state));
    const int station = request.Integer(0, request.state.sensors, kStationOutOfRange);
    const Prom& prom = request.state.proms[station];
    request.Reply(EncodeAll(prom.identity, prom.serial), station);
}

void Dump(Request& request) {
    request.End();
    request.Reply(EncodeDump(request.state));
}

void Status(Request& request) {
    constexpr int kSystemStatus = 19, kDetectedShift = 4;
    const TrackerState& state = request.state;
    request.Integer(kSystemStatus, kSystemStatus);
    request.Reply(Words({(state.HasMarkers() ? state.ActiveMap() : state.detected) << kDetectedShift, 0, 0}));
}

void BuiltInTest(Request& request) {
    constexpr int kSensorsPerBlock = 8;
    TrackerState& state = request.state;
    if (request.AtEnd()) {
        Bytes words = Encode(state.builtInTest);
        if (state.sensors <= kSensorsPerBlock) words.resize(sizeof(std::uint32_t) * (1 + state.sensors));
        return request.Reply(words);
    }
    request.Integer(0, 0);
    state.builtInTest = {};
}

/// Unlike other settings, this one is acknowledged.
void Echo(Request& request) {
    Setting<&TrackerSettings::echo>(request);
    if (request.reply.empty()) request.Reply();
}

/// A lone 1 switches the filter off.
template <auto Field>
void Filter(Request& request) {
    if (request.ArgumentsLeft() != 1) return Setting<Field>(request);
    request.Integer(1, 1);
    (request.state.settings.*Field)[1] = 1;
}

void SerialPort(Request& request) {
    constexpr std::array kHundredsOfBaud{12, 24, 48, 96, 192, 384, 576, 1152};
    TrackerSettings& settings = request.state.settings;
    if (request.AtEnd()) return request.Reply(EncodeAll(settings.baudCode, settings.parity));
    const auto rate = std::ranges::find(kHundredsOfBaud, request.Integer());
    Require(rate != kHundredsOfBaud.end(), kInvalidParameter);
    settings.parity = request.Integer(0, 2);
    settings.baudCode = static_cast<int>(rate - kHundredsOfBaud.begin());
}

/// Station 0 stands for the whole map. Stations that the tracker lacks stay off.
void StationMap(Request& request) {
    std::uint32_t& map = request.state.settings.stationMap;
    request.ForEach(request.Numbers(0, request.state.StationCount()), [&](int n) {
        if (request.AtEnd()) return request.Reply(U32(n == 0 ? map : (map & BitOf(n)) != 0), n);
        if (n == 0) {
            map = request.Hexadecimal() & MapOfFirst(request.state.StationCount());
        } else {
            map = request.Integer(0, 1) ? map | BitOf(n) : map & ~BitOf(n);
        }
    });
}

/// Takes the data type, the frame count, and whether to add the pose and the signal-to-noise ratio.
void StartUthMode(Request& request, StationSettings& station) {
    const int matrix = kItemCalibrated + request.Integer(0, kItemAdjusted - kItemCalibrated);
    const int frames = request.Integer();
    std::vector<int> items;
    if (request.Integer(0, 1)) items = {kItemPosition, kItemAngles};
    if (request.Integer(0, 1)) items.push_back(kItemSignalToNoise);
    items.push_back(matrix);
    station.uthList = items;
    station.uthFrames = frames;
}

void UthMode(Request& request) {
    if (request.Peek() == "0") {
        for (StationSettings& station : request.state.settings.stations) station.uthList.clear();
    } else {
        request.ForEach(request.Stations(), [&](int n) { StartUthMode(request, request.Station(n)); });
    }
    request.Reply();
}

void Labels(Request& request) {
    TrackerState& state = request.state;
    if (!request.AtEnd()) {
        state.settings.label = request.Rest().substr(0, kLabelSize - 1);
        return;
    }
    const std::string vacant(kLabelSize - 1, '*');
    Bytes labels = Encode(state.settings.label);
    for (const auto& slot : state.slots) labels += Encode(slot ? slot->label : vacant);
    request.Reply(labels + Encode(state.slots.at(state.startupSlot).value().label));
}

int Slot(Request& request) { return request.Integer(0, static_cast<int>(request.state.slots.size()) - 1); }

void SaveSlot(Request& request) { request.state.slots[Slot(request)] = request.state.settings; }

void SelectSlot(Request& request) {
    const int slot = Slot(request);
    Require(request.state.slots[slot].has_value(), kInvalidParameter);
    request.state.startupSlot = slot;
}

constexpr AsciiCommand kSharedCommands[] = {
    {"C", ContinuousOutput},
    {"D", Setting<&TrackerSettings::algorithm>},
    {"F", Setting<&TrackerSettings::binary>},
    {"J", PromField<&Prom::charz>},
    {"O", StationSetting<&StationSettings::outputList>},
    {"P", SingleFrame},
    {"p", SingleFrame},
    {"Q", ResetCounters},
    {"R", Setting<&TrackerSettings::frameRate>},
    {"S", Status},
    {"U", Setting<&TrackerSettings::metric>},
    {"X", Filter<&TrackerSettings::positionFilter>},
    {"Y", Filter<&TrackerSettings::attitudeFilter>},
    {"Z", Setting<&TrackerSettings::syncMode>},
    {"^E", Echo},
    {"^K", SaveSlot},
    {"^O", SerialPort},
    {"^T", BuiltInTest},
    {"^U", StationMap},
    {"^V", WhoAmI},
    {"^W", SelectSlot},
    {"^X", Labels},
    {"^Y", Restart},
    {"^Z", Dump},
    {"@B", Setting<&TrackerSettings::buffered>},
    {"@UTH", UthMode},
};

std::string WireLetters(const AsciiCommand& command) {
    return command.letters[0] == '^' ? std::string{Ctrl(command.letters[1])} : std::string(command.letters);
}

const AsciiCommand& Find(const TrackerState& state, std::string_view text) {
    const std::span<const AsciiCommand> shared = kSharedCommands;
    for (const auto table : {shared, state.HasMarkers() ? MarkerCommands() : SensorCommands()}) {
        for (const AsciiCommand& command : table) {
            if (text.starts_with(WireLetters(command))) return command;
        }
    }
    throw kInvalidCommand;
}

}  // namespace

Bytes RunAsciiCommand(TrackerState& state, std::string_view command) {
    const char letter = command.front();
    if (command.ends_with('\r')) command.remove_suffix(1);
    try {
        const AsciiCommand& known = Find(state, command);
        Request request(state, letter, command.substr(WireLetters(known).size()));
        known.run(request);
        return request.reply;
    } catch (const DeviceError error) {
        return EncodeReply(state, 0, letter, {}, error);
    }
}

}  // namespace zo::test::tracker
