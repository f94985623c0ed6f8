#pragma once

#include <cstdint>

/// What a tracker says about itself before the text of its who-am-I reply.
struct _BINWHOAMI_STRUCT {
    std::uint8_t maxSensors;
    std::uint8_t trackerType;  ///< An `eZoTrackerType`.
    std::uint8_t maxMarkers;   ///< Only on `ZOTRK_VIREL2`. Other models give the map of their SP boards here.
    std::uint8_t reserved[5];
};

static_assert(sizeof(_BINWHOAMI_STRUCT) == 8);

namespace zo {

/// The field that holds the text, with its terminator.
inline constexpr int kWhoAmITextSize = 400;

}  // namespace zo
