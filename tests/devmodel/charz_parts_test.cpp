/*
 * Tests the smaller records that a characterization is made of: device identities, the winding,
 * cable and aperture values, and the W6 source block. Each is read from bytes or text and then
 * compared with its display text, its command text or its serialized bytes. Much of the work is at
 * the borders: full serial fields, numbers too large for an int, and text that ends too soon.
 */
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <utility>

#include "tests/devmodel/charz_samples.h"
#include "tests/devmodel/record_io.h"
#include "zocmdif/devmodel/zocharzparts.h"
#include "zocmdif/devmodel/zodevinfo.h"
#include "zocmdif/devmodel/zow6srccal.h"

namespace zo::test {
namespace {

TEST(DevInfo, ShowsItselfByDeviceTypeAndFamily) {
    EXPECT_EQ(Shown(CZoDevInfo(2, 0x102, nullptr)), L"SENSOR 258 default sernum");
    // The number keeps 24 bits, so -1 becomes 16777215, and the serial number keeps 15 characters.
    EXPECT_EQ(Shown(CZoDevInfo(3, -1, "0123456789abcdefgh")), L"STYLUS 16777215 0123456789abcde");
    // A serial number that looks like a printf format must come out unchanged, and a type without
    // a name is shown by its number.
    EXPECT_EQ(Shown(CZoDevInfo(200, 1, "%s")), L"DEVTYPE 200 1 %s");
    EXPECT_EQ(Shown(CZoBKDevInfo(0, 1, 2, "77")), L"258   77   001   002");
    // The number is cut to one byte in the word, so -1 gives 255 there, though its own column
    // still shows -01. A calibration character of 0 is shown as a blank.
    EXPECT_EQ(Shown(CZoBKDevInfo('Q', 0, -1, "77")), L"255 Q 77   000   -01");
    // A negative product fills bits 8 to 23 but must not spill into the top byte, which holds the
    // 1.
    EXPECT_EQ(CZoBKDevInfo(1, -1, 0, "").Word(), 0x01FFFF00U);
}

TEST(DevInfo, TerminatesASerialNumberThatFillsItsField) {
    CZoDevInfo info;
    // All 16 bytes of the field are used here, so the last one, f, has to give way to the
    // terminator.
    ASSERT_TRUE(ReadsAll(U32(0) + Text("0123456789abcdef"), info, &CZoDevInfo::Extract));
    EXPECT_STREQ(info.SerNo(), "0123456789abcde");
    info.SetSerStr(L"ABCDEFGHIJKLMNOPQ");
    EXPECT_STREQ(info.SerNo(), "ABCDEFGHIJKLMNO");
}

TEST(DevInfo, TranslatesCalibrationCharacters) {
    // The codes run without a gap from '@' at 0 through A to Z and a to z, then from '!' at 53 to
    // '?' at 83. The last case is 'A' with its high bit set, which must not pass for 'A'.
    const std::pair<char, int> cases[] = {{' ', -1}, {'!', 53}, {'5', 73},   {'?', 83}, {'@', 0},
                                          {'A', 1},  {'Z', 26}, {'[', -1},   {'`', -1}, {'a', 27},
                                          {'z', 52}, {'{', -1}, {'\xC1', -1}};
    for (const auto& [character, code] : cases) {
        EXPECT_EQ(CZoBKDevInfo::TranslateBKCalCode(character), code) << character;
    }
}

TEST(DevInfo, ABriskelHeaderHoldsTheValueOfTheLastFiveCharacters) {
    // Only "01234" of the first serial number counts, giving 1234. Digits are read up to the first
    // other character, and none at all means 0. Product 7 does not appear in the header.
    const std::pair<const char*, int> cases[] = {{"99901234", 1234}, {"42x", 42}, {"letters", 0}, {"", 0}};
    for (const auto& [serial, number] : cases) {
        EXPECT_EQ(Serialized(CZoBKDevInfo(2, 7, -1, serial)), Text("g") + U16(0xFF) + U32(number));
    }
}

TEST(CharzParts, CommandTextsListTheValuesAsTheyTravel) {
    std::string text = "V1,";
    // The text is appended to what the string already holds. Values go axis by axis, R, Ri, Rv, L
    // and C for x, then y, then z, and the integer cable length comes before the cable's R, L and
    // C.
    SampleChx().ToCmdString(text, 7, 5, ',');
    EXPECT_EQ(text, "V1,1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,12,16,17,18");

    text = "M0,";
    CZoFSData(1.5, -2.0, 3.0, 4.0, 5.0, 6.0).ToCmdString(text);
    EXPECT_EQ(text, "M0,+01.50000,-02.00000,+03.00000,+04.00000,+05.00000,+06.00000");
}

TEST(CharzParts, CommandTextsGiveEachValueInItsShortestForm) {
    CZoExtSensChx chx;
    chx.WindingChx().R = {0.5F, 1e-05F, 1234567.0F};
    chx.WindingChx().C = {-0.000123F, 100000.0F, 1e6F};
    chx.CableChx() = {.length = 7, .R = 0.1F, .L = 2.5e-7F, .C = -3};
    std::string text;
    chx.ToCmdString(text, 9, 5, ';');
    // Numbers have six significant digits as with %g, so 1234567 becomes 1.23457e+06.
    EXPECT_EQ(text, "0.5;0;0;0;-0.000123;1e-05;0;0;0;100000;1.23457e+06;0;0;0;1e+06;7;0.1;2.5e-07;-3");
}

TEST(CharzParts, AFloatCableLengthIsCutToAnIntOrRefused) {
    CZoExtSensChx chx;
    const auto read = [&chx](float length) {
        // The final true says that the length travels as a float between the windings and the
        // other cable values.
        return ReadsAll(Ramp(1, 15) + F32(length) + Ramp(16, 3), chx, &CZoExtSensChx::Extract, true);
    };
    ASSERT_TRUE(read(12.9F));
    EXPECT_EQ(chx, SampleChx());
    ASSERT_TRUE(read(-0.5F));
    EXPECT_EQ(chx.CableChx().length, 0);
    // 2147483648 is one more than the largest int. Converting any of these to int is undefined in
    // C++, so they must be refused before the cast.
    for (const float length : {2147483648.0F, -3e9F, std::numeric_limits<float>::quiet_NaN()}) {
        EXPECT_FALSE(read(length)) << length;
    }
}

TEST(CharzParts, TextReadersSayWhetherEveryNumberWasThere) {
    CZoFSData aperture;
    EXPECT_TRUE(aperture.ExtractT(L"1 2 3 4 5 6"));
    EXPECT_FALSE(aperture.Extract("9 9 9 9 x"));
    EXPECT_FALSE(aperture.ExtractT(nullptr));
    // The four numbers before the x were stored although the read failed; 5 and 6 remain from the
    // first read.
    EXPECT_EQ(aperture, CZoFSData(9, 9, 9, 9, 5, 6));

    CZoWindingChx winding;
    EXPECT_TRUE(winding.ExtractR(L"1 6 11") && winding.ExtractRi(L"2 7 12") && winding.ExtractRv(L"3 8 13") &&
                winding.ExtractL(L"4 9 14") && winding.ExtractC(L"5 10 15"));
    // Unlike the aperture, a winding line with too few numbers changes nothing, as the comparison
    // below shows.
    EXPECT_FALSE(winding.ExtractR(L"0 0"));
    EXPECT_EQ(winding, SampleChx().WindingChx());

    CZoCableChx cable;
    for (const wchar_t* text : {L"", L"x 1 2 3", L"1 2 3"}) EXPECT_FALSE(cable.Extract(text));
    EXPECT_FALSE(cable.Extract(nullptr));
    EXPECT_TRUE(cable.Extract(L" 12 16 17 1.8e1"));
    EXPECT_EQ(cable, SampleChx().CableChx());
}

TEST(W6Block, IsReadWholeOrNotAtAll) {
    const Bytes bytes =
        U32(0x01000041) + Text("0123456789abcdef") + Words({0xFFFFFF02, 0x04030201}) + Ramp(1, 9);
    CW6SrcCal block;
    EXPECT_FALSE(ReadsAll(CutTo(bytes, 63), block, &CW6SrcCal::Extract));
    // The block is 64 bytes: 4 of identity, 16 of serial number, 8 for frequency and key, and 36
    // of matrix. With one byte missing it still holds its defaults, a tag followed by zeros.
    EXPECT_EQ(Serialized(block), Field("W6SD", 64));

    ASSERT_TRUE(ReadsAll(bytes, block, &CW6SrcCal::Extract));
    // Of the frequency word only the low byte survives, so 0xFFFFFF02 is written as 2 and
    // displayed as C. The display shows the first word as four characters, with blanks for its
    // zero bytes.
    EXPECT_EQ(Serialized(block),
              U32(0x01000041) + Field("0123456789abcde", 16) + Words({2, 0x04030201}) + Ramp(1, 9));
    EXPECT_EQ(Shown(block, L"%g", L','), L"A  \x01 0123456789abcde Freq C\r\n1,2,3 4,5,6 7,8,9");
}

TEST(W6Block, ScramblesTheMatrixWithTheKeyThatItCarries) {
    // The key is the XOR of bytes 24 to 27: 0x01 ^ 0x02 ^ 0x14 ^ 0x18 is 0x0F, and 0x3F ^ 0x0F
    // gives the plain 0x30.
    const Bytes head = Field("W6SD", 24) + Bytes{0x01, 0x02, 0x14, 0x18};
    CW6SrcCal block;
    ASSERT_TRUE(ReadsAll(head + Bytes(36, 0x3F), block, &CW6SrcCal::Extract));
    block.Unencrypt();
    EXPECT_EQ(Serialized(block), head + Bytes(36, 0x30));

    block.Encrypt();
    const Bytes scrambled = Serialized(block);
    // Encrypt writes other key bytes than the block had, so the expected matrix is worked out from
    // the bytes just written.
    const int key = scrambled[24] ^ scrambled[25] ^ scrambled[26] ^ scrambled[27];
    EXPECT_NE(CutTo(scrambled, 28), head);
    EXPECT_EQ(scrambled, CutTo(scrambled, 28) + Bytes(36, 0x30 ^ key));
}

}  // namespace
}  // namespace zo::test
