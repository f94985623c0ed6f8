/*
 * Checks a CZoDevConfig as the host sets it up, without a dump: its defaults, resizing, access by
 * station, frame rates, host prediction and the packed flags word. Stations are numbered from 1
 * while the arrays behind them start at 0, and on some trackers a station is a marker instead of a
 * sensor. The last tests compare the flags as bits, because the setters share one word and must
 * not disturb each other, even across threads.
 */
#include <gmock/gmock.h>

#include <climits>
#include <string>
#include <thread>
#include <vector>

#include "tests/devmodel/config_samples.h"
#include "tests/devmodel/record_io.h"
#include "zocmdif/devmodel/zodevconfig.h"

namespace zo::test {
namespace {

using testing::ElementsAre;
using testing::Throws;

TEST(DeviceConfig, StartsWithTheSettingsOfANewTracker) {
    CZoDevConfig config;
    EXPECT_EQ(config.TrackerType(), ZOTRK_UNDETERMINED);
    EXPECT_STREQ(config.TrkWhoAmI(), "Unavailable");
    EXPECT_EQ(config.KDPnoFilter(), 2);
    EXPECT_EQ(config.KDIncrementEn(), 1);

    const Bytes filter = Floats({0.2F, 1, 0.8F, 0.8F});
    // The flags 0x0803FC20 are buffering in bit 27, the station map 0xFF from bit 10 and verbosity
    // 1 from bit 5. Only one board and one list follow, since a new configuration holds one sensor
    // although eight stations are enabled.
    EXPECT_EQ(Serialized(config), Field("Default", 16) + Words({7, 0x0803FC20}) + filter + filter +
                                      Zeros(12) + U32(4) + Zeros(36) + Floats({1, 0, 0}) + Zeros(16) +
                                      ListBlock({2, 4, 1}));
}

TEST(DeviceConfig, CutsAndTerminatesItsTexts) {
    CZoDevConfig config;
    config.SetLabel("0123456789abcdefgh");
    EXPECT_STREQ(config.ConfigID(), "0123456789abcde");

    config.SetWhoAmI(std::string(500, 'x').c_str(), 500);
    EXPECT_EQ(config.TrkWhoAmI(), std::string(399, 'x'));
    // The length counts, not the terminator: 5 characters of "shorter" give "short". A zero length
    // or a null pointer leaves that text as it is.
    config.SetWhoAmI("shorter", 5);
    config.SetWhoAmI("ignored", 0);
    config.SetWhoAmI(nullptr, 3);
    EXPECT_STREQ(config.TrkWhoAmI(), "short");
}

TEST(DeviceConfig, ResizingKeepsTheSensorsThatRemain) {
    CZoDevConfig config(4);
    config.SetStylusMode(ZOSTYLUS_POINT, kAllStations);
    config.ResetWho(2);
    // Zero is ignored here. If it emptied the array, station 2 would come back with the default
    // mode, as station 3 does after ResetWho has cut it off.
    config.SetMaxSensors(0);
    config.SetMaxSensors(4);
    EXPECT_EQ(config.StylusMode(2), ZOSTYLUS_POINT);
    EXPECT_EQ(config.StylusMode(3), ZOSTYLUS_DEFAULT);

    // The count is limited to 255, and the array has to follow the limited value.
    config.SetMaxSensors(UINT_MAX);
    EXPECT_EQ(config.MaxSensors(), 255);
    EXPECT_EQ(config.SensorCfgArray().Size(), 255);

    // Unlike SetMaxSensors, the constructor takes zero and makes an empty array.
    for (const int count : {0, 1, 3}) {
        const CZoDevConfig sized(count);
        EXPECT_EQ(sized.MaxSensors(), count);
        EXPECT_EQ(sized.SensorCfgArray().Size(), count);
    }
}

TEST(DeviceConfig, ASetterChangesOneStationAllOrNone) {
    // Station 0 changes nothing, 2 changes itself alone, and -1 changes all three.
    const struct {
        int station;
        std::vector<bool> changed;
    } cases[] = {{0, {false, false, false}}, {2, {false, true, false}}, {-1, {true, true, true}}};
    const CZoAlignFrame frame({1, 2, 3}, {4, 5, 6}, {7, 8, 9});

    for (const auto& [station, changed] : cases) {
        CZoDevConfig config(3);
        config.SetAlignFrame(frame, station);
        config.SetHemisphere(CZoHemisphere(0, 0, 1), station);
        // A quarter turn about z: the cosine and sine of the half angle, 45 degrees, are both
        // 0.7071, so the azimuth reads 90.
        config.SetBoresight(CZoQtrn(0.70710678F, 0, 0, 0.70710678F), station);
        config.SetStylusMode(ZOSTYLUS_POINT, station);
        config.SetOutputDataList(ListOfCodes({2}), station);

        // One sensor in point mode is enough.
        EXPECT_EQ(config.StylusPointMode(), station != 0);
        for (int each = 1; each <= 3; ++each) {
            SCOPED_TRACE(testing::Message() << "set " << station << ", read " << each);
            const bool expected = changed[each - 1];
            EXPECT_EQ(config.Alignment(each) == frame, expected);
            // Reads true for the default hemisphere (1, 0, 0) and false after (0, 0, 1) is set,
            // hence the negation.
            EXPECT_EQ(config.HTracking(each), !expected);
            EXPECT_NEAR(config.Boresight(each).az(), expected ? 90 : 0, 1e-3);
            EXPECT_EQ(config.StylusMode(each) == ZOSTYLUS_POINT, expected);
            // The default list has three items, so a size of one can only come from the setter.
            EXPECT_EQ(config.OutputList(each).size() == 1, expected);
        }
    }
}

TEST(DeviceConfig, AStationThatIsNotThereThrows) {
    CZoDevConfig config(4);
    // These two calls need one definite station, so -1 is refused here although SetHemisphere
    // takes it for all. The thrown 2 means a bad station number; an empty array throws 1, even for
    // station 1.
    for (const int station : {INT_MIN, -2, -1, 0, 5, INT_MAX}) {
        EXPECT_THAT([&] { config.Hemisphere(station); }, Throws<int>(2)) << station;
        EXPECT_THAT([&] { config.SetBoreSightState(1, station); }, Throws<int>(2)) << station;
    }
    EXPECT_FALSE(config.HTracking(kAllStations));

    config.SensorCfgArray().Empty();
    EXPECT_EQ(config.SensorCfgArray().Array(), nullptr);
    EXPECT_THAT([&] { config.Hemisphere(1); }, Throws<int>(1));
}

TEST(DeviceConfig, OnAVirelStationsAreTheMarkersThatTheArrayHolds) {
    // A Virel has 12 markers whatever its third byte says; a Virel2 takes the count from it.
    const struct {
        std::uint8_t type, thirdByte;
        int markers;
    } cases[] = {{ZOTRK_VIREL, 0, 12}, {ZOTRK_VIREL, 200, 12}, {ZOTRK_VIREL2, 6, 6}};

    for (const auto& [type, thirdByte, markers] : cases) {
        CZoDevConfig config = Tracker(type, 2, thirdByte);
        config.SetOutputDataList(ListOfCodes({2}), kAllStations);
        config.SetVRIncrements({1, 2}, kAllStations);
        config.SetBoreSightState(1, markers);

        ASSERT_EQ(config.VRActvMrkArray().Size(), markers);
        for (const CZoVRActvMrkCfg& marker : config.VRActvMrkArray()) {
            EXPECT_THAT(marker.OutputList(), ElementsAre(2));
            EXPECT_EQ(marker.AttIncrement(), 2);
        }
        EXPECT_TRUE(config.VRActvMrkArray().BoreSighted(markers - 1));
        // The sensors keep their default list, because all stations meant the markers alone.
        EXPECT_THAT(config.SensorCfgArray()[0].OutputList(), ElementsAre(2, 4, 1));
        EXPECT_FALSE(config.HTracking(1));
        EXPECT_THROW(config.OutputList(markers + 1), int);
    }

    CZoDevConfig corvane = Tracker(ZOTRK_CORVANE, 2);
    corvane.SetVRIncrements({1, 2}, 1);
    // Without markers the call is dropped and the increments read as zero.
    EXPECT_EQ(corvane.VRIncrements(1).AttIncrement(), 0);
}

TEST(DeviceConfig, FramesPerSecondFollowModelCodeAndMode) {
    const struct {
        std::uint8_t type;
        int code, optMode;
        // Type 0 goes by the code alone, so mode 1 leaves 120 as it is. On type 2 a mode of 1 or 2
        // doubles the rate: 47 becomes 94, and 94 becomes 188. Codes and types without a rate give
        // 0, which callers must not divide by.
        float expected;
    } cases[] = {{0, 4, 0, 240}, {0, 3, 1, 120}, {0, 2, 0, 0},  {0, 5, 0, 0},  {0, -1, 0, 0},
                 {1, 0, 0, 60},  {2, 3, 0, 47},  {2, 4, 0, 94}, {2, 3, 1, 94}, {2, 4, 2, 188},
                 {3, 0, 0, 75},  {4, 3, 1, 50},  {7, 4, 0, 0},  {9, 4, 0, 0}};

    for (const auto& [type, code, optMode, expected] : cases) {
        CZoDevConfig config = Tracker(type, 1);
        config.SetFrameRate(static_cast<eZoFrameRate>(code));
        config.VROptMode() = static_cast<eZoVROptMode>(optMode);
        EXPECT_EQ(config.FramesPerSec(), expected) << int{type} << ' ' << code << ' ' << optMode;
    }
}

TEST(DeviceConfig, HostPredictionNeedsAnAttitude) {
    CZoDevConfig config = Tracker(ZOTRK_CORVANE, 2);
    // Station 2 now reports position only. The refused call must leave the caller's variable
    // alone, so it still holds -1.
    config.SetOutputDataList(ListOfCodes({2}), 2);
    float frames = -1;
    int milliseconds = -1;
    EXPECT_FALSE(config.EnableHostPrediction(2, frames, 50));
    EXPECT_EQ(frames, -1);
    EXPECT_FALSE(config.StaHostPredEnabled(2, milliseconds));

    ASSERT_TRUE(config.EnableHostPrediction(1, frames, 50));
    // 50 ms at the default 240 frames per second are 0.05 * 240 = 12 frames.
    EXPECT_EQ(frames, 12);
    EXPECT_EQ(config.SensorCfgArray()[0].HostPredictionFC(), 12);
    EXPECT_TRUE(config.StaHostPredEnabled(1, milliseconds));
    EXPECT_EQ(milliseconds, 50);

    config.DisableHostPrediction(1);
    EXPECT_FALSE(config.StaHostPredEnabled(1, milliseconds));
    EXPECT_EQ(milliseconds, 0);
}

TEST(DeviceFlags, TheStationMapHasSixteenStations) {
    CZoDevConfig config;
    config.SetStationEnabled(0, 3);
    // Station 17 would land on bit 26, the echo flag just above the map, and 33 could wrap round
    // to station 1 in a 32-bit shift.
    for (const int station : {INT_MIN, -1, 0, 17, 33, INT_MAX}) {
        config.SetStationEnabled(1, station);
        EXPECT_FALSE(config.StationEnabled(station)) << station;
    }
    EXPECT_EQ(config.StationMap(), 0xFBU);
    EXPECT_EQ(config.ActiveStaCount(), 7);

    // The 17th bit has to be cut off, or it would switch echo on, which is checked below.
    config.SetStationMap(0x1FFFF);
    EXPECT_EQ(config.StationMap(), 0xFFFFU);
    EXPECT_EQ(config.ActiveStaCount(), 16);
    EXPECT_TRUE(config.StationEnabled(16));
    EXPECT_FALSE(config.Echo());
}

TEST(DeviceFlags, ASetterKeepsToItsOwnBits) {
    CZoDevConfig config;
    config.SetBinary(3);
    config.SetINTSyncMode(1);
    config.SetINTSyncMode(6);
    config.SetAlgorithm(static_cast<eZoAlgorithm>(6));
    config.SetStationMap(0x100);
    config.SetEcho(1);
    config.SetBufEnabled(2);
    // Bit 1 is the binary mode, bit 3 the sync mode, still 1 because 6 is not taken, and bit 5 the
    // default verbosity. Algorithm 6 keeps its low two bits, 2 << 8; station 9 is bit 18 and echo
    // bit 26. The 2 given to SetBufEnabled has a clear low bit, so bit 27 goes off.
    EXPECT_EQ(Serialized(config.Flags()), U32(0x0404022A));
}

TEST(DeviceFlags, TheMapCanChangeWhileAnotherThreadSetsFlags) {
    constexpr int kRounds = 100000;
    CZoDevConfig config;
    // Both threads change the same word, and a plain read, change and write would now and then
    // lose the other's update. The configuration is declared first, so it outlives the thread,
    // which joins when it is destroyed.
    std::jthread delivery([&] {
        for (int round = 0; round < kRounds; ++round) {
            config.SetStationMap(round & 0xFFFF);
            ASSERT_EQ(config.StationMap(), round & 0xFFFFU);
        }
    });
    for (int round = 0; round < kRounds; ++round) {
        config.SetUnits(round & 1);
        ASSERT_EQ(config.Metric(), round & 1);
    }
}

}  // namespace
}  // namespace zo::test
