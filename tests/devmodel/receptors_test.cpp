#include <gtest/gtest.h>

#include <string>

#include "tests/devmodel/record_io.h"
#include "zocmdif/devmodel/zoreceptors.h"

namespace zo::test {
namespace {

Bytes Alignment(int receptor, float x, float azimuth = 0) {
    return Record("VR", receptor, 0x01, Floats({x, 0, 0, azimuth, 0, 0}));
}

TEST(AlignMap, HasTheAlignedMaskFirst) {
    const Bytes bytes = U16(0x8003) + U16(0x0101);
    CZoVRAlignMap map;
    ASSERT_TRUE(ReadsAll(bytes, map, &CZoVRAlignMap::Extract));
    EXPECT_EQ(map.AlignedCount(), 3);
    EXPECT_EQ(map.DetectedCount(), 2);
    EXPECT_EQ(map.CommonCount(), 1);
    EXPECT_FALSE(map.AlignmentComplete());
    for (int receptor = -40; receptor <= 40; ++receptor) {
        EXPECT_EQ(map.IsAligned(receptor), receptor == 1 || receptor == 2 || receptor == 16) << receptor;
        EXPECT_EQ(map.IsDetected(receptor), receptor == 1 || receptor == 9) << receptor;
    }
    EXPECT_EQ(Serialized(map), bytes);
    ExpectEveryCutFails(bytes, map, &CZoVRAlignMap::Extract);
}

TEST(Receptors, AlignmentsGoToTheReceptorThatTheirHeaderNames) {
    const Bytes reply = Alignment(3, 5, 90) + Alignment(1, 7);
    CZoVRRcpCfgArray receptors(3);
    receptors[2].CloseRangeMode() = 1;
    for (std::size_t size = 0; size <= reply.size(); ++size) {
        EXPECT_EQ(ReadsAll(CutTo(reply, size), receptors, &CZoVRRcpCfgArray::ExtractAlignments, true),
                  size % 32 == 0)
            << size;
    }
    EXPECT_EQ(receptors[0].AlignPNQT(), CZoPnQt(7, 0, 0, 1, 0, 0, 0));
    EXPECT_EQ(receptors[1].AlignPNQT(), CZoPnQt(0, 0, 0, 1, 0, 0, 0));
    EXPECT_EQ(receptors[2].AlignPNQT(), CZoPnQt(5, 0, 0, 0.707107F, 0, 0, 0.707107F));
    EXPECT_EQ(receptors[2].CloseRangeMode(), 1);
}

TEST(Receptors, ANumberOutsideTheArrayEndsTheReading) {
    for (const int stranger : {0, 3, 255}) {
        CZoVRRcpCfgArray receptors(2);
        EXPECT_FALSE(ReadsAll(Alignment(1, 7) + Alignment(stranger, 8) + Alignment(2, 9), receptors,
                              &CZoVRRcpCfgArray::ExtractAlignments, false));
        EXPECT_EQ(receptors[0].AlignPNQT().Pos().x, 7);
        EXPECT_EQ(receptors[1].AlignPNQT().Pos().x, 0);
    }
}

TEST(Receptors, TheAnchorIsTheFirstAlignedOneAtTheOrigin) {
    CZoVRRcpCfgArray receptors(4);
    receptors[1] = CZoPNO(1);
    ASSERT_TRUE(ReadsAll(U16(0b1110) + U16(0b1111), receptors, &CZoVRRcpCfgArray::ExtractAlignMap));
    receptors.FindAnchor();
    EXPECT_EQ(receptors.Anchor(), 2);

    receptors.Resize(2);
    EXPECT_EQ(receptors.Anchor(), -1);
    receptors.FindAnchor();
    EXPECT_EQ(receptors.Anchor(), -1);
}

TEST(Receptors, EmptyingForgetsTheAnchorEvenWithoutReceptors) {
    CZoVRRcpCfgArray receptors(0);
    receptors.Anchor() = 1;
    receptors.Empty();
    EXPECT_EQ(receptors.Anchor(), -1);
}

TEST(Receptors, CopiesCarryEveryField) {
    CZoVRRcpCfgArray original(2);
    ASSERT_TRUE(ReadsAll(U16(2) + U16(3), original, &CZoVRRcpCfgArray::ExtractAlignMap));
    original.FindAnchor();
    original.MinSigIndex() = 4;
    original[1].CloseRangeMode() = 5;

    const CZoVRRcpCfgArray copy = original;
    original.Empty();
    EXPECT_EQ(WrittenBy(copy, &CZoVRRcpCfgArray::SerializeAlignMap), U16(2) + U16(3));
    EXPECT_EQ(copy.Anchor(), 1);
    EXPECT_EQ(copy.MinSigIndex(), 4);
    EXPECT_EQ(copy[1].CloseRangeMode(), 5);
}

TEST(AlignParams, OnlyAnAxisHasALabel) {
    std::string text;
    for (int value = -4; value <= 4; ++value) {
        CZoVRAlignParams(1, static_cast<eVRHemisphere>(value)).HemiDisplayString(text);
        text += '|';
    }
    EXPECT_EQ(text, "|-Z|-Y|-X||+X|+Y|+Z||");
}

}  // namespace
}  // namespace zo::test
