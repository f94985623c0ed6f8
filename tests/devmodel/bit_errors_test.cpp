/*
 * Checks how a CZoBITErr is read from a reply, written, compared and turned into text. Report
 * builds a record from a tracker type, a sensor count and a few words given by index, and Parsed
 * returns what Parse makes of it. The eighteen words form two blocks of nine, each a status word
 * followed by eight sensor words. For BRISKEL the text that was received is shown as it stands.
 */
#include <gtest/gtest.h>

#include <map>

#include "tests/devmodel/record_io.h"
#include "zocmdif/devmodel/zobiterr.h"

namespace zo::test {
namespace {

// Words 1 to 8 belong to sensors 1 to 8 and words 10 to 17 to sensors 9 to 16, so sensor 16 is
// word 17.
constexpr int kSecondStatus = 9;

CZoBITErr Report(eZoTrackerType type, int sensors, const std::map<int, unsigned long>& words = {}) {
    CZoBITErr report;
    report.TrkType() = type;
    report.SensorCount() = sensors;
    for (const auto& [index, word] : words) report[index] = word;
    return report;
}

std::wstring Parsed(const CZoBITErr& report) { return ShownBy(report, &CZoBITErr::Parse); }

TEST(BITErr, ReadsAsManyWordsAsTheSensorCountImplies) {
    Bytes reply;
    for (int word = 1; word <= 20; ++word) reply += U32(word);

    // Up to eight sensors take one status word and one word each; from nine on both blocks come
    // whole, so 9 and 255 both take 18 words. A count of 0 fails and reads nothing, yet -5 still
    // reads the status word. Word 17 starts as 99 to show that old words are cleared even when the
    // read fails.
    const std::pair<int, int> cases[] = {{0, 0}, {-5, 1}, {3, 4}, {8, 9}, {9, 18}, {255, 18}};
    for (const auto& [sensors, words] : cases) {
        CZoBITErr report = Report(ZOTRK_CORVANE, sensors, {{17, 99}});
        Reading in(reply);
        EXPECT_EQ(report.Extract(in), sensors != 0);
        EXPECT_EQ(in.Unread(), 80 - 4 * words);
        for (int i = 0; i < 18; ++i) EXPECT_EQ(report[i], i < words ? i + 1U : 0U) << sensors;
        ExpectEveryCutFails(CutTo(reply, 4 * words), report, &CZoBITErr::Extract);
    }
}

TEST(BITErr, WritesItsFirstBlockAndNoWordFromOutsideIt) {
    // Indexes -1 and 18 may be assigned but must not land in a real word. Word 9 is real, yet only
    // the nine words of the first block, 36 bytes, are written.
    const CZoBITErr report = Report(ZOTRK_CORVANE, 1, {{-1, 9}, {0, 0x80000001}, {8, 2}, {9, 3}, {18, 9}});
    EXPECT_EQ(Serialized(report), U32(0x80000001) + Zeros(28) + U32(2));
}

TEST(BITErr, BothStatusWordsAloneDecideClearnessAndEquality) {
    const CZoBITErr sensorOnly = Report(ZOTRK_CORVANE, 16, {{1, 1}});
    EXPECT_TRUE(sensorOnly.IsClear() && sensorOnly == CZoBITErr());
    EXPECT_EQ(Parsed(sensorOnly), L"No Errors");
    for (const int status : {0, kSecondStatus}) {
        const CZoBITErr report = Report(ZOTRK_CORVANE, 16, {{status, 1}});
        EXPECT_FALSE(report.IsClear() || report == CZoBITErr());
    }
}

TEST(BITErr, CorvaneReportNamesSourceThenBoardsThenSensors) {
    // The upper half of the status word is the source, 0x0109; the low byte is SP1, 0x03, and the
    // byte above it SP2, 0x60. Sensor 8 is listed although the count is 1, so here the words
    // decide and not the count.
    EXPECT_EQ(Parsed(Report(ZOTRK_VIREL, 1, {{0, 0x0109'6003}, {8, 0x8001'0000}})),
              L"Source BIT Errors: 0x109\r\n\tMagnitude X Error\r\n\tLinearity X Error\r\n"
              L"\tSource BIT Read Error\r\n"
              L"SP1 BIT Errors: 0x003\r\n\tSensor Errors\r\nError Reading Sensor 1 Prom\r\n"
              L"SP2 BIT Errors: 0x060\r\n\tSampling Error\r\n\tCalibration Attenuation Error\r\n"
              L"Sensor 8 Channel Errors: 0x80010000\r\n\tX Noise - No Attenuation\r\n\treserved\r\n");
}

TEST(BITErr, CorvaneReportShowsBoardsThreeAndFourOnTheirOwn) {
    EXPECT_EQ(Parsed(Report(ZOTRK_CORVANE, 16, {{kSecondStatus, 0x1002}, {17, 0x4000}})),
              L"SP3 BIT Errors: 0x002\r\nError Reading Sensor 9 Prom\r\n"
              L"SP4 BIT Errors: 0x010\r\nError Reading Sensor 16 Prom\r\n"
              L"Sensor 16 Channel Errors: 0x4000\r\n\tZ Amplifier - Gain 3\r\n");
}

TEST(BITErr, TalmereReportKeepsToOneBoardAndItsSensors) {
    // TALMERE ignores the SP2 byte, 0x7F, and stops at its sensor count, so word 2 stays out.
    // Source bit 3 also has another name here than in the report above.
    EXPECT_EQ(Parsed(Report(ZOTRK_TALMERE, 1, {{0, 0x0008'7F7C}, {1, 0x41}, {2, 1}})),
              L"Source BIT Errors: 0x008\r\n\tNoise X Error\r\n"
              L"SP1 BIT Errors: 0x07c\r\nError Reading Sensor 2 Prom\r\n"
              L"Sensor 1 Channel Errors: 0x041\r\n\tGain 0 Error\r\n");
    // The SP2 bits alone keep the report from being clear, but nothing of them is listed. A zero
    // loses its 0x and fills the width with zeros, as printf does with the # flag.
    EXPECT_EQ(Parsed(Report(ZOTRK_TALMERE, 16, {{0, 0x100}, {10, 1}})),
              L"Source BIT Errors: 00000\r\nSP1 BIT Errors: 00000\r\n");
    EXPECT_EQ(Parsed(Report(ZOTRK_TALMERE, 2, {{kSecondStatus, 1}})), L"No Errors");
}

TEST(BITErr, BriskelTextIsCutReplacedAndCopied) {
    CZoBITErr report = Report(ZOTRK_BRISKEL, 2);
    Reading in(Bytes(200, 'a') + Text("coil"));
    // One read takes 200 bytes but keeps 199 characters; had it left a byte behind, the next text
    // would be "acoil".
    EXPECT_TRUE(report.ExtractBKBitErr(5, in));
    EXPECT_EQ(Parsed(report), std::wstring(199, L'a'));
    EXPECT_TRUE(report.ExtractBKBitErr(5, in));

    CZoBITErr assigned;
    assigned = report;
    EXPECT_EQ(Parsed(assigned), L"coil");
    EXPECT_EQ(Parsed(CZoBITErr(report)), L"coil");
    EXPECT_EQ(assigned.SensorCount(), 2);
    report.Clear();
    EXPECT_EQ(Parsed(report), L"No Errors");
}

}  // namespace
}  // namespace zo::test
