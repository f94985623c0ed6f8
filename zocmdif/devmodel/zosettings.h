// The values of a tracker's simple settings, as they travel in commands and replies.
#pragma once

#include <cstdint>

/// What a code means in frames per second depends on the model; see `CZoDevConfig::FramesPerSec`.
enum eZoFrameRate : std::int32_t { ZORATE_HALF = 3, ZORATE_FULL = 4 };

/// What paces the measurements. The library passes the modes on without interpreting them.
enum eZoSyncMode : std::int32_t { ZOSYNC_MODE0 = 0, ZOSYNC_MODE1 = 1, ZOSYNC_MODE2 = 2, ZOSYNC_MODE3 = 3 };

/// How much the tracker says, from 0 to 7.
enum eZoVerbosity : std::int32_t { ZOVERBOSITY_MIN = 0, ZOVERBOSITY_DEFAULT = 1, ZOVERBOSITY_MAX = 7 };

/// Whether a distortion map corrects the measurements.
enum eZoAlgorithm : std::int32_t { ZOALG_NO_MAP = 0, ZOALG_MAP1 = 1, ZOALG_MAP2 = 2, ZOALG_MAP3 = 3 };

enum eZoStylusMode : std::int32_t { ZOSTYLUS_DEFAULT = 0, ZOSTYLUS_POINT = 1 };

/// The half of a pose that a filter works on.
enum eZoDataType : std::int32_t { ZODATATYPE_POSITION = 0, ZODATATYPE_ATTITUDE = 1 };

/// A VIREL serves either 12 markers, or 8 at twice the frame rate.
enum eZoVROptMode : std::int32_t { ZOVROPT_MARKERS = 0, ZOVROPT_SPEED = 1 };

namespace zo {

/// Stations are numbered from 1. A station map has bit n - 1 for station n.
inline constexpr int kStationMapBits = 16;
inline constexpr int kSourceStation = 0;
inline constexpr int kAllStations = -1;

/// The bit of a station in a station map; none for a number that the map has no room for.
constexpr std::uint32_t StationBit(int station) {
    return station >= 1 && station <= kStationMapBits ? 1U << (station - 1) : 0;
}

}  // namespace zo
