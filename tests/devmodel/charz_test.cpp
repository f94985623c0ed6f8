/*
 * Covers the rules of CZoTwirlInfo that the display, PROM and storage tests do not reach directly.
 * These are what equality compares, how packed words are changed, what happens to indexes out of
 * range, and how BRISKEL text and W6 blocks are taken in. Most cases start from SampleCharz or an
 * empty record, change one thing and look at both the target and its neighbours.
 */
#include <gtest/gtest.h>

#include "tests/devmodel/charz_samples.h"
#include "tests/devmodel/record_io.h"
#include "zocmdif/devmodel/zotwirlinfo.h"

namespace zo::test {
namespace {

// Each row changes one field of a copy and says for which of three records equality must notice
// it. Matrix 2 is the only one of the four that counts, and notes and calibration model never do.
TEST(Charz, EqualityLooksAtWhatTheKindOfDeviceUses) {
    const struct {
        const char* field;
        void (*change)(CZoTwirlInfo&);
        bool source, sensor, extended;
    } cases[] = {
        {"serial", [](auto& info) { info.DevInfo().SetSerStr(L"other"); }, true, true, true},
        {"product", [](auto& info) { info.DevInfo().SetProdID(1); }, true, true, true},
        {"main matrix", [](auto& info) { info.Charz(2).zz() = 0; }, true, true, true},
        {"non-concentricity", [](auto& info) { info.NonConcety().zz() = 0; }, true, true, true},
        {"aperture", [](auto& info) { info.SetFSData({}); }, true, false, false},
        {"source type", [](auto& info) { info.SetSrcType(1); }, true, false, false},
        {"current", [](auto& info) { info.SetCurrLev(1); }, true, false, false},
        {"tip", [](auto& info) { info.SetTipOffset({}); }, false, true, true},
        {"sensor type", [](auto& info) { info.SetSensorType({}); }, false, true, true},
        {"winding", [](auto& info) { info.WindingChx().C.z = 0; }, false, false, true},
        {"cable", [](auto& info) { info.CableChx().length = 0; }, false, false, true},
        {"other matrix", [](auto& info) { info.Charz(0).zz() = 0; }, false, false, false},
        {"notes", [](auto& info) { info.SetNotes(L""); }, false, false, false},
        {"model", [](auto& info) { info.SetCalModel(0); }, false, false, false},
    };
    for (const auto& c : cases) {
        const auto noticed = [&c](eZoDevType devType, bool extended) {
            CZoTwirlInfo info = SampleCharz(devType);
            info.SetSensExtended(extended);
            CZoTwirlInfo changed = info;
            c.change(changed);
            return changed != info;
        };
        // The source is marked extended on purpose: its windings and cable must still be ignored,
        // because that flag matters only for a sensor.
        EXPECT_EQ(noticed(ZODEV_SOURCE, true), c.source) << c.field;
        EXPECT_EQ(noticed(ZODEV_STYLUS, false), c.sensor) << c.field;
        EXPECT_EQ(noticed(ZODEV_SENSOR, true), c.extended) << c.field;
    }
}

TEST(Charz, PackedFieldsLeaveTheirNeighboursAlone) {
    CZoTwirlInfo info;
    info.SetCabLenMap(0xFFFFFFFF);
    info.SetCableLen(12);
    info.SetSensExtended(2);
    // The length replaces only the low byte, 0xFF by 0x0C. Of the flag's argument only the lowest
    // bit counts, so 2 clears bit 16 and turns 0xFFFF into 0xFFFE in the upper half.
    EXPECT_EQ(info.CabLenMap(), 0xFFFEFF0CU);
    // The length is kept in two places, and the setter has to update both.
    EXPECT_EQ(info.CableChx().length, 12);

    // Excess bits are dropped: 0xFA keeps its low three bits, 2, which land in the top of the byte
    // as 0x40, and 0xE1 keeps 1.
    info.SetSrcType(0xFA);
    info.SetFreqSet(0xE1);
    EXPECT_EQ(info.FreqSetMap(), 0x41);
}

TEST(Charz, NoIndexReachesOutsideItsArray) {
    CZoTwirlInfo info;
    for (const int index : {-1, 4}) {
        // Accessors that return a reference have no way to report failure and throw an int;
        // setters ignore a bad index, and the stream methods return false.
        EXPECT_THROW(info.Charz(index), int);
        EXPECT_THROW(info.BK4thCoilCoefs(index), int);
        info.SetCharz(RampMatrix(1), index);
        info.SetBK4thCoilCoefs({1, 2, 3}, index);

        // 200 bytes are more than one BRISKEL image needs, so a failed read can only come from the
        // index.
        Bytes bytes(200, 0x42);
        CZoStreamBuf buf(bytes.data(), bytes.size(), ZOSTREAM_READ);
        EXPECT_FALSE(info.ExtractCharz(buf, index) || info.ExtractBK4thCC(buf, index) ||
                     info.ExtractBKByType(buf, index));
        EXPECT_FALSE(info.SerializeCharz(buf, index) || info.SerializeBK4thCC(buf, index) ||
                     info.SerializeBKForPROM(buf, index));
    }
    // A record that still serializes like a new one shows that no refused call wrote anything.
    EXPECT_EQ(Serialized(info), Serialized(CZoTwirlInfo()));
}

TEST(Charz, AnArraySetsOneRecordOrAll) {
    CZoTwirlInfoArray records(3);
    // Index -1, which is also what SetTN uses by default, addresses all records. Index 3 is one
    // past the end and is ignored, so the nines must not appear.
    records.SetTipOffset({1, 2, 3}, -1);
    records.SetTipOffset({9, 9, 9}, 3);
    records.SetBK(1, 0);
    records.SetTN(1);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(records[i].TipOffset(), CZoPoint(1, 2, 3));
        EXPECT_EQ(records[i].BK(), i == 0);
        EXPECT_TRUE(records[i].TN());
    }
    EXPECT_THROW(records[3], int);
}

TEST(Charz, BriskelLinesBeginWithTheirFrequency) {
    CZoTwirlInfo info;
    // Text counts frequencies from 1 to 4 while the arrays count from 0, so a leading 2 fills
    // matrix 1. A comma may follow the frequency.
    ASSERT_TRUE(info.ExtractBKCharz("2 1 2 3 4 5 6 7 8 9"));
    EXPECT_EQ(info.Charz(1), RampMatrix(1));
    EXPECT_EQ(info.BKFreq(), 1);
    ASSERT_TRUE(info.ExtractTBKCharz(L"4,2 3 4 5 6 7 8 9 10"));
    EXPECT_EQ(info.Charz(3), RampMatrix(2));

    // The last has numbers behind its terminator, where no reader may look.
    for (const char* line : std::initializer_list<const char*>{nullptr, "", "x 1 2 3", "0 1 2 3", "5 1 2 3",
                                                               "1 1 2", "1\0 1 2 3"}) {
        EXPECT_FALSE(info.ExtractBK4thCC(line)) << (line ? line : "null");
    }
    // Neither the matrix lines nor the refused coil lines mark the record as BRISKEL; the first
    // coil line that succeeds does.
    EXPECT_FALSE(info.BK());
    ASSERT_TRUE(info.ExtractBK4thCC("3 7 8 9"));
    EXPECT_EQ(info.BK4thCoilCoefs(2), CZo3Vector(7, 8, 9));
    EXPECT_TRUE(info.BK());
}

TEST(Charz, ABriskelTextIdentityReplacesTheOldOneEvenWhenShort) {
    CZoTwirlInfo info = SampleCharz(ZODEV_SENSOR);
    // Six characters are needed, and here are five. The old identity is gone all the same: '[' has
    // no calibration code and gives -1, which leaves 0xFF in the low byte of the word.
    EXPECT_FALSE(ReadsAll(Text("[1234"), info, &CZoTwirlInfo::ExtractBKDevInfo));
    EXPECT_EQ(info.DevInfo().Word(), 0xFFU);
    EXPECT_TRUE(info.BK());

    ASSERT_TRUE(ReadsAll(Text("B12345"), info, &CZoTwirlInfo::ExtractBKDevInfo));
    // 'B' translates to 2, which becomes the device number, and the other five characters are the
    // serial number.
    EXPECT_EQ(WrittenBy(info, &CZoTwirlInfo::SerializeDevInfo), U32(2) + Field("12345", 16));
}

TEST(Charz, ExchangesASourceWithAW6Block) {
    CW6SrcCal block;
    SampleCharz(ZODEV_SOURCE).ToW6S(block);
    // The block takes the identity, frequency 3 and the main matrix, the one that starts at 20;
    // its key word is 0.
    EXPECT_EQ(Serialized(block), IdentityBytes(1) + Words({3, 0}) + Ramp(20, 9));

    CZoTwirlInfo info;
    info.SetSrcType(2);
    // The upper bits of 0xE4 must not reach the source type, so 4 joins the 2 set above to give
    // 0x44.
    block.Freq() = 0xE4;
    info.FromW6S(block);
    EXPECT_EQ(info.DevInfo(), CZoDevInfo(1, 0x0102, "SN-01234"));
    EXPECT_EQ(info.Charz(2), RampMatrix(20));
    EXPECT_EQ(info.FreqSetMap(), 0x44);
}

}  // namespace
}  // namespace zo::test
