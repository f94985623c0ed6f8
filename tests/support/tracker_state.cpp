/*
 * Sets up the state of a virtual tracker for a model and a number of sensors, and brings it back
 * to its start. The constructor derives the active stations, the PROMs and, for models with
 * markers, the installed markers, then saves the settings in slot 0. Restart loads the settings
 * from the startup slot, so changes that were not saved are lost, while state outside the
 * settings, such as installed markers, remains.
 */
#include "tests/support/tracker_state.h"

#include <algorithm>
#include <stdexcept>

namespace zo::test {
namespace {

constexpr std::uint32_t kProductId = 0x100;

std::string NameOf(Model model) {
    switch (model) {
        case Model::kCorvane: return "CORVANE";
        case Model::kTalmere: return "TALMERE";
        case Model::kVirel: return "VIREL";
        case Model::kVirel2: return "VIREL2";
        case Model::kKelmardon: return "KELMARDON";
        case Model::kBriskel: return "BRISKEL";
        case Model::kTruno: return "TRUNO";
    }
    return {};
}

void IdentifyProms(TrackerState& state) {
    for (int number = 0; number <= kMostStations; ++number) {
        Prom& prom = state.proms[number];
        // Entry 0 is the source and the others are sensors, so a PROM's index is its station
        // number.
        prom.identity = (number == 0 ? Prom::kSource : Prom::kSensor) | kProductId;
        prom.serial = number == 0 ? "SOURCE" : "SENSOR-" + std::to_string(number);
    }
}

void InstallMarkers(TrackerState& state, int count) {
    for (int frequency = 1; frequency <= count; ++frequency) {
        const std::string serial = "MARKER-" + std::to_string(frequency);
        state.installed.push_back({frequency, serial});
        state.settings.stations[frequency - 1].markerSerial = serial;
    }
}

}  // namespace

TrackerState::TrackerState(Model trackerModel, int sensorCount)
    : model(trackerModel),
      sensors(sensorCount),
      whoAmI("Virtual " + NameOf(model)),
      frequencies(model == Model::kVirel2 ? 4 : 12) {
    if (sensors < 1 || sensors > kMostStations) throw std::out_of_range("a tracker has 1 to 16 sensors");
    // Sensors beyond the model's station count are detected but get no active station.
    const int active = std::min(sensors, StationCount());
    detected = MapOfFirst(sensors);
    settings.stationMap = MapOfFirst(active);
    IdentifyProms(*this);
    if (HasMarkers()) InstallMarkers(*this, active);
    if (model == Model::kKelmardon) {
        settings.binary = settings.metric = 1;
        // The list has no line end, so a payload is 24 bytes: three floats of position and three
        // of angles.
        for (StationSettings& station : settings.stations) station.outputList = {kItemPosition, kItemAngles};
    }
    // Saving comes last so that slot 0 includes the markers and the model's own defaults set
    // above.
    slots[0] = settings;
}

void TrackerState::Restart() {
    // A startup slot that is out of range or empty throws here, before anything has changed.
    settings = slots.at(startupSlot).value();
    streaming = aligning = false;
    nextFrame = timeStamp = 0;
    bannerDue = model != Model::kKelmardon;
    ++restarts;
}

std::string_view PreambleOf(Model model) {
    switch (model) {
        case Model::kTalmere: return "TM";
        case Model::kVirel: return "VR";
        case Model::kVirel2: return "QV";
        case Model::kKelmardon: return "KD";
        // CORVANE, BRISKEL and TRUNO share this preamble.
        default: return "CV";
    }
}

}  // namespace zo::test
