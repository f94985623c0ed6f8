/*
 * Makes up tracker frames from a frame number and writes them as binary records. The system frame
 * hands each enabled sensor's configuration to the station at the same index, which fills the
 * values that the output list names and marks them in its map. ToRaw then goes through the
 * stations with data and writes a header and the listed items for each. Simulate comes first,
 * since ToRaw refuses a frame that is not valid. The simulated values follow from the frame
 * number, the station index and the time alone, so a run can be repeated exactly.
 */
#include "zocmdif/devmodel/zoframesim.h"

#include <algorithm>
#include <utility>

#include "zocmdif/devmodel/zodevconfig.h"
#include "zocmdif/foundation/zodebug.h"
#include "zocmdif/platform/win32.h"

namespace {

// Periods, in frames.
constexpr int kLap = 360;
constexpr int kSide = kLap / 4;
constexpr int kStylusPeriod = 25;
constexpr int kDistortionPeriod = 3;
constexpr int kSyncPeriod = 35;
constexpr int kFlagPeriod = 85;

// The path is worked out in whole thousandths, so that every platform gives the same floats.
constexpr int kCornerDistance = 35'000;
// Thousandths covered in ten steps, which keeps one more decimal digit than a single step could in
// an integer.
constexpr int kTenSteps = 3'888;
constexpr float kThousand = 1000;
constexpr int kStationSpacing = 7;

constexpr int kStylusStation = 0;
constexpr int kDistortedStation = 1;

constexpr float kAdjustedData[] = {-0.720868F, 0.325151F, -0.693401F, -0.80908F, 0.536741F,
                                   0.547363F,  0.551587F, 0.62171F,   -0.111973F};

// Adding 5 before the division rounds to the nearest thousandth. The corner needs its own case,
// because 90 steps would come to 34992 and not 35000.
constexpr int Distance(int steps) { return steps == kSide ? kCornerDistance : (kTenSteps * steps + 5) / 10; }

/// Clockwise round a square with its corners on the axes, from the one on +y.
CZoPoint Position(std::uint32_t frame, int index) {
    const auto step = static_cast<int>(frame % kLap);
    int x = Distance(step % kSide);
    int y = Distance(kSide - step % kSide);
    // Each pass is a quarter turn clockwise, from (x, y) to (y, -x). Step 100 is 10 steps into
    // side 1: x = 3888 and y = 31104 become x = 31104 and y = -3888, or (31.104, -3.888).
    for (int side = 0; side < step / kSide; ++side) x = std::exchange(y, -x);
    return {x / kThousand, y / kThousand, kStationSpacing * static_cast<float>(index)};
}

/// One whole turn in each lap, and a roll that swings from 90 degrees to 2 and back along each side.
CZoOri Attitude(std::uint32_t frame) {
    const auto step = static_cast<int>(frame % kLap);
    // Stays within -179 to 180: step 179 gives -179, step 180 gives 180 and step 359 gives 1.
    const int azimuth = step < kLap / 2 ? -step : kLap - step;
    // The smaller distance to the two ends of the side makes the swing symmetric. Steps 44 and 45
    // both give 90 - 2 * 44 = 2, and steps 0 and 89 give 90.
    const int roll = kSide - 2 * std::min(step % kSide, kSide - 1 - step % kSide);
    return {static_cast<float>(azimuth), 0, static_cast<float>(roll)};
}

void SimulateValue(zo::StationValues& values, eZoDataBit bit, long long time, std::uint32_t frame,
                   int index) {
    switch (bit) {
        case ZOBIT_POSITION: values.pos = Position(frame, index); break;
        case ZOBIT_EULER: values.euler = Attitude(frame); break;
        // Only the low 32 bits of the time fit, so the value wraps for large times.
        case ZOBIT_TIMESTAMP: values.timestamp = static_cast<std::uint32_t>(time); break;
        case ZOBIT_FRAME_COUNT: values.frameCount = frame; break;
        case ZOBIT_STYLUS: values.stylus = index == kStylusStation && frame % kStylusPeriod == 0; break;
        case ZOBIT_DISTORTION:
            // Runs through 0, 1, 2 from frame to frame at this one station and is 0 at the others.
            values.distortion = index == kDistortedStation ? frame % kDistortionPeriod : 0;
            break;
        case ZOBIT_EXT_SYNC: values.extSync = frame % kSyncPeriod == 0; break;
        case ZOBIT_FLAG: values.flag = frame % kFlagPeriod == 0; break;
        case ZOBIT_TRIGGER: values.trigger = 0; break;
        case ZOBIT_UTH_ADJ: values.adj = kAdjustedData; break;
        default: break;
    }
}

bool WriteItem(CZoStreamBuf& buf, const zo::StationValues& values, eZoOutputData item) {
    std::span<const char> bytes = zo::ItemText(item, values.stylus != 0);
    if (bytes.empty()) {
        // The span points straight into the station's values, so the visitor must take a
        // reference. A copy would be gone before the bytes are written.
        zo::VisitValue(values, item, [&bytes](const auto& value) { bytes = zo::MemoryOf(value); });
    }
    // An item with neither text nor a value writes nothing and counts as written.
    return bytes.empty() || CZoTypeBase::SerializeValue(bytes.data(), buf, static_cast<int>(bytes.size()));
}

}  // namespace

int CZoSensorFrameEx::Simulate(const CZoSensorCfg& config, long long time, unsigned long frame, int index) {
    // Without this, values from an earlier call with another list would still count as present.
    m_dataMap = 0;
    for (const eZoOutputData item : config.OutputList()) {
        // The trigger word is simulated only in its decoded form.
        if (item == ZODATA_TRIGGER) continue;
        const eZoDataBit bit = zo::ItemOf(item).bit;
        SimulateValue(m_values, bit, time, static_cast<std::uint32_t>(frame), index);
        m_dataMap |= bit;
        m_uth = m_uth || item == ZODATA_UTH_CAL || item == ZODATA_UTH_ADJ || item == ZODATA_UTH_SNR;
    }
    // Set even when the list is empty. The map is then 0, and ToRaw refuses the station.
    m_data = 1;
    return TRUE;
}

int CZoSensorFrameEx::ToRaw(CZoStreamBuf& buf, const CZoSensorCfg& config, _BIN_HDR_STRUCT* header) {
    const unsigned long length = FrameSize(config);
    // The header holds the length in 16 signed bits, so a longer record is refused before anything
    // is written.
    if (!m_data || !m_dataMap || !header || !std::in_range<std::int16_t>(length)) return FALSE;

    // The address is kept, so the configuration must outlive its use here. The display without a
    // list follows this list from now on.
    m_list = &config.OutputList();
    header->length = static_cast<std::int16_t>(length);
    return CZoTypeBase::SerializeValue(header, buf, sizeof *header) &&
           std::ranges::all_of(*m_list, [&](eZoOutputData item) { return WriteItem(buf, m_values, item); });
}

int CZoSysFrameEx::Simulate(CZoDevConfig& config, long long time, unsigned long frame) {
    m_state.timestamp = time;
    m_state.valid = TRUE;
    for (int index = 0; index < Size(); ++index) {
        const CZoSensorCfg* const sensor = FindEnabledSensor(config, index);
        // A station passed over keeps the data of an earlier frame, which ToRaw would write again.
        // Hence the need to clean first.
        if (!sensor) continue;
        if (Station(index).Simulate(*sensor, time, frame, index)) {
            CountStation(index);
        } else {
            ZoDebug::ZODOUT5("CZoSysFrameEx::Simulate - sensor %d extract failed\n", index);
            // One failure makes the whole frame not valid, but the remaining stations are still
            // filled.
            m_state.valid = FALSE;
        }
    }
    return m_state.valid;
}

int CZoSysFrameEx::ToRaw(CZoStreamBuf& buf, CZoDevConfig& config) {
    if (!m_state.valid) return FALSE;
    for (int index = 0; index < Size(); ++index) {
        if (!Station(index).Data()) continue;
        const CZoSensorCfg* const sensor = FindStation(config, index, false);
        // Stations count from 1 in the record. The length stays 0 here, because the station's
        // ToRaw works it out.
        _BIN_HDR_STRUCT header{
            ZOPREAMBLE_CORVANE, static_cast<std::uint8_t>(index + 1), zo::kSingleFrame, 0, 0, 0};
        // Records of earlier stations are already in the buffer when a later one fails.
        if (!sensor || !Station(index).ToRaw(buf, *sensor, &header)) return FALSE;
    }
    return TRUE;
}
