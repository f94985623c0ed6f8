// The poses that the virtual tracker reports, and the frames that carry them.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include "tests/support/bytes.h"

namespace zo::test {

using Triple = std::array<float, 3>;
using Matrix = std::array<float, 9>;  ///< Row by row.

struct Pose {
    Triple position{};
    Triple angles{};  ///< Azimuth, elevation and roll, in degrees.

    bool operator==(const Pose&) const = default;
};

/// The pose that names its frame and station: the position is (frame, station, -station / 2) and the
/// angles are (frame % 180, station, -2 * station). All are exact for the first 16 million frames.
Pose NumberedPose(std::uint32_t frame, int station);

/// The rotation by azimuth about z, then elevation about y, then roll about x, as (w, x, y, z).
std::array<float, 4> QuaternionOf(const Triple& angles);
Triple AnglesOf(const std::array<float, 4>& quaternion);

/// What one station has measured for one frame.
struct Sample {
    Pose pose;
    std::uint32_t frame = 0;
    std::uint32_t timeStamp = 0;
};

/// The codes of an output list that the tracker itself has to know by name.
enum OutputItem {
    kItemBlank = 0,
    kItemLineEnd = 1,
    kItemPosition = 2,
    kItemPrecisePosition = 3,
    kItemAngles = 4,
    kItemPreciseAngles = 5,
    kItemCosines = 6,
    kItemQuaternion = 7,
    kItemTimeStamp = 8,
    kItemFrameCount = 9,
    kItemCalibrated = 100,
    kItemRaw = 101,
    kItemNormalised = 102,
    kItemAdjusted = 103,
    kItemSignalToNoise = 104,
    kItemStylusText = 112,
};

/// The payload of a station's record. Switches, flags and diagnostic items are all zero.
Bytes StationPayload(const std::vector<int>& items, const Sample& sample);

/// A frame as a tracker with the default output list 2, 4, 1 sends it: a record of 34 bytes with the
/// numbered pose for each of the stations 1 to `stations`.
Bytes NumberedFrame(std::uint32_t frame, int stations = 1, char command = 'C',
                    std::string_view preamble = "CV");

}  // namespace zo::test
