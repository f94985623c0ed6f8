#pragma once

#include <cstdint>

namespace zo {

/// The tracker-wide settings that only a KELMARDON has.
struct KDConfig {
    static constexpr std::uint8_t kDefaultPnoFilter = 2;

    std::uint8_t pnoFilter = kDefaultPnoFilter;
    int incrementEnabled = 1;
};

}  // namespace zo
