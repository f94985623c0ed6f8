// The commands of the VIREL trackers. A marker's number is its frequency.
#include <algorithm>
#include <utility>

#include "tests/support/tracker_commands.h"

namespace zo::test::tracker {
namespace {

using SixValues = std::array<float, 6>;

SixValues Flatten(const Pose& pose) {
    const auto& [position, angles] = pose;
    return {position[0], position[1], position[2], angles[0], angles[1], angles[2]};
}

// Receptor numbers start at 1, so the callers index the receptors with n - 1. A number beyond the
// sensors is refused before it can reach the array.
std::vector<int> Receptors(Request& request) { return request.Numbers(1, request.state.sensors); }

/// The orientation comes as three angles or as a quaternion.
void AssignPose(Request& request, SixValues& pose) {
    std::array<float, 7> v{};
    // Exactly seven values left select the quaternion form: three for the position, then w, x, y,
    // z. Any other count goes to the assignment of six values.
    if (request.ArgumentsLeft() != v.size()) return request.Assign(pose);
    request.Assign(v);
    pose = Flatten({{v[0], v[1], v[2]}, AnglesOf({v[3], v[4], v[5], v[6]})});
}

/// Reading '*' gives a record for each receptor that is aligned.
void ReceptorAlignment(Request& request) {
    TrackerState& state = request.state;
    // This has to be looked up before Receptors consumes the '*'. A receptor asked for by its
    // number is reported even when it is not aligned.
    const bool all = request.Peek() == "*";
    request.ForEach(Receptors(request), [&](int n) {
        if (!request.AtEnd()) {
            AssignPose(request, state.receptors[n - 1].pose);
            // Giving a receptor a pose also marks it as aligned, so a later read with '*' includes
            // it.
            state.aligned |= BitOf(n);
        } else if (!all || state.aligned & BitOf(n)) {
            request.Reply(Encode(state.receptors[n - 1].pose), n);
        }
    });
}

void ReceptorMap(Request& request) {
    request.End();
    request.Reply(U16(request.state.aligned) + U16(request.state.detected));
}

void ForceAlignment(Request& request) {
    for (const int n : Receptors(request)) request.state.aligned |= BitOf(n);
}

void CloseRange(Request& request) {
    request.ForEach(Receptors(request),
                    [&](int n) { request.ReadOrSet(request.state.receptors[n - 1].closeRange, n); });
}

void StoreReceptors(Request& request) { request.state.receptorsStored = request.Integer(0, 1); }

void AlignMode(Request& request) {
    enum { kStop, kStart, kSetUp };
    constexpr int kLastHemisphere = 3;
    TrackerState& state = request.state;
    // Stopping takes no further arguments and leaves the aligned receptors and their poses as they
    // are.
    const int action = request.Integer(kStop, kSetUp);
    if (action == kStop) {
        state.aligning = false;
        return;
    }
    const int anchor = request.Integer(1, state.sensors, kStationOutOfRange);
    // This argument and the next are checked for their range and then dropped.
    request.Integer(-kLastHemisphere, kLastHemisphere);
    request.Integer(0, 0);
    // Setting up has its arguments checked like a start, but changes nothing.
    if (action == kSetUp) return;
    state.aligning = true;
    // A start forgets every earlier alignment except the anchor's, whose pose becomes the origin.
    // With anchor 3, only the bit of receptor 3 stays set.
    state.aligned = BitOf(anchor);
    state.receptors[anchor - 1].pose = {};
}

/// The first byte gives the position of the first carriage return, and each one that of the next.
Bytes Unescape(std::string_view escaped) {
    constexpr std::size_t kNoMore = 0xAB, kThirteen = 0xAA;
    Require(!escaped.empty(), kTooFewParameters);
    Bytes block = Text(escaped.substr(1));
    // Each restored position held the link to the next one, so that byte is taken out before the
    // carriage return goes in. If the first byte is 5 and offset 5 holds 9, offset 5 becomes a
    // carriage return and offset 9 is next. A first byte of 0xAB means that there is nothing to
    // restore.
    for (std::size_t link = static_cast<unsigned char>(escaped[0]); link != kNoMore;) {
        // Position 13 cannot be sent as itself, because the byte 13 is the carriage return that
        // the escaping removes.
        const std::size_t position = link == kThirteen ? 13 : link;
        // Refusing a position that already holds a carriage return also ends a chain that loops
        // back on itself. Each pass adds one, so there are at most as many passes as bytes.
        Require(position < block.size() && block[position] != '\r', kInstallFailed);
        link = std::exchange(block[position], '\r');
    }
    return block;
}

/// The block holds a tag, the frequency, the serial and the characterization.
void Install(Request& request) {
    constexpr std::size_t kBlockSize = 60;
    constexpr int kFrequencyBits = 0x1F;
    TrackerState& state = request.state;
    // The block is kept before its contents are checked, so one that is refused below can still be
    // seen here.
    state.lastInstallBlock = Unescape(request.Rest());
    // The fields read below take 4 + 4 + 16 + 36 = 60 bytes, so the decoder cannot run out. Bytes
    // beyond these are ignored.
    Require(state.lastInstallBlock.size() >= kBlockSize, kInstallFailed);
    std::uint32_t tag = 0;
    InstalledMarker marker;
    Matrix charz{};
    Decoder(state.lastInstallBlock).Read(tag, marker.frequency, marker.serial, charz);
    // Only the low five bits count: 0x23 becomes frequency 3. The range check has to follow the
    // mask, since the result selects the station.
    marker.frequency &= kFrequencyBits;
    Require(marker.frequency >= 1 && marker.frequency <= state.frequencies, kInstallFailed);
    // A frequency may be installed more than once. Installing does not activate the station, which
    // is left to Launch.
    state.installed.push_back(marker);
    request.Station(marker.frequency).markerCharz = charz;
}

// With several markers on one frequency, the one installed earliest is found. The iterator holds
// only until the list of installed markers changes.
auto FirstInstalled(TrackerState& state, int frequency) {
    const auto marker = std::ranges::find(state.installed, frequency, &InstalledMarker::frequency);
    Require(marker != state.installed.end(), kNoMarkerInstalled);
    return marker;
}

void Uninstall(Request& request) {
    TrackerState& state = request.state;
    request.AccessNumber();
    const int n = request.Integer(1, state.frequencies, kStationOutOfRange);
    // The marker is looked up before anything changes, so a frequency with none installed leaves
    // the state as it was.
    const auto marker = FirstInstalled(state, n);
    // The station is shut down only if it uses the marker being removed. With another serial on
    // the same frequency it stays active.
    if (request.Station(n).markerSerial == marker->serial) {
        request.Station(n).markerSerial.clear();
        state.settings.stationMap &= ~BitOf(n);
    }
    // Erasing comes last because the comparison above still reads the serial through the iterator.
    state.installed.erase(marker);
}

void InstalledMarkers(Request& request) {
    request.End();
    // The count comes first, then 20 bytes for each marker: 4 of frequency and 16 of serial. Two
    // markers make 44 bytes.
    Bytes list = U32(std::ssize(request.state.installed));
    for (const auto& [frequency, serial] : request.state.installed) list += EncodeAll(frequency, serial);
    request.Reply(list);
}

/// The two further arguments of the long form change nothing here.
void Launch(Request& request) {
    const int n = request.Integer(1, request.state.frequencies, kStationOutOfRange);
    std::array<int, 2> further{};
    if (!request.AtEnd()) request.Assign(further);
    const auto marker = FirstInstalled(request.state, n);
    // A serial chosen earlier is kept. Only a station without one takes the first marker installed
    // on its frequency.
    if (request.Station(n).markerSerial.empty()) request.Station(n).markerSerial = marker->serial;
    request.state.settings.stationMap |= BitOf(n);
}

// The station keeps its serial, so launching it again brings back the same marker.
void Unlaunch(Request& request) {
    for (const int n : request.Stations()) request.state.settings.stationMap &= ~BitOf(n);
}

void MarkerSerial(Request& request) {
    request.ForEach(request.Stations(), [&](int n) {
        if (request.AtEnd()) return request.Reply(Encode(request.Station(n).markerSerial), n);
        // The serial is all the remaining text, so a separator within it does not split it.
        const std::string_view serial = request.Rest();
        // The serial has to be installed on this station's own frequency; a match on another one
        // does not count.
        const auto isIt = [&](const InstalledMarker& m) { return m.frequency == n && m.serial == serial; };
        Require(std::ranges::any_of(request.state.installed, isIt), kSerialNotFound);
        request.Station(n).markerSerial = serial;
    });
}

/// The state is read as a float.
void MarkerBoresight(Request& request) {
    request.ForEach(request.Stations(), [&](int n) {
        StationSettings& marker = request.Station(n);
        if (request.AtEnd()) return request.Reply(F32(static_cast<float>(marker.boresighted)), n);
        Triple angles{};
        const int on = request.Integer(0, 1);
        // With state 0 no angles are read, and the stored boresight goes back to zeros. The
        // station is written only after the arguments have been read, so a bad one leaves it
        // unchanged.
        if (on) request.Assign(angles);
        marker.boresighted = on;
        marker.boresight = angles;
    });
}

// The argument has to be an integer, but its value is not used.
void PhaseStep(Request& request) { request.Integer(); }

/// The marker whose pose can become the reference frame is marker 1.
void ReferenceFrame(Request& request) {
    enum { kMarkerPose, kMarkerRotation, kGiven, kReset };
    SixValues& frame = request.state.settings.referenceFrame;
    if (request.AtEnd()) return request.Reply(Encode(frame));
    // The pose is that of the frame to be sent next, not of the last one sent.
    const Pose marker = request.state.poseOf(request.state.nextFrame, 1);
    switch (request.Integer(kMarkerPose, kReset)) {
        case kMarkerPose: frame = Flatten(marker); break;
        // Only the angles are taken over; the position becomes zero.
        case kMarkerRotation: frame = Flatten({{}, marker.angles}); break;
        case kGiven: request.Assign(frame); break;
        default: frame = {};
    }
}

/// A new mode takes a restart.
void OptimisationMode(Request& request) {
    request.ReadOrSet(request.state.optimisationMode);
    // An empty reply tells a change from a read. The mode lies outside the settings that Restart
    // reloads, so it outlasts the restart.
    if (request.reply.empty()) request.state.Restart();
}

constexpr AsciiCommand kMarkerCommands[] = {
    {"A", AlignMode},
    {"B", MarkerBoresight},
    {"G", ReferenceFrame},
    {"I", Install},
    {"K", StationSetting<&StationSettings::markerCharz>},
    {"L", Launch},
    {"M", InstalledMarkers},
    {"N", MarkerSerial},
    {"V", Setting<&TrackerSettings::verbosity>},
    {"^A", ReceptorAlignment},
    {"^B", ReceptorMap},
    {"^D", Setting<&TrackerSettings::autoAlignCriteria>},
    {"^F", ForceAlignment},
    {"^G", Setting<&TrackerSettings::autoLaunchCriteria>},
    {"^I", Uninstall},
    {"^L", Unlaunch},
    {"^N", StationSetting<&StationSettings::increments>},
    {"^P", PhaseStep},
    {"^R", OptimisationMode},
    {"^S", StoreReceptors},
    {"@A", Setting<&TrackerSettings::autoLaunch>},
    {"@R", CloseRange},
};

}  // namespace

// The table has static storage, so the span stays valid for the whole run.
std::span<const AsciiCommand> MarkerCommands() { return kMarkerCommands; }

}  // namespace zo::test::tracker
