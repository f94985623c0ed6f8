// Frames that make up their own values and write themselves as a CORVANE tracker's records.
#pragma once

#include "zocmdif/devmodel/zoframe.h"
#include "zocmdif/platform/export.h"

class ZO_API CZoSensorFrameEx : public CZoSensorFrame {
public:
    using CZoSensorFrame::Data;
    void Data(int valid) { m_data = valid; }

    /// Bits of `eZoDataBit`.
    unsigned long DataMap() const { return m_dataMap; }
    void DataMap(unsigned long map) { m_dataMap = map; }

    /// Fills the items of the sensor's list for the station at `index`. It goes round a square, turning as it
    /// goes, once in 360 frames. Values that are not simulated, such as the quaternion, stay as they were.
    int Simulate(const CZoSensorCfg& config, long long time, unsigned long frame, int index);

    /// Sets the header's length, then writes the header and the items of the sensor's list.
    /// FALSE, with nothing written, when the frame holds no value.
    int ToRaw(CZoStreamBuf& buf, const CZoSensorCfg& config, _BIN_HDR_STRUCT* header);
};

/// Its stations are `CZoSensorFrameEx`. Only construction and `Resize` allocate.
class ZO_API CZoSysFrameEx : public CZoSysFrame {
public:
    CZoSysFrameEx(int size = zo::kStationMapBits) : CZoSysFrame(0) {
        ReplaceStations<CZoSensorFrameEx>(size);
    }
    CZoSysFrameEx(const CZoSysFrameEx& other) : CZoSysFrameEx(other.Size()) { *this = other; }
    CZoSysFrameEx& operator=(const CZoSysFrameEx&) = default;
    using CZoSysFrame::operator=;

    void Resize(int size) override { ReplaceStations<CZoSensorFrameEx>(size); }

    /// Adds every enabled sensor. To use the object for another frame, `Clean` it first.
    int Simulate(CZoDevConfig& config, long long time, unsigned long frame);

    /// Writes one record for each station with data. FALSE for a frame that is not valid.
    int ToRaw(CZoStreamBuf& buf, CZoDevConfig& config);

private:
    CZoSensorFrameEx& Station(int index) { return static_cast<CZoSensorFrameEx&>(*m_stations[index]); }
};
