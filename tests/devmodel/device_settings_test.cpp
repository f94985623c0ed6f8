/*
 * Checks the small records inside a configuration, one by one: serial port, filter, alignment, UTH
 * parameters, status and single sensor values. Each is moved through its binary and text forms,
 * and the two often differ in what they keep or how they treat incomplete input. Much of this
 * concerns values from a reply that lie outside a table or carry bits that the host does not know.
 */
#include <gtest/gtest.h>

#include <string>

#include "tests/devmodel/record_io.h"
#include "zocmdif/devmodel/zodevconfig.h"

namespace zo::test {
namespace {

template <class Record>
std::string CommandText(const Record& record) {
    // The starting "X" shows that ToCmdString appends and does not overwrite.
    std::string text = "X";
    record.ToCmdString(text);
    return text;
}

TEST(SerialInfo, TheCommandTextFollowsTheCodesEvenOnAUsbPort) {
    CZoSerialInfo serial(ZOBAUD_1200, ZOPARITY_NONE);
    ASSERT_TRUE(serial.ExtractLong(Reading(Words({7, 2}))));
    EXPECT_EQ(serial.BaudRate(), 115200U);

    serial.SetUsbComParams();
    EXPECT_EQ(serial.BaudRate(), 921600U);
    // The text is built from baud code 7, as a hundredth of the rate, and not from the 921600 that
    // the USB port reports.
    EXPECT_EQ(CommandText(serial), "X1152,2");
    EXPECT_NE(serial, CZoSerialInfo(ZOBAUD_115200, ZOPARITY_EVEN));
}

TEST(SerialInfo, CodesFromAReplyStayInsideTheTables) {
    CZoSerialInfo serial;
    ASSERT_TRUE(serial.ExtractLong(Reading(Words({0x7B, -1}))));
    // Each code is cut to its own bits: 0x7B & 7 = 3 for the baud and -1 & 3 = 3 for the parity,
    // so 3 | 3 << 3 = 0x1B. Parity 3 has no text of its own and is written as 0.
    EXPECT_EQ(Serialized(serial), U32(0x1B));
    EXPECT_EQ(CommandText(serial), "X96,0");
}

TEST(SerialInfo, TheTrackersOwnBitsStayWithTheirRecord) {
    CZoSerialInfo serial;
    ASSERT_TRUE(serial.Extract(Reading(U32(0xAB0C))));
    const CZoSerialInfo copy = serial;
    // A copy takes the codes and leaves out 0xAB00, and the comparison ignores those bits too.
    EXPECT_EQ(Serialized(copy), U32(0x0C));
    EXPECT_EQ(copy, serial);

    serial = CZoSerialInfo(ZOBAUD_4800, ZOPARITY_EVEN, 5);
    // The target keeps its own 0xAB00 in an assignment and takes the codes 2 | 2 << 3 = 0x12. The
    // long form further down has no such bits and clears them.
    EXPECT_EQ(Serialized(serial), U32(0xAB12));
    EXPECT_EQ(serial.PortNum(), 5);

    ASSERT_TRUE(serial.ExtractLong(Reading(Words({1, 0}))));
    EXPECT_EQ(Serialized(serial), U32(1));
}

TEST(FilterInfo, ComparesWithinTheToleranceAndAllDisabledAreEqual) {
    // A second value of 1 or more means disabled, and the other three then do not count. At 0.99
    // the filter is active and differs from the default.
    EXPECT_EQ(CZoFilterInfo(0.5F, 1.5F, 0.1F, 0.1F), CZoFilterInfo());
    EXPECT_EQ(CZoFilterInfo(0.2F, 0.5F, 0.8F, 0.8F), CZoFilterInfo(0.200001F, 0.5F, 0.8F, 0.8F));
    EXPECT_NE(CZoFilterInfo(0.2F, 0.5F, 0.8F, 0.8F), CZoFilterInfo(0.2F, 0.5F, 0.8F, 0.801F));
    EXPECT_NE(CZoFilterInfo(0.2F, 0.99F, 0.8F, 0.8F), CZoFilterInfo());

    CZoFilterInfo reset(0.2F, 0.5F, 0.8F, 0.8F);
    reset = {};
    EXPECT_EQ(reset, CZoFilterInfo());
}

TEST(FilterInfo, IsTheFirstPresetThatItEquals) {
    const float presets[4][4] = {{0, 2, 0, 0}, {1, 0.1F, 2, 3}, {4, 0.2F, 5, 6}, {1, 0.1F, 2, 3}};
    // Rows 1 and 3 are the same, so asking for 3 gives 1. Without a matching row, or without a
    // table, the answer is 4.
    EXPECT_EQ(CZoFilterInfo(4, 0.2F, 5, 6, presets).Preset(), 2);
    EXPECT_EQ(CZoFilterInfo(4, 0.3F, 5, 6, presets).Preset(), 4);
    EXPECT_EQ(CZoFilterInfo(4, 0.2F, 5, 6).Preset(), 4);

    const struct {
        int asked, preset;
        // Numbers outside 0 to 4 report preset 2, but the filter itself is disabled.
        bool disabled;
    } cases[] = {{2, 2, false}, {3, 1, false}, {4, 4, true}, {5, 2, true}, {-1, 2, true}};
    for (const auto& [asked, preset, disabled] : cases) {
        const CZoFilterInfo filter(static_cast<eTDXFilter>(asked), presets);
        EXPECT_EQ(filter.Preset(), preset) << asked;
        EXPECT_EQ(filter.Disabled(), disabled) << asked;
    }
}

TEST(FilterInfo, HasTextForms) {
    CZoFilterInfo filter;
    EXPECT_EQ(CommandText(filter), "X+0.200,+1.000,+0.800,+0.800");
    EXPECT_TRUE(filter.Extract("1 2 3 4"));
    EXPECT_FALSE(filter.Extract("-5 6 x 8"));
    EXPECT_FALSE(filter.Extract(nullptr));
    // The failed text was taken up to its bad third word: -5 and 6 are new, 3 and 4 are left from
    // before. An alignment frame, by contrast, takes all of its numbers or none.
    EXPECT_EQ(Shown(filter, L"%.1f", L';'), L"-5.0;6.0;3.0;4.0");
}

TEST(AlignFrame, TakesATextOnlyWhenItHasAllNineNumbers) {
    CZoAlignFrame frame;
    EXPECT_TRUE(frame.Extract("1 2 3 4 5 6 7 8 -9.5"));
    EXPECT_FALSE(frame.Extract("0 0 0 0 0 0 0 0"));
    EXPECT_EQ(CommandText(frame),
              "X+01.00000,+02.00000,+03.00000,+04.00000,+05.00000,+06.00000,+07.00000,+08.00000,-09.50000");
}

TEST(UthParams, HaveALongAndAShortForm) {
    EXPECT_EQ(Serialized(CZoDevUTHParams()), Words({0, 1, 3, 0, 3}));
    EXPECT_EQ(Serialized(CZoDevUTHParams(ZOUTH_NORMALIZED, 10, 0, 8, 5, 1)), Words({1, 10, 2, 5, 2}));

    for (const int active : {1, 2}) {
        CZoDevUTHParams params;
        ASSERT_TRUE(params.Extract(Reading(Words({active, 10, 2, 5, 1}))));
        EXPECT_TRUE(params.ShowPno());
        EXPECT_FALSE(params.ShowSNR());
        // The short form has three words. The first is 1 only for the active value 1, so 2 is sent
        // as 0; then the third and second words of the long form follow.
        EXPECT_EQ(WrittenBy(params, &CZoDevUTHParams::SerializeForBinaryTNCmd), Words({active == 1, 2, 10}));
    }
}

TEST(DeviceStatus, TellsWhichSensorsAreDetected) {
    CZoDevStatus status;
    EXPECT_EQ(status.DetectedMap(), 0xFFFFU);
    ExpectEveryCutFails(Zeros(12), status, &CZoDevStatus::Extract);

    ASSERT_TRUE(status.Extract(Reading(Words({0xFFF8002F, 0, 0}))));
    // The map lies in bits 4 to 19: 0xFFF8002F >> 4, cut to 16 bits, is 0x8002, which is stations
    // 2 and 16. The bits around it are set to show that they are left out.
    EXPECT_EQ(status.DetectedMap(), 0x8002U);
    for (int station = -1; station <= 40; ++station) {
        EXPECT_EQ(status.SensorDetected(station), station == 2 || station == 16) << station;
    }
}

TEST(SensorConfig, MovesSingleValuesInTheirOwnForms) {
    CZoSensorCfg sensor;
    Reading reply(Floats({1, 2, 3, 4, 5}));
    // The && fixes the order, and each call takes only its own bytes: one float, one float, then
    // three.
    ASSERT_TRUE(sensor.ExtractOriIncrement(reply) && sensor.ExtractPosIncrement(reply) &&
                sensor.ExtractKDISBoreRefAng(reply));
    EXPECT_EQ(sensor.PosIncrement(), 2);

    CZoStreamBuf buf;
    ASSERT_TRUE(sensor.SerializeKDISBoreRefAng(buf) && sensor.SerializePosIncrement(buf) &&
                sensor.SerializeOriIncrement(buf));
    EXPECT_EQ(Written(buf), Floats({3, 4, 5, 2, 1}));
}

}  // namespace
}  // namespace zo::test
