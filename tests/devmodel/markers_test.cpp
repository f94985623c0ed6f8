#include <gtest/gtest.h>

#include <string_view>
#include <utility>

#include "tests/devmodel/config_samples.h"
#include "tests/devmodel/record_io.h"
#include "zocmdif/devmodel/zomarkers.h"

namespace zo::test {
namespace {

Bytes Marker(int frequency, std::string_view serial) { return U32(frequency) + Field(serial, 16); }

Bytes ThreeMarkers() { return U32(3) + Marker(3, "A") + Marker(1, "0123456789abcdef") + Marker(3, "C"); }

CZoVRInMrkArray Installed() {
    CZoVRInMrkArray markers(3);
    EXPECT_TRUE(ReadsAll(ThreeMarkers(), markers, &CZoVRInMrkArray::Extract));
    return markers;
}

TEST(InstalledMarkers, AreFiledAndWrittenByFrequency) {
    const CZoVRInMrkArray markers = Installed();
    EXPECT_EQ(markers[0][0].Index(), 1);
    EXPECT_EQ(markers[2][1].Index(), 2);
    EXPECT_EQ(Serialized(markers),
              Words({3, 1}) + Marker(1, "0123456789abcde") + Words({0, 2}) + Marker(3, "A") + Marker(3, "C"));
    ExpectEveryCutFails(ThreeMarkers(), markers, &CZoVRInMrkArray::Extract);
}

TEST(InstalledMarkers, ABadReplyLeavesOnlyTheMarkersBeforeTheDamage) {
    const Bytes replies[] = {U32(2) + Marker(3, "X") + Marker(0, "Y"),
                             U32(2) + Marker(3, "X") + Marker(4, "Y"), U32(0x7FFFFFFF) + Marker(3, "X")};
    for (const Bytes& reply : replies) {
        CZoVRInMrkArray markers = Installed();
        EXPECT_FALSE(ReadsAll(reply, markers, &CZoVRInMrkArray::Extract));
        EXPECT_TRUE(markers[0].empty());
        ASSERT_EQ(markers[2].Size(), 1);
        EXPECT_STREQ(markers[2][0].SNum(), "X");
    }
}

TEST(InstalledMarkers, ANegativeTotalMeansNone) {
    CZoVRInMrkArray markers = Installed();
    ASSERT_TRUE(ReadsAll(U32(-5), markers, &CZoVRInMrkArray::Extract));
    EXPECT_EQ(Serialized(markers), Words({0, 0, 0, 0}));
}

TEST(InstalledMarkers, AreFoundBySerialNumber) {
    const CZoVRInMrkArray markers = Installed();
    EXPECT_EQ(markers.FindFreqSNumIndex(2, "C"), 1);
    for (const int other : {-1, 0, 3}) EXPECT_EQ(markers.FindFreqSNumIndex(other, "C"), -1);

    int frequencyIndex = 7;
    int index = 7;
    EXPECT_FALSE(markers.FindSNumFreqIndex(frequencyIndex, index, "0123"));
    EXPECT_FALSE(markers.FindSNumFreqIndex(frequencyIndex, index, nullptr));
    EXPECT_EQ(std::pair(frequencyIndex, index), std::pair(7, 7));
    EXPECT_TRUE(markers.FindSNumFreqIndex(frequencyIndex, index, "C"));
    EXPECT_EQ(std::pair(frequencyIndex, index), std::pair(2, 1));
}

TEST(InstalledMarkers, AVectorChecksItsIndexes) {
    CZoVRInMrkVec markers;
    markers.Append({9, "old"});
    ASSERT_TRUE(ReadsAll(ThreeMarkers(), markers, &CZoVRInMrkVec::Extract));
    for (const int index : {-1, 3, 1}) markers.Remove(index);
    EXPECT_EQ(Serialized(markers), U32(2) + Marker(3, "A") + Marker(3, "C"));
    EXPECT_EQ(markers[0], markers[1]);
    EXPECT_THROW(markers.ItemAt(2), int);
    EXPECT_THROW(markers[-1], int);
}

TEST(ActiveMarkers, HaveASerialNumberOnlyWhileItIsInstalled) {
    CZoVRInMrkArray installed = Installed();
    CZoVRActvMrkArray active;
    active[2].FreqIndex() = 1;
    active[3].FreqIndex() = 0;
    EXPECT_EQ(active.SNum(2), nullptr);

    active.SetPInMrkArray(&installed);
    active.Resize(4);
    EXPECT_STREQ(active.SNum(2), "C");
    for (const int index : {-1, 0, 3, 4}) EXPECT_EQ(active.SNum(index), nullptr) << index;

    installed[2].Remove(0);
    EXPECT_EQ(active.SNum(2), nullptr);
}

TEST(ActiveMarkers, DumpAllPositionIncrementsFirst) {
    const Bytes data = Floats({1, 2, 3, 4});
    CZoVRActvMrkArray markers(2);
    ASSERT_TRUE(ReadsAll(data, markers, &CZoVRActvMrkArray::ExtractBoardOpData));
    EXPECT_EQ(WrittenBy(markers[0], &CZoVRActvMrkCfg::SerializeIncrements), Floats({1, 3}));
    ExpectEveryCutFails(data, markers, &CZoVRActvMrkArray::ExtractBoardOpData);

    ASSERT_TRUE(ReadsAll(Floats({5, 6}), markers[1], &CZoVRActvMrkCfg::ExtractIncrements));
    EXPECT_EQ(WrittenBy(markers, &CZoVRActvMrkArray::SerializeBoardOpData), Floats({1, 5, 3, 6}));
}

TEST(ActiveMarkers, EachHasAnOutputListOfItsOwn) {
    const Bytes data = ListBlock({2}) + ListBlock({7, 8});
    CZoVRActvMrkArray markers(2);
    ASSERT_TRUE(ReadsAll(data, markers, &CZoVRActvMrkArray::ExtractOutputListData));
    EXPECT_EQ(CodesOf(markers[1].OutputList()), (Codes{7, 8}));
    EXPECT_EQ(WrittenBy(markers, &CZoVRActvMrkArray::SerializeOutputListData), data);
}

TEST(ActiveMarkers, CopiesCarryEveryField) {
    CZoVRActvMrkArray original(1);
    original[0].Increments() = {1, 2};
    original.BoreSighted(0) = 1;
    CZoVRActvMrkArray copy;
    copy = original;
    EXPECT_EQ(WrittenBy(copy, &CZoVRActvMrkArray::SerializeBoardOpData), Floats({1, 2}));
    EXPECT_TRUE(copy.BoreSighted(0));
}

}  // namespace
}  // namespace zo::test
