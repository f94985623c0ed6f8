#pragma once

#include <array>
#include <cstdint>

#include "zocmdif/devmodel/zobitfield.h"
#include "zocmdif/devmodel/zosettings.h"
#include "zocmdif/foundation/zostreambuf.h"
#include "zocmdif/foundation/zotypebase.h"
#include "zocmdif/platform/export.h"

/// The first word of a status reply.
namespace zo::statusbits {

inline constexpr BitField kDetectedMap{4, kStationMapBits};

}  // namespace zo::statusbits

/// A tracker's reply to the status request. Until one is read, every sensor counts as detected.
class ZO_API CZoDevStatus {
public:
    /// The stations at which a sensor is plugged in, as a station map.
    unsigned long DetectedMap() const { return zo::statusbits::kDetectedMap.Get(m_status); }

    /// FALSE for a station outside 1 to 16.
    int SensorDetected(int station) const { return (DetectedMap() & zo::StationBit(station)) != 0; }

    /// The argument with which the status was asked for, or -1. It is no part of the reply.
    int& Request() { return m_request; }

    int Extract(CZoStreamBuf& buf) { return zo::ExtractAll(buf, m_status, m_furtherWords); }

private:
    int m_request = -1;
    std::uint32_t m_status = ~0U;
    std::array<std::uint32_t, 2> m_furtherWords{};
};
