// The commands of CORVANE and TALMERE, whose sensors are wired.
#include "tests/support/tracker_commands.h"

namespace zo::test::tracker {
namespace {

void ResetAlignment(Request& request) {
    // The default comes from a freshly constructed StationSettings, so it follows any change made
    // there.
    for (const int n : request.Stations()) request.Station(n).alignment = StationSettings().alignment;
}

/// The angles are followed by a flag, which changes no pose here.
void Boresight(Request& request) {
    request.ForEach(request.Stations(), [&](int n) {
        StationSettings& station = request.Station(n);
        if (request.AtEnd()) return request.Reply(Encode(station.boresight), n);
        // All four values are read, but only the first three are stored.
        std::array<float, 4> values{};
        request.Assign(values);
        station.boresight = {values[0], values[1], values[2]};
        station.boresighted = 1;
    });
}

void Unboresight(Request& request) {
    for (const int n : request.Stations()) {
        request.Station(n).boresight = {};
        request.Station(n).boresighted = 0;
    }
}

void CableLength(Request& request) {
    constexpr int kLengthBits = 0xFF;
    // Number 0 is the source, whose PROM comes first. It is reached only by its number, as '*'
    // starts at 1.
    request.ForEach(request.Numbers(0, request.state.sensors), [&](int n) {
        int& cable = request.state.proms[n].cable;
        if (request.AtEnd()) return request.Reply(Encode(cable), n);
        // Only the low byte is replaced and the bits above it stay. A cable word of 0x205 set to
        // 300, which is 0x12C, becomes 0x22C.
        cable = (cable & ~kLengthBits) | (request.Integer() & kLengthBits);
    });
}

// Compares the argument as text with each number from 0 up, so "01", '*' or no argument names no
// sensor.
bool NamesExtendedSensor(const Request& request) {
    for (int n = 0; n <= request.state.sensors; ++n) {
        if (request.Peek() == std::to_string(n)) return request.state.proms[n].cable & Prom::kExtended;
    }
    return false;
}

void VerbosityOrExtendedCharz(Request& request) {
    // A single argument could be a verbosity or a sensor number. It counts as a sensor only if
    // that sensor is already marked as extended: once sensor 2 is, "2" reads its characterization
    // instead of setting the verbosity. Two or more arguments go to the characterization.
    if (request.ArgumentsLeft() <= 1 && !NamesExtendedSensor(request)) {
        return Setting<&TrackerSettings::verbosity>(request);
    }
    request.ForEach(request.Numbers(0, request.state.sensors), [&](int n) {
        request.ReadOrSet(request.state.proms[n].extended, n);
        // The mark lets a later command with the sensor's number alone read the values back. It
        // follows the assignment, so values that are refused do not set it.
        request.state.proms[n].cable |= Prom::kExtended;
    });
}

void SourceFrequency(Request& request) { request.ReadOrSet(request.state.proms[0].frequency); }

void SourcePower(Request& request) {
    int& level = request.state.proms[0].powerLevel;
    if (request.AtEnd()) return request.Reply(Encode(level));
    // The access number is needed for a change only; reading the level has already returned.
    request.AccessNumber();
    request.Assign(level);
}

void DebugMode(Request& request) { request.Assign(request.state.debugMode); }

void Maps(Request& request) {
    enum { kLabels, kCount };
    constexpr std::size_t kMostMaps = 3;
    const std::vector<std::string>& maps = request.state.maps;
    if (request.Integer(kLabels, kCount) == kCount) return request.Reply(U32(std::ssize(maps)));
    Bytes labels;
    for (const std::string& label : maps) labels += Encode(label);
    // The reply has a fixed size of 3 * 16 = 48 bytes. One label is followed by 32 zero bytes, and
    // labels after the third would be cut off.
    labels.resize(kMostMaps * kLabelSize);
    request.Reply(labels);
}

void EraseMaps(Request& request) {
    // A wrong access number ends the command here, before the maps are lost.
    request.AccessNumber();
    request.state.maps.clear();
}

constexpr AsciiCommand kSensorCommands[] = {
    {"A", StationSetting<&StationSettings::alignment>},
    {"B", Boresight},
    {"G", Setting<&TrackerSettings::sourceFrame>},
    {"H", StationSetting<&StationSettings::hemisphere>},
    {"K", PromField<&Prom::nonConcentricity>},
    {"L", StationSetting<&StationSettings::stylusMode>},
    {"M", PromField<&Prom::aperture>},
    {"N", PromField<&Prom::tipOffset>},
    {"V", VerbosityOrExtendedCharz},
    {"W", EraseMaps},
    {"^A", DebugMode},
    {"^B", Unboresight},
    {"^D", Maps},
    {"^F", SourceFrequency},
    {"^L", CableLength},
    {"^R", ResetAlignment},
    {"@P", SourcePower},
};

}  // namespace

std::span<const AsciiCommand> SensorCommands() { return kSensorCommands; }

}  // namespace zo::test::tracker
