// All that a virtual tracker remembers. Arrays of stations and receptors hold number n at index n - 1,
// and bit n - 1 of a map stands for number n.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tests/support/bytes.h"
#include "tests/support/tracker_frames.h"

namespace zo::test {

/// The values are the tracker types of the who-am-I record. A TRUNO has none.
enum class Model {
    kCorvane = 0,
    kTalmere = 1,
    kVirel = 2,
    kKelmardon = 3,
    kVirel2 = 4,
    kBriskel = 7,
    kTruno
};

constexpr int kMostStations = 16;

constexpr std::uint32_t BitOf(int number) { return 1u << (number - 1); }
constexpr std::uint32_t MapOfFirst(int count) { return (1u << count) - 1; }

/// The settings of a sensor or, on a VIREL, of the marker of one frequency.
struct StationSettings {
    /// A KELMARDON has no line end, so it starts with 2, 4.
    std::vector<int> outputList{kItemPosition, kItemAngles, kItemLineEnd};
    std::vector<int> uthList;  ///< Stands in for the output list while it is not empty.
    int uthFrames = 1;
    std::array<float, 9> alignment{0, 0, 0, 1, 0, 0, 0, 1, 0};
    Triple hemisphere{1, 0, 0};
    Triple boresight{};
    int boresighted = 0;
    int stylusMode = 0;

    // VIREL only.
    std::string markerSerial;  ///< Can only be set to the serial of an installed marker of this frequency.
    Matrix markerCharz{};
    std::array<float, 2> increments{};
};

/// One configuration: what a slot stores and a restart reloads.
struct TrackerSettings {
    std::string label = "Default";
    int binary = 0;
    int metric = 0;
    int syncMode = 0;
    int verbosity = 1;
    int algorithm = 0;
    int echo = 0;  ///< Only remembered: nothing is echoed.
    int buffered = 1;
    int frameRate = 4;
    int baudCode = 7;
    int parity = 0;
    std::array<float, 4> attitudeFilter{0.2f, 1, 0.8f, 0.8f};
    std::array<float, 4> positionFilter{0.2f, 1, 0.8f, 0.8f};
    Triple sourceFrame{};
    std::uint32_t stationMap = 0;  ///< The enabled sensors, or the launched markers.
    std::array<StationSettings, kMostStations> stations;

    // VIREL only.
    std::array<float, 6> referenceFrame{};
    int autoAlignCriteria = 0;
    int autoLaunch = 0;
    std::array<int, 2> autoLaunchCriteria{};

    // KELMARDON only.
    int poseFilter = 2;
    int incrementEnabled = 1;
};

/// The characterization of the source or of a sensor.
struct Prom {
    static constexpr std::uint32_t kSource = 1u << 24, kSensor = 2u << 24;  ///< In `identity`.
    static constexpr int kExtended = 1 << 16;                               ///< In `cable`.

    std::uint32_t identity = 0;
    std::string serial;
    Matrix charz{1, 0, 0, 0, 1, 0, 0, 0, 1};
    Matrix nonConcentricity{};

    // The source only.
    std::array<float, 6> aperture{};
    int frequency = 0;
    int powerLevel = 0;

    // Sensors only.
    Triple tipOffset{};
    int cable = 0;
    int trackerType = 0;
    int calibrationModel = 0;
    /// Fifteen values of the windings and four of the cable. "V1\r" is both the command that reads them and
    /// the one that sets the verbosity: it reads when the sensor is `kExtended`, which writing them makes it.
    std::array<float, 19> extended{};
};

struct Receptor {
    std::array<float, 6> pose{};
    int closeRange = 0;
};

struct InstalledMarker {
    int frequency = 0;
    std::string serial;
};

struct TrackerState {
    /// As delivered: every sensor is plugged in and enabled. A VIREL has `sensorCount` receptors, the first
    /// of them aligned, and as many markers (if it has the frequencies) launched as "MARKER-1" and so on.
    TrackerState(Model trackerModel, int sensorCount);

    bool HasMarkers() const { return model == Model::kVirel || model == Model::kVirel2; }
    /// How many stations can report a pose: the sensors, or the marker frequencies.
    int StationCount() const { return HasMarkers() ? frequencies : sensors; }
    /// The stations that have a record in each frame.
    std::uint32_t ActiveMap() const { return settings.stationMap & (HasMarkers() ? ~0u : detected); }

    /// Reloads the start-up slot, ends continuous output and align mode, and resets the counters.
    void Restart();

    Model model;
    int sensors;
    std::uint32_t detected;  ///< The sensors or receptors that are plugged in.
    std::string whoAmI;      ///< The text of the who-am-I reply and of the banner.

    TrackerSettings settings;
    /// Slot 0 starts with the factory settings, so a restart goes back to ASCII replies. For a tracker that
    /// the host can read straight after a restart, set `slots[0]->binary = 1`.
    std::array<std::optional<TrackerSettings>, 4> slots;
    int startupSlot = 0;

    std::array<Prom, kMostStations + 1> proms;    ///< Index 0 is the source, index n is sensor n.
    std::vector<std::string> maps;                ///< The labels of up to three distortion maps.
    std::array<std::uint32_t, 18> builtInTest{};  ///< Twice a status word and eight sensor words.
    std::array<int, 3> debugMode{};

    bool streaming = false;
    std::uint32_t nextFrame = 0;  ///< Single and continuous frames count alike.
    std::uint32_t timeStamp = 0;  ///< Grows by 4 with each frame.
    int frameError = ' ';         ///< The error byte of every record of a frame.
    std::function<Pose(std::uint32_t frame, int station)> poseOf = NumberedPose;

    int restarts = 0;
    /// The first tick after a restart gives the banner, so that a host which waits for no more than an empty
    /// reply gets that. Input that comes before the tick is served at once, and the banner is left out.
    bool bannerDue = false;

    // VIREL only. A restart keeps the receptors and the installed markers.
    int frequencies;  ///< 12, or 4 on a VIREL2.
    int optimisationMode = 0;
    std::array<Receptor, kMostStations> receptors;
    std::uint32_t aligned = 1;
    bool receptorsStored = false;
    bool aligning = false;  ///< Starting align mode leaves only the anchor aligned.
    std::vector<InstalledMarker> installed;
    Bytes lastInstallBlock;  ///< With its carriage returns restored.

    // KELMARDON only.
    std::array<Triple, kMostStations> boresightReferences{};
};

/// The first two bytes of the model's binary records.
std::string_view PreambleOf(Model model);

}  // namespace zo::test
