#pragma once

#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "zocmdif/devmodel/zobinhdr.h"
#include "zocmdif/devmodel/zosensorframe.h"
#include "zocmdif/devmodel/zosettings.h"
#include "zocmdif/foundation/zostreambuf.h"
#include "zocmdif/platform/export.h"

class CZoDevConfig;

/// One decoded frame of the whole tracker. It belongs to one thread at a time.
///
/// Every reader starts from `Clean` and allocates nothing, so one object can take frame after frame. A failed
/// read keeps the stations that came before it, but such a frame displays and saves nothing. A record fails
/// when its station is beyond `Size` or unknown to the configuration.
///
/// The stations point at the configuration's output lists; see `CZoSensorFrame`.
class ZO_API CZoSysFrame {
public:
    CZoSysFrame(int size = zo::kStationMapBits) { ReplaceStations<CZoSensorFrame>(size); }
    CZoSysFrame(const CZoSysFrame& other);
    virtual CZoSysFrame& operator=(const CZoSysFrame& other);

    /// Station n is at index n - 1. An index outside the frame gives an empty station that belongs to none.
    virtual CZoSensorFrame& operator[](int index) const;
    virtual void Clean();

    /// Reads every record in the bytes. It takes any preamble, passes over records that are no frames and
    /// over the end of a payload that is longer than its output list.
    virtual int Extract(unsigned char* bytes, unsigned long count, CZoDevConfig& config,
                        unsigned long hostFC);

    /// Reads as many stations as are active and leaves the rest in the stream. Each record must have a known
    /// preamble, a frame's command letter and exactly the configured length.
    virtual int Extract(CZoStreamBuf& buf, CZoDevConfig& config, unsigned long hostFC);

    /// The first record only. `consumed` becomes the size that it claims, header included, and so may exceed
    /// `count` after a failure; a length that is missing or negative counts as 0.
    virtual int ExtractOne(unsigned char* bytes, unsigned long count, int& consumed, CZoDevConfig& config,
                           unsigned long hostFC);

    /// The next record only. `station` becomes its number, 0 for an empty record, and stays when none is
    /// read.
    virtual int ExtractOne(CZoStreamBuf& buf, int& station, CZoDevConfig& config, unsigned long hostFC);

    /// Replaces all stations with empty ones. A negative size counts as 0.
    virtual void Resize(int size) { ReplaceStations<CZoSensorFrame>(size); }

    /// Appends each station with data: its number, then its values. The forms with a configuration go by its
    /// output lists and leave out a station that it lacks.
    virtual void ToDispString(std::wstring& text, int newline);
    virtual void ToDispString(std::wstring& text, CZoDevConfig& config, int newline, int unused);
    virtual void ToCSVString(std::wstring& text, CZoDevConfig& config);

    virtual ~CZoSysFrame() = default;

    /// Saves the frame when `writing`, else loads it. The saved form has no host frame count.
    int Serialize(CZoStreamBuf& buf, int writing);

    /// Replaces the station at the index; one without data removes it. An index outside changes nothing.
    void Add(int index, const CZoSensorFrame& station);

    /// The payload bytes of the enabled sensors, without their record headers.
    unsigned long FrameSize(CZoDevConfig& config) const;

    int Size() const { return static_cast<int>(m_stations.size()); }
    int StaCount() const { return m_state.staCount; }
    unsigned long StaMap() const { return m_state.staMap; }
    int IsEmpty() const { return m_state.staMap == 0; }
    unsigned long HostFC() const { return m_state.hostFC; }

    /// The caller's own time stamp. Set it after reading.
    long long Timestamp() const { return m_state.timestamp; }
    void Timestamp(long long time) { m_state.timestamp = time; }

    /// The first distortion level above 1 in station order, else the highest.
    unsigned char DistLev() const;

    // Maps with bit n - 1 set when station n's value is not 0.
    unsigned long ExtSync() const { return MapOf(&CZoSensorFrame::ExtSync); }
    unsigned long RangeErr() const { return MapOf(&CZoSensorFrame::RangeErr); }
    unsigned long Stylus() const { return MapOf(&CZoSensorFrame::Stylus); }

    // True when it is true of any station.
    int HaveDistLev() const { return CountOf(&CZoSensorFrame::HaveDistLev) > 0; }
    int HaveEuler() const { return CountOf(&CZoSensorFrame::HaveEuler) > 0; }
    int HaveDirCos() const { return CountOf(&CZoSensorFrame::HaveDirCos) > 0; }
    int HaveQtrn() const { return CountOf(&CZoSensorFrame::HaveQtrn) > 0; }
    int HaveStylus() const { return CountOf(&CZoSensorFrame::HaveStylus) > 0; }
    int HaveExtSync() const { return CountOf(&CZoSensorFrame::HaveExtSync) > 0; }
    int HaveStatus() const { return CountOf(&CZoSensorFrame::HaveStatus) > 0; }
    int HaveRangeErr() const { return CountOf(&CZoSensorFrame::RangeErr) > 0; }

protected:
    struct State {
        std::int32_t valid = 0;
        std::int32_t staCount = 0;
        std::uint32_t staMap = 0;
        std::uint32_t hostFC = 0;
        long long timestamp = 0;
    };

    /// A frame's maps are wider than a configuration's, but have no bit for the stations beyond the 32nd.
    static std::uint32_t IndexBit(int index) {
        return index < std::numeric_limits<std::uint32_t>::digits ? 1U << index : 0;
    }

    /// The settings of the sensor or the active marker at the index, or null when there is none.
    static CZoSensorCfg* FindStation(CZoDevConfig& config, int index, bool marker);

    /// Null also for a sensor that the station map leaves out.
    static CZoSensorCfg* FindEnabledSensor(CZoDevConfig& config, int index);

    template <class Station>
    void ReplaceStations(int size) {
        m_stations.clear();
        for (int index = 0; index < size; ++index) m_stations.push_back(std::make_unique<Station>());
    }

    void CountStation(int index) {
        ++m_state.staCount;
        m_state.staMap |= IndexBit(index);
    }

    std::vector<std::unique_ptr<CZoSensorFrame>> m_stations;
    State m_state;

private:
    using StationTest = int (CZoSensorFrame::*)() const;

    bool HasIndex(int index) const { return index >= 0 && index < Size(); }
    std::uint32_t MapOf(StationTest test) const;
    int CountOf(StationTest test) const;

    const CZoOutputList* FindList(CZoDevConfig& config, int index) const;
    bool ReadRecord(zo::ByteView bytes, CZoDevConfig& config, unsigned long hostFC);
    bool ReadRecord(CZoStreamBuf& buf, _BIN_HDR_STRUCT& header, CZoDevConfig& config, unsigned long hostFC);
    bool FinishStation(bool payloadRead, const _BIN_HDR_STRUCT& header, unsigned long hostFC);

    bool Save(CZoStreamBuf& buf) const;
    bool Load(CZoStreamBuf& buf);
    bool LoadStations(CZoStreamBuf& buf);

    mutable CZoSensorFrame m_noStation;
};
