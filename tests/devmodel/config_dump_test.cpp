/*
 * Checks how a CZoDevConfig takes in a tracker's identity and its binary configuration dump, and
 * how it writes both back. Wherever a dump is read, the identity goes in first, because the
 * tracker type and its counts decide how the bytes are divided. The builders at the top compose
 * dumps largely from rising numbers, so an expected value tells the offset it was read from.
 * Single fields come first; then each layout goes through a round trip and through cuts.
 */
#include <gmock/gmock.h>

#include <string>

#include "tests/devmodel/config_samples.h"
#include "tests/devmodel/record_io.h"
#include "zocmdif/devmodel/zodevconfig.h"

namespace zo::test {
namespace {

using testing::ElementsAre;

Bytes Who(int sensors, int type, int markers = 0) { return U8(sensors) + U8(type) + U8(markers) + Zeros(5); }

// Has to run before Extract, since the record sizes the sensor and marker arrays that a dump then
// fills.
CZoDevConfig Identified(const Bytes& who) {
    CZoDevConfig config;
    EXPECT_TRUE(config.ExtractTrkWhoAmI(Reading(who)));
    return config;
}

/// 57600 baud, even parity and a bit of the tracker's own; bit 0, metric, sync mode 2, verbosity 5,
/// algorithm 1, stations 1, 2 and 16, and echo.
Bytes Head() {
    // In the serial word, 0x16 is baud code 6 plus parity 2 shifted left by 3, and 0x100 is the
    // tracker's own bit. In the flags, metric is bit 2, the sync mode starts at bit 3, verbosity
    // at bit 5, the algorithm at bit 8, the station map 0x8003 at bit 10, and echo is bit 26.
    return Field("Lab", 16) + U32(0x116) + U32(0x06000DB5) + Floats({0.1F, 0.2F, 0.3F, 0.4F}) +
           Floats({0.5F, 0.6F, 0.7F, 0.8F});
}

// Nine alignment values, three of the hemisphere and three of the boresight, then the stylus mode.
// With first = 200 the hemisphere is 209 to 211 and the boresight 212 to 214.
Bytes Board(int first, int stylusMode) { return Ramp(first, 15) + U32(stylusMode); }

// The boards of all sensors come before the first output list, so a wrong sensor count shifts
// everything behind the boards.
Bytes SensorDump() {
    return Head() + Floats({10, 20, 30}) + U32(3) + Board(100, 0) + Board(200, 1) + ListBlock({2, 7}) +
           ListBlock({9, 6});
}

// There is no source rotation in the head here. Each board is followed by 17 values: position and
// orientation increment, three of the source rotation, six of the angular and six of the
// positional envelope.
Bytes BriskelDump() {
    return Head() + U32(3) + Board(100, 0) + Ramp(300, 17) + Board(200, 1) + Ramp(400, 17) +
           ListBlock({2, 7}) + ListBlock({9, 6});
}

// All position increments come first, then all attitude increments, so marker 6 of 6 has 105 and
// 205. The loop stops one short because the last marker gets a list of its own, which shows up a
// shifted read.
Bytes MarkerDump(int markers, const Bytes& closeRange) {
    Bytes dump = Head() + Words({3, 1, 40, 50}) + Ramp(100, markers) + Ramp(200, markers) + closeRange;
    for (int marker = 1; marker < markers; ++marker) dump += ListBlock({2, 7});
    return dump + ListBlock({9, 6});
}

// One word per sensor selects its items: 0x203 reads back as items 2 and 4, 0x205 as 2 and 7. Then
// come one boresight byte per sensor and the filter number.
Bytes KelmardonDump() { return Words({0x203, 0x205}) + U8(0) + U8(0xFF) + U8(5); }

TEST(WhoAmI, PlainTextIsACorvaneWithEightSensors) {
    CZoDevConfig config = Identified(Who(2, 7, 0x15));
    ASSERT_TRUE(config.ExtractTrkWhoAmI(Reading(Text("Model 1"))));
    EXPECT_EQ(config.TrackerType(), ZOTRK_CORVANE);
    EXPECT_EQ(config.MaxSensors(), 8);
    EXPECT_EQ(config.SensorCfgArray().Size(), 8);
    // The third byte of the earlier binary record survives, because a text reply carries no such
    // byte.
    EXPECT_EQ(config.SPMap(), 0x15);
    EXPECT_STREQ(config.TrkWhoAmI(), "Model 1");
}

TEST(WhoAmI, ALongReplyIsCut) {
    CZoDevConfig config;
    Reading reply(Bytes(420, 'x'));
    ASSERT_TRUE(config.ExtractTrkWhoAmI(reply));
    EXPECT_EQ(config.TrkWhoAmI(), std::string(399, 'x'));
    // 408 of the 420 bytes are consumed, the 8 of the record and the 400 of the text field, whose
    // last byte is kept for the terminator.
    EXPECT_EQ(reply.Unread(), 12);
}

TEST(WhoAmI, TheBinaryFormSizesTheArraysAndIsWrittenBackWhole) {
    const Bytes record = {4, 4, 6, 1, 2, 3, 4, 5};
    const CZoDevConfig config = Identified(record + Text("Short"));
    EXPECT_EQ(config.TrackerType(), ZOTRK_VIREL2);
    EXPECT_EQ(config.SensorCfgArray().Size(), 4);
    EXPECT_EQ(config.VRActvMrkArray().Size(), 6);
    EXPECT_EQ(WrittenBy(config, &CZoDevConfig::SerializeTrkWhoAmI), record + Field("Short", 400));
}

TEST(WhoAmI, AShortReplyCountsAsZerosButKeepsTheSensors) {
    CZoDevConfig config = Identified(Who(3, 4, 6));
    ASSERT_TRUE(config.ExtractTrkWhoAmI(Reading({})));
    EXPECT_EQ(config.TrackerType(), ZOTRK_CORVANE);
    // A sensor count of zero does not empty the array; the three sensors of the previous record
    // stay.
    EXPECT_EQ(config.MaxSensors(), 3);
    EXPECT_EQ(config.SPMap(), 0);
    EXPECT_STREQ(config.TrkWhoAmI(), "");

    ASSERT_TRUE(config.ExtractTrkWhoAmI(Reading({2, 1})));
    EXPECT_EQ(config.TrackerType(), ZOTRK_TALMERE);
    EXPECT_EQ(config.MaxSensors(), 2);
}

TEST(WhoAmI, TheRecordAloneNeedsAllEightBytes) {
    CZoDevConfig config;
    EXPECT_FALSE(config.ExtractTrkBinWho(Reading({200, 4, 6, 0, 0, 0, 0})));
    // Count and array must still agree after the refusal. Had the 200 been stored alone, a loop up
    // to MaxSensors would run past the array.
    EXPECT_EQ(config.MaxSensors(), config.SensorCfgArray().Size());

    ASSERT_TRUE(config.ExtractTrkBinWho(Reading(Who(2, 4, 6))));
    EXPECT_EQ(config.SensorCfgArray().Size(), 2);
    EXPECT_EQ(config.VRActvMrkArray().Size(), 6);
}

TEST(ConfigDump, FillsTheTrackerWideSettings) {
    CZoDevConfig config = Identified(Who(2, 0));
    ASSERT_TRUE(config.Extract(Reading(SensorDump())));
    EXPECT_STREQ(config.ConfigID(), "Lab");
    EXPECT_EQ(config.SerialInfo().BaudRate(), 57600U);
    EXPECT_EQ(config.SerialInfo().Parity(), 2U);
    // Bit 0 of the flags word is set, but the binary mode is bit 1.
    EXPECT_FALSE(config.Binary());
    EXPECT_TRUE(config.Metric());
    EXPECT_EQ(config.SyncMode(), 2);
    EXPECT_EQ(config.Verbosity(), 5);
    EXPECT_EQ(config.Algorithm(), 1);
    EXPECT_TRUE(config.MapEnabled());
    EXPECT_EQ(config.StationMap(), 0x8003U);
    EXPECT_EQ(config.ActiveStaCount(), 3);
    EXPECT_TRUE(config.Echo());
    // Buffering is on in a new configuration, so this also shows that a dump clears flags.
    EXPECT_FALSE(config.BufEnabled());
    EXPECT_EQ(config.FilterInfoAtt(), CZoFilterInfo(0.1F, 0.2F, 0.3F, 0.4F));
    EXPECT_EQ(config.FilterInfoPos(), CZoFilterInfo(0.5F, 0.6F, 0.7F, 0.8F));
    EXPECT_EQ(config.SourceRot(), CZoOri(10, 20, 30));
    EXPECT_EQ(config.FrameRate(), 3);
}

TEST(ConfigDump, FillsEachSensor) {
    CZoDevConfig config = Identified(Who(2, 1));
    ASSERT_TRUE(config.Extract(Reading(SensorDump())));
    EXPECT_EQ(config.Alignment(2), CZoAlignFrame({200, 201, 202}, {203, 204, 205}, {206, 207, 208}));
    EXPECT_EQ(config.Hemisphere(1), CZoHemisphere(109, 110, 111));
    EXPECT_EQ(config.Boresight(2), CZoOri(212, 213, 214));
    EXPECT_EQ(config.StylusMode(2), ZOSTYLUS_POINT);
    EXPECT_THAT(config.OutputList(1), ElementsAre(2, 7));
    EXPECT_THAT(config.OutputList(2), ElementsAre(9, 6));
}

TEST(ConfigDump, FillsABriskelsOwnFieldsAndACopyKeepsThem) {
    CZoDevConfig original = Identified(Who(2, 7));
    ASSERT_TRUE(original.Extract(Reading(BriskelDump())));
    CZoDevConfig config = original;
    // Growing the array moves the sensors to new storage, and the Briskel fields must move with
    // them.
    config.SetMaxSensors(40);
    EXPECT_EQ(config.BKPosIncrement(2), 400);
    EXPECT_EQ(config.SensorCfgArray()[1].OriIncrement(), 401);
    EXPECT_EQ(config.BKSrcRotation(1), CZoOri(302, 303, 304));
    EXPECT_EQ(config.BKAngEnv(2), CZo6Vector(405, 406, 407, 408, 409, 410));
    EXPECT_EQ(config.BKPosEnv(2), CZo6Vector(411, 412, 413, 414, 415, 416));
}

TEST(ConfigDump, FillsTheMarkersAndACopyKeepsTheCloseRangeWords) {
    CZoDevConfig original = Identified(Who(4, 4, 6));
    ASSERT_TRUE(original.Extract(Reading(MarkerDump(6, Words({11, 22})))));
    CZoDevConfig config;
    // Goes through copy construction and then assignment, so a field left out of either one shows
    // below.
    config = CZoDevConfig(original);
    EXPECT_EQ(config.VRALEnabled(), 1);
    EXPECT_EQ(config.VRALCriteria(), CZo2VectorInt(40, 50));
    EXPECT_EQ(config.VRIncrements(6).PosIncrement(), 105);
    EXPECT_EQ(config.VRIncrements(2).AttIncrement(), 201);
    EXPECT_THAT(config.OutputList(6), ElementsAre(9, 6));
    EXPECT_EQ(WrittenBy(config, &CZoDevConfig::SerializeVRRcpCloseRange, 16),
              Words({11, 22}) + Zeros(14 * 4));
}

TEST(ConfigDump, IsNotReadByTheMarkerCountOfThePreviousTracker) {
    CZoDevConfig config = Identified(Who(4, 4, 6));
    config.ResetWho(1);
    ASSERT_TRUE(config.ExtractTrkWhoAmI(Reading(Who(4, 2))));
    // With the 6 markers of the earlier record, the second half of the 12 position increments
    // would be taken for attitudes, and the first list would start among the increments.
    ASSERT_TRUE(config.Extract(Reading(MarkerDump(12, {}))));
    EXPECT_THAT(config.OutputList(1), ElementsAre(2, 7));
}

TEST(ConfigDump, RefusesCloseRangeWordsThatItHasNoRoomFor) {
    CZoDevConfig config;
    CZoStreamBuf buf;
    // The room is 16 words. The 100 bytes would be enough for 17, so the refusal comes from the
    // count and not from a short reply.
    for (const int count : {-1, 17}) {
        EXPECT_FALSE(config.ExtractVRRcpCloseRange(Reading(Zeros(100)), count));
        EXPECT_FALSE(config.SerializeVRRcpCloseRange(buf, count));
    }
}

TEST(ConfigDump, AKelmardonsSwitchesIncrementsOnOnlyWhenWhole) {
    CZoDevConfig config = Identified(Who(2, 3));
    config.KDIncrementEn() = 0;
    // The reply ends after the two words. The lists are already taken by then, and only the switch
    // waits for the whole dump.
    EXPECT_FALSE(config.Extract(Reading(Words({0x203, 0x205}))));
    EXPECT_THAT(config.OutputList(2), ElementsAre(2, 7));
    EXPECT_EQ(config.KDIncrementEn(), 0);

    ASSERT_TRUE(config.Extract(Reading(KelmardonDump())));
    EXPECT_THAT(config.OutputList(1), ElementsAre(2, 4));
    EXPECT_EQ(config.BoreSighted(1), 0);
    EXPECT_EQ(config.BoreSighted(2), 255);
    EXPECT_EQ(config.KDPnoFilter(), 5);
    EXPECT_EQ(config.KDIncrementEn(), 1);
}

TEST(ConfigDump, TerminatesTheLabelAndDropsTheReservedFlags) {
    CZoDevConfig config = Identified(Who(2, 0));
    // The label fills all 16 bytes without a terminator, so its last character gives way to one.
    // The reply ends after the flags, hence the false, but what was read stays and can be
    // compared.
    EXPECT_FALSE(config.Extract(Reading(Text("0123456789abcdef") + Words({7, 0xFFFFFFFF}))));
    EXPECT_EQ(CutTo(Serialized(config), 24), Field("0123456789abcde", 16) + Words({7, 0x0FFFFFFF}));
}

struct Layout {
    const char* model;
    Bytes who;
    Bytes dump;
};

class ConfigLayout : public testing::TestWithParam<Layout> {};

TEST_P(ConfigLayout, IsReadToItsEndAndWrittenBackByteForByte) {
    CZoDevConfig config = Identified(GetParam().who);
    Reading reply(GetParam().dump + Text("rest"));
    ASSERT_TRUE(config.Extract(reply));
    // Only the four bytes of the added text may remain, which proves that the length of the layout
    // is worked out exactly.
    EXPECT_EQ(reply.Unread(), 4);
    EXPECT_EQ(Serialized(config), GetParam().dump);
}

TEST_P(ConfigLayout, FailsWhenCutAtAnyByte) {
    ExpectEveryCutFails(GetParam().dump, Identified(GetParam().who), &CZoDevConfig::Extract);
}

// Type 200 is read in the Corvane layout. The Virel names 3 markers and still has 12 in its dump,
// while the Virel2 goes by its third byte. The model names become test names, so they must be
// unique and alphanumeric.
INSTANTIATE_TEST_SUITE_P(Models, ConfigLayout,
                         testing::Values(Layout{"Corvane", Who(2, 0), SensorDump()},
                                         Layout{"Unknown", Who(2, 200), SensorDump()},
                                         Layout{"Virel", Who(4, 2, 3), MarkerDump(12, {})},
                                         Layout{"Virel2", Who(4, 4, 6), MarkerDump(6, Words({11, 22}))},
                                         Layout{"Kelmardon", Who(2, 3), KelmardonDump()},
                                         Layout{"Briskel", Who(2, 7), BriskelDump()},
                                         Layout{"Briskel3", Who(2, 8), BriskelDump()}),
                         [](const auto& test) { return test.param.model; });

}  // namespace
}  // namespace zo::test
