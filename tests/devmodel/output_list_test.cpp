#include <gtest/gtest.h>

#include <tuple>

#include "tests/devmodel/config_samples.h"
#include "tests/devmodel/record_io.h"
#include "zocmdif/devmodel/zooutputlist.h"
#include "zocmdif/devmodel/zosensorframe.h"

namespace zo::test {
namespace {

std::tuple<int, int, int, int> Offsets(const CZoOutputList& list) {
    return {list.PosIndex, list.AttIndex, list.AttType, list.FrameSize};
}

TEST(OutputList, AppendingPointsAtTheLastPoseItemsAndEditingAtTheFirst) {
    EXPECT_EQ(Offsets(CZoOutputList()), std::tuple(0, 12, 4, 26));
    EXPECT_EQ(Offsets(ListOfCodes({})), std::tuple(-1, -1, 122, 0));

    CZoOutputList list = ListOfCodes({2, 4, 7, 3});
    EXPECT_EQ(Offsets(list), std::tuple(40, 24, 7, 52));
    list.Insert(ZODATA_SPACE, 0);
    EXPECT_EQ(Offsets(list), std::tuple(1, 13, 4, 53));
    list.Remove(1);
    EXPECT_EQ(Offsets(list), std::tuple(29, 1, 4, 41));
    EXPECT_EQ(list.FindItem(ZODATA_QUATERNION), 2);
    EXPECT_EQ(list.FindItem(ZODATA_POSITION), -1);
}

TEST(OutputList, IgnoresPositionsOutsideIt) {
    CZoOutputList list;
    list.Insert(ZODATA_SPACE, -1);
    list.Insert(ZODATA_SPACE, 4);
    list.Remove(-1);
    list.Remove(3);
    list.Insert(ZODATA_STYLUS, 3);
    EXPECT_EQ(CodesOf(list), (Codes{2, 4, 1, 10}));
    EXPECT_EQ(list.ItemAt(3), 10);
    EXPECT_EQ(list.ItemAt(4), 122);
    EXPECT_EQ(list.ItemAt(-1), 122);
}

TEST(OutputList, SizesAgreeWithFramesExceptForTheUnusedCodesBelow100) {
    const struct {
        int first, last;
        unsigned inList, inFrame;
    } ranges[] = {
        {-3, -1, 0, 0},     {0, 0, 1, 1},     {1, 1, 2, 2},       {2, 5, 12, 12},     {6, 6, 36, 36},
        {7, 7, 16, 16},     {8, 15, 4, 4},    {16, 99, 4, 0},     {100, 103, 36, 36}, {104, 104, 4, 4},
        {105, 107, 0, 0},   {108, 108, 4, 4}, {109, 110, 12, 12}, {111, 111, 4, 4},   {112, 112, 2, 2},
        {113, 114, 12, 12}, {115, 300, 0, 0},
    };
    for (const auto& range : ranges) {
        for (int code = range.first; code <= range.last; ++code) {
            const CZoOutputList list = ListOfCodes({code});
            EXPECT_EQ(list.FrameSize, range.inList) << code;
            EXPECT_EQ(CZoSensorFrame::FrameSize(&list), range.inFrame) << code;
        }
    }
}

TEST(OutputList, TravelsAsTwentySlots) {
    const std::pair<Codes, Bytes> cases[] = {
        {{}, U32(-1) + Zeros(76)},
        {{2, -7, 4000, 1}, Words({2, -7, 4000, 1, -1}) + Zeros(60)},
        {Codes(19, 0), Zeros(76) + U32(-1)},
        {Codes(20, 0), Zeros(80)},
    };
    for (const auto& [codes, bytes] : cases) {
        EXPECT_EQ(Serialized(ListOfCodes(codes)), bytes);

        CZoOutputList list;
        Reading in(bytes + Text("next"));
        EXPECT_TRUE(list.Extract(in));
        EXPECT_EQ(CodesOf(list), codes);
        EXPECT_EQ(in.Unread(), 4);
    }
}

TEST(OutputList, RefusesToWriteMoreThanTwentyItems) {
    CZoStreamBuf out;
    EXPECT_FALSE(ListOfCodes(Codes(21, 2)).Serialize(out));
    EXPECT_EQ(Written(out), Bytes());
}

TEST(OutputList, KeepsTheItemsBeforeAShortSlotAndNoneAfterTheEndMark) {
    const Bytes block = Words({7, 2, -1, 9}) + Zeros(64);
    for (std::size_t size = 0; size <= block.size(); ++size) {
        CZoOutputList list;
        EXPECT_EQ(list.Extract(Reading(CutTo(block, size))), size == block.size());
        EXPECT_EQ(CodesOf(list), (size < 4 ? Codes{} : size < 8 ? Codes{7} : Codes{7, 2})) << size;
    }
}

TEST(OutputList, CommandTextReplacesWhatWasThere) {
    std::string text = "old";
    CZoOutputList().ToCmdString(text);
    EXPECT_EQ(text, "2,4,1");
    ListOfCodes({}).ToCmdString(text);
    EXPECT_EQ(text, "");
}

TEST(KDOutputList, MakesItsWordFromTheItems) {
    const std::pair<Codes, int> cases[] = {
        {{2, 4, 1}, 0x203}, {{2, 5, 6, 100}, 0x22B}, {{3, 7, 101}, 0x215},
        {{102, 9}, 0x280},  {{103, 104}, 0x340},
    };
    for (const auto& [codes, word] : cases) {
        const CZoKDOutputList list(ListOfCodes(codes));
        EXPECT_EQ(Serialized(list), U32(word));
        EXPECT_EQ(CodesOf(list), codes);
    }
}

TEST(KDOutputList, MakesItsItemsAndParametersFromTheWord) {
    const struct {
        int word;
        Codes codes;
        std::tuple<int, int, int, int, int> activePnoSnrFramesType;
    } cases[] = {
        {0x20F, {2, 4, 7, 6}, {0, 1, 0, 1, 0}}, {0x1FFF0, {104, 101}, {1, 0, 1, 255, 1}},
        {0x0E8, {6, 102}, {1, 1, 0, 0, 2}},     {0x460, {100}, {1, 0, 0, 2, 3}},
        {0x220, {100}, {1, 0, 0, 1, 0}},        {0x20040, {103}, {1, 0, 0, 0, 3}},
    };
    for (const auto& [word, codes, expected] : cases) {
        CZoKDOutputList list;
        EXPECT_TRUE(list.Extract(Reading(U32(word))));
        EXPECT_EQ(CodesOf(list), codes);

        CZoDevUTHParams p;
        list.GetUTHParams(p);
        EXPECT_EQ(std::tuple(p.active, p.ShowPno(), p.ShowSNR(), p.Frames(), int{p.DataType()}), expected);
    }
}

TEST(KDOutputList, StaysEmptyAfterAShortWord) {
    CZoKDOutputList list;
    EXPECT_FALSE(list.Extract(Reading(Bytes(3, 0xFF))));
    EXPECT_TRUE(list.empty());
    EXPECT_EQ(list.word, 0x200U);
}

TEST(KDOutputList, OnlyACopyConstructionRebuildsTheItems) {
    const CZoKDOutputList list(ListOfCodes({7, 3, 1}));
    EXPECT_EQ(CodesOf(CZoKDOutputList(list)), (Codes{2, 7}));

    CZoKDOutputList target;
    target = list;
    EXPECT_EQ(std::pair(CodesOf(target), target.word), std::pair(Codes{7, 3, 1}, 0x205U));
    target = ListOfCodes({6});
    EXPECT_EQ(std::pair(CodesOf(target), target.word), std::pair(Codes{6}, 0x205U));
}

TEST(KDOutputList, EntersAndLeavesTheUTHMode) {
    CZoKDOutputList list;
    list.SetUTHParams(CZoDevUTHParams(ZOUTH_NORMALIZED, 0x100 + 10, true, true, 1, true));
    EXPECT_EQ(std::pair(CodesOf(list), list.word), std::pair(Codes{4, 104, 102}, 0x1582U));
    list.ClearUTHParams();
    EXPECT_EQ(std::pair(CodesOf(list), list.word), std::pair(Codes{4}, 0x1402U));

    list.word = 0x1583;
    list.SetUTHParams(CZoDevUTHParams());
    EXPECT_EQ(std::pair(CodesOf(list), list.word), std::pair(Codes{2, 4}, 0x203U));
}

TEST(UTHOutputList, FollowsTheParameters) {
    EXPECT_EQ(CodesOf(CZoUTHOutputList({ZOUTH_CALIBRATED, 1, true, true})), (Codes{2, 4, 104, 100}));
    EXPECT_EQ(CodesOf(CZoUTHOutputList({ZOUTH_RAW, 1, false, true})), (Codes{104, 101}));
    EXPECT_EQ(CodesOf(CZoUTHOutputList({ZOUTH_NORMALIZED, 1, true, false})), (Codes{2, 4, 102}));
    EXPECT_EQ(CodesOf(CZoUTHOutputList({eZoUTHData{9}, 1, false, false})), (Codes{103}));
}

}  // namespace
}  // namespace zo::test
