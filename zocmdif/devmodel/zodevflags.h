#pragma once

#include <bit>
#include <cstdint>

#include "zocmdif/devmodel/zobitfield.h"
#include "zocmdif/devmodel/zosettings.h"
#include "zocmdif/foundation/zoshared.h"
#include "zocmdif/foundation/zostreambuf.h"
#include "zocmdif/platform/export.h"

/// The flags word of a configuration dump.
namespace zo::flagbits {

inline constexpr BitField kSpare{0, 1};
inline constexpr BitField kBinary{1, 1};
inline constexpr BitField kMetric{2, 1};
inline constexpr BitField kSyncMode{3, 2};
inline constexpr BitField kVerbosity{5, 3};
inline constexpr BitField kAlgorithm{8, 2};
inline constexpr BitField kStationMap{10, kStationMapBits};
inline constexpr BitField kEcho{26, 1};
inline constexpr BitField kBufEnabled{27, 1};
inline constexpr BitField kUsedBits{0, 28};

}  // namespace zo::flagbits

/// The tracker-wide switches, the station map and the frame rate.
///
/// A setter keeps as many low bits of its argument as the field has, so a switch is set by 1, not by any
/// true value. Each operation is atomic, because the thread that delivers frames also updates the map.
class ZO_API CZoDevFlags {
public:
    CZoDevFlags();
    CZoDevFlags(int spare, int binary, int metric, eZoSyncMode syncMode, eZoVerbosity verbosity,
                eZoAlgorithm algorithm, eZoFrameRate frameRate, unsigned long stationMap, int echo,
                int bufEnabled);

    int Binary() const { return Get<int>(zo::flagbits::kBinary); }
    int Metric() const { return Get<int>(zo::flagbits::kMetric); }
    eZoSyncMode SyncMode() const { return Get<eZoSyncMode>(zo::flagbits::kSyncMode); }
    eZoVerbosity Verbosity() const { return Get<eZoVerbosity>(zo::flagbits::kVerbosity); }
    eZoAlgorithm Algorithm() const { return Get<eZoAlgorithm>(zo::flagbits::kAlgorithm); }
    int Echo() const { return Get<int>(zo::flagbits::kEcho); }
    int BufEnabled() const { return Get<int>(zo::flagbits::kBufEnabled); }
    eZoFrameRate FrameRate() const { return m_frameRate; }

    void SetBinary(int binary) { Set(zo::flagbits::kBinary, binary); }
    void SetUnits(int metric) { Set(zo::flagbits::kMetric, metric); }
    void SetSyncMode(eZoSyncMode mode) { Set(zo::flagbits::kSyncMode, mode); }
    void SetVerbosity(eZoVerbosity verbosity) { Set(zo::flagbits::kVerbosity, verbosity); }
    void SetAlgorithm(eZoAlgorithm algorithm) { Set(zo::flagbits::kAlgorithm, algorithm); }
    void SetEcho(int echo) { Set(zo::flagbits::kEcho, echo); }
    void SetBufEnabled(int enabled) { Set(zo::flagbits::kBufEnabled, enabled); }
    void SetFrameRate(eZoFrameRate rate) { m_frameRate = rate; }

    unsigned long StationMap() const { return Get<unsigned long>(zo::flagbits::kStationMap); }
    int ActiveStaCount() const { return std::popcount(StationMap()); }
    void SetStationMap(unsigned long map) { Set(zo::flagbits::kStationMap, static_cast<std::uint32_t>(map)); }

    /// A station outside 1 to 16 is never enabled.
    int StationEnabled(int station) const { return (StationMap() & zo::StationBit(station)) != 0; }
    void SetStationEnabled(int enable, int station);

    /// The flags word of a configuration dump. The frame rate travels apart from it.
    int Extract(CZoStreamBuf& buf);
    int Serialize(CZoStreamBuf& buf) const;

private:
    template <class T>
    T Get(zo::BitField field) const {
        return static_cast<T>(field.Get(m_word));
    }
    void Set(zo::BitField field, std::uint32_t value);

    zo::SharedWord<std::uint32_t> m_word;
    zo::SharedWord<eZoFrameRate> m_frameRate;
};
