/*
 * Checks the simulated frames, which stand in for a tracker's output. Simulate fills the stations
 * from the configuration, a time and a frame number, and ToRaw then writes the records, so it must
 * be called second and with the same configuration. The values depend only on these inputs, which
 * lets the tests compare whole records byte for byte.
 */
#include <gtest/gtest.h>

#include <tuple>

#include "tests/devmodel/config_samples.h"
#include "tests/devmodel/record_io.h"
#include "zocmdif/devmodel/zoframesim.h"

namespace zo::test {
namespace {

// Needs more than 32 bits, so that a record shows which half of the time it carries: the low one,
// 0x55667788.
constexpr long long kTime = 0x1122334455667788;

/// The record of the station at the index when it is the only one enabled.
Bytes Simulated(const Codes& codes, unsigned long number, int index) {
    CZoDevConfig config = SensorsReporting(4, codes);
    config.SetStationMap(1UL << index);
    CZoSysFrameEx frame(16);
    CZoStreamBuf out;
    EXPECT_TRUE(frame.Simulate(config, kTime, number) && frame.ToRaw(out, config));
    return Written(out);
}

TEST(FrameSimulation, GoesRoundASquare) {
    const struct {
        unsigned long number;
        float x, y, azimuth, roll;
    } cases[] = {
        {0, 0, 35, 0, 90},
        {1, 0.389F, 34.603F, -1, 88},
        {44, 17.107F, 17.885F, -44, 2},
        {45, 17.496F, 17.496F, -45, 2},
        {90, 35, 0, -90, 90},
        {179, 0.389F, -34.603F, -179, 90},
        {180, 0, -35, 180, 90},
        {270, -35, 0, 90, 90},
        {359, -0.389F, 34.603F, 1, 90},
        {451, 34.603F, -0.389F, -91, 88},
        {0xFFFFFFFF, -29.16F, -5.832F, 105, 62},
    };
    for (const auto& [number, x, y, azimuth, roll] : cases) {
        EXPECT_EQ(Simulated({2, 4, 1}, number, 2),
                  Record("CV", 3, 'P', Floats({x, y, 14, azimuth, 0, roll}) + Text("\r\n"), 0))
            << number;
    }
}

TEST(FrameSimulation, RaisesEachFlagAtItsOwnPeriodAndStation) {
    const struct {
        int number, index, stylus, distortion, sync, flag;
    } cases[] = {{0, 0, 1, 0, 1, 1},  {5, 0, 0, 0, 0, 0},  {25, 0, 1, 0, 0, 0},
                 {25, 1, 0, 1, 0, 0}, {35, 1, 0, 2, 1, 0}, {85, 2, 0, 0, 0, 1}};
    for (const auto& [number, index, stylus, distortion, sync, flag] : cases) {
        // Item 112 repeats the stylus flag as text, behind the six binary words.
        const Bytes payload =
            Words({0x55667788, number, stylus, distortion, sync, flag}) + Text(stylus ? " 1" : " 0");
        EXPECT_EQ(Simulated({8, 9, 10, 11, 12, 13, 112}, number, index),
                  Record("CV", index + 1, 'P', payload, 0));
    }
}

TEST(FrameSimulation, WritesZerosForWhatItDoesNotSimulate) {
    const Bytes adjusted = Floats({-0.720868F, 0.325151F, -0.693401F, -0.80908F, 0.536741F, 0.547363F,
                                   0.551587F, 0.62171F, -0.111973F});
    // The nine floats stand just before the space that item 0 writes.
    EXPECT_EQ(Simulated({6, 7, 14, 15, 100, 101, 102, 20, 103, 0, 104, 108, 109, 110, 111, 113}, 7, 0),
              Record("CV", 1, 'P', Zeros(168) + adjusted + Text(" ") + Zeros(48), 0));
}

TEST(FrameSimulation, MarksTheValuesOfItsList) {
    const struct {
        Codes codes;
        unsigned long map;
        int uth;
    } cases[] = {{kEveryItem, 0x4FFFF, true}, {{0, 1, 14}, 0, false}, {{101, 102, 109}, 0x1C00, false}};
    for (const auto& [codes, map, uth] : cases) {
        CZoSensorCfg sensor;
        sensor.SetOutputList(ListOfCodes(codes));
        CZoSensorFrameEx station;
        // A mark left from earlier, in a bit that none of the cases expects, so it must be cleared
        // by Simulate.
        station.DataMap(0x10000);
        EXPECT_TRUE(station.Simulate(sensor, kTime, 0, 0));
        EXPECT_EQ(std::pair(station.DataMap(), station.HaveUTH()), std::pair(map, uth));
    }
}

TEST(FrameSimulation, CoversTheEnabledSensorsThatExistAndFit) {
    CZoDevConfig config = SensorsReporting(4, {9});
    // Stations 1, 3, 4 and 5 are enabled. The fifth has no sensor, and with room for three the
    // fourth does not fit, which leaves 0b101.
    config.SetStationMap(0b11101);
    CZoSysFrameEx frame(3);
    EXPECT_TRUE(frame.Simulate(config, kTime, 7));
    EXPECT_EQ(std::tuple(frame.StaCount(), frame.StaMap(), frame.Timestamp()), std::tuple(2, 0b101UL, kTime));

    frame.Resize(16);
    frame.Clean();
    EXPECT_TRUE(frame.Simulate(config, kTime, 7));
    EXPECT_EQ(frame.StaMap(), 0b1101U);
    // Resizing and copying must create stations of the derived type, or they could not be
    // simulated.
    EXPECT_NE(dynamic_cast<CZoSensorFrameEx*>(&frame[15]), nullptr);
    EXPECT_NE(dynamic_cast<CZoSensorFrameEx*>(&CZoSysFrameEx(frame)[15]), nullptr);
}

TEST(FrameSimulation, FailsWithoutValuesOrWithoutRoom) {
    CZoDevConfig config = SensorsReporting(2, {1});
    CZoSysFrameEx frame(2);
    CZoStreamBuf out;
    EXPECT_FALSE(frame.ToRaw(out, config));
    EXPECT_TRUE(frame.Simulate(config, kTime, 0));
    // Item 1 is only the line end. Simulate accepts such a list, but there is no value to send, so
    // nothing is written.
    EXPECT_FALSE(frame.ToRaw(out, config));
    EXPECT_EQ(Written(out), Bytes());

    config = SensorsReporting(2, {9, 1});
    EXPECT_TRUE(frame.Simulate(config, kTime, 0));
    // Each of the two records takes 14 bytes: 8 of header, 4 of frame number and 2 of line end.
    for (std::size_t size = 0; size <= 28; ++size) {
        Bytes room(size);
        CZoStreamBuf fixed(room.data(), room.size(), ZOSTREAM_WRITE);
        EXPECT_EQ(frame.ToRaw(fixed, config), size == 28) << size;
    }
}

}  // namespace
}  // namespace zo::test
