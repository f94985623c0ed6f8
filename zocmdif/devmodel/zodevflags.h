#pragma once

#include <bit>
#include <cstdint>

#include "zocmdif/devmodel/zobitfield.h"
#include "zocmdif/devmodel/zosettings.h"
#include "zocmdif/foundation/zoshared.h"
#include "zocmdif/foundation/zostreambuf.h"
#include "zocmdif/platform/export.h"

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

    int Binary() const { return Get<int>(kBinary); }
    int Metric() const { return Get<int>(kMetric); }
    eZoSyncMode SyncMode() const { return Get<eZoSyncMode>(kSyncMode); }
    eZoVerbosity Verbosity() const { return Get<eZoVerbosity>(kVerbosity); }
    eZoAlgorithm Algorithm() const { return Get<eZoAlgorithm>(kAlgorithm); }
    int Echo() const { return Get<int>(kEcho); }
    int BufEnabled() const { return Get<int>(kBufEnabled); }
    eZoFrameRate FrameRate() const { return m_frameRate; }

    void SetBinary(int binary) { Set(kBinary, binary); }
    void SetUnits(int metric) { Set(kMetric, metric); }
    void SetSyncMode(eZoSyncMode mode) { Set(kSyncMode, mode); }
    void SetVerbosity(eZoVerbosity verbosity) { Set(kVerbosity, verbosity); }
    void SetAlgorithm(eZoAlgorithm algorithm) { Set(kAlgorithm, algorithm); }
    void SetEcho(int echo) { Set(kEcho, echo); }
    void SetBufEnabled(int enabled) { Set(kBufEnabled, enabled); }
    void SetFrameRate(eZoFrameRate rate) { m_frameRate = rate; }

    unsigned long StationMap() const { return Get<unsigned long>(kStationMap); }
    int ActiveStaCount() const { return std::popcount(StationMap()); }
    void SetStationMap(unsigned long map) { Set(kStationMap, static_cast<std::uint32_t>(map)); }

    /// A station outside 1 to 16 is never enabled.
    int StationEnabled(int station) const { return (StationMap() & zo::StationBit(station)) != 0; }
    void SetStationEnabled(int enable, int station);

    /// The flags word of a configuration dump. The frame rate travels apart from it.
    int Extract(CZoStreamBuf& buf);
    int Serialize(CZoStreamBuf& buf) const;

private:
    static constexpr zo::BitField kSpare{0, 1};
    static constexpr zo::BitField kBinary{1, 1};
    static constexpr zo::BitField kMetric{2, 1};
    static constexpr zo::BitField kSyncMode{3, 2};
    static constexpr zo::BitField kVerbosity{5, 3};
    static constexpr zo::BitField kAlgorithm{8, 2};
    static constexpr zo::BitField kStationMap{10, zo::kStationMapBits};
    static constexpr zo::BitField kEcho{26, 1};
    static constexpr zo::BitField kBufEnabled{27, 1};
    static constexpr zo::BitField kUsedBits{0, 28};

    template <class T>
    T Get(zo::BitField field) const {
        return static_cast<T>(field.Get(m_word));
    }
    void Set(zo::BitField field, std::uint32_t value);

    zo::SharedWord<std::uint32_t> m_word;
    zo::SharedWord<eZoFrameRate> m_frameRate;
};
