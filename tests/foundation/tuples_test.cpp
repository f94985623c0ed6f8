/*
 * Checks the small fixed-size types for vectors, points, angles, quaternions, poses and matrices,
 * and the maths helpers they use. The templates at the top put several types through the same
 * steps: assign, write as bytes, read back and compare. The tests then cover the text forms, which
 * differ by type in their separators, and the algebra. Reading text or bytes that end early
 * returns false but may already have changed the target.
 */
#include "zocmdif/foundation/zotypes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "tests/support/bytes.h"
#include "zocmdif/foundation/zomat3x3.h"
#include "zocmdif/foundation/zomath.h"

namespace zo::test {
namespace {

/// Checks both directions of the binary form, and that no shorter stream passes for it.
template <class Tuple>
void ExpectBinaryForm(const Tuple& value, Bytes bytes) {
    EXPECT_EQ(Tuple::Size(), bytes.size());
    Bytes written(bytes.size());
    CZoStreamBuf out(written.data(), written.size(), ZOSTREAM_WRITE);
    EXPECT_TRUE(value.Serialize(out));
    EXPECT_EQ(written, bytes);

    // Tries each length from nothing to the full form. A value equal to the default would also
    // match a tuple that read nothing, so there the result of Extract alone must tell a short
    // stream.
    for (unsigned long size = 0; size <= bytes.size(); ++size) {
        CZoStreamBuf in(bytes.data(), size, ZOSTREAM_READ);
        Tuple read;
        EXPECT_EQ(read.Extract(in) && read == value, size == bytes.size());
    }
}

template <class Tuple>
std::wstring Display(const Tuple& value) {
    std::wstring text;
    value.ToDispString(text, L"%.0f", L',');
    return text;
}

/// Neither {} nor 0 may be taken for a null array.
template <class... Tuples>
void ExpectAssignableFromArrayAndBraces() {
    const auto check = []<class Tuple>(Tuple tuple) {
        // Nine values fill the largest type, the matrix; the expected bytes are cut to the size of
        // each smaller one.
        const float values[] = {1, 2, 3, 4, 5, 6, 7, 8, 9};
        tuple = values;
        Bytes expected = Floats({1, 2, 3, 4, 5, 6, 7, 8, 9});
        expected.resize(Tuple::Size());
        ExpectBinaryForm(tuple, expected);
        // Must give the default value, which is not all zeros for each type: a hemisphere starts
        // as 1, 0, 0.
        tuple = {};
        EXPECT_EQ(tuple, Tuple());
    };
    (check(Tuples()), ...);
}

template <class Tuple>
concept TimesAFactor = requires(Tuple tuple) {
    // Holds if the expression compiles, so the test can assert that a vector times a number does
    // not.
    tuple * 2;
};

TEST(Tuples, AreAssignedFromArraysBracesAndTheirKin) {
    ExpectAssignableFromArrayAndBraces<CZo2Vector, CZo3Vector, CZoPoint, CZoOri, CZoHemisphere, CZo4Vector,
                                       CZoQtrn, CZo6Vector, CZoPNO, CZoPnQt, CZoMat3x3, CZoDirCos>();
    CZo3Vector vector(0);
    CZoOri angles;
    CZoPoint point;
    angles = {90, 0.0, 0};
    vector = angles;
    // The 90, 0, 0 passes through each related type in turn, so point holds it too when the pose
    // is built below.
    point = vector;
    angles = point;
    EXPECT_EQ(angles, CZoOri(90, 0, 0));

    CZoQtrn q;
    q = angles;
    EXPECT_EQ(q, CZoQtrn(std::sqrt(0.5F), 0, 0, std::sqrt(0.5F)));
    CZoPNO pose;
    pose = {point, angles};
    EXPECT_EQ(pose, CZoPNO(90, 0, 0, 90, 0, 0));

    CZoMat3x3 matrix(1.0, 0, 0, 0, 1.0F, 0, 0, 0, 1);
    matrix *= 2;
    CZoDirCos rotation;
    rotation = matrix;
    // Assigning a plain matrix to a rotation copies it unscaled, so the 2 stays.
    EXPECT_TRUE(CZoMath::fpEQ(rotation.zz(), 2));
    EXPECT_TRUE(CZoMath::fpEQ(0.5, 0.500001));

    // These would read past an end, or take a dot product for scaling.
    static_assert(!std::is_assignable_v<CZo6Vector&, CZo2Vector&>);
    static_assert(!std::is_assignable_v<CZoMat3x3&, CZoQtrn&>);
    static_assert(!TimesAFactor<CZo3Vector> && !TimesAFactor<CZo6Vector>);
}

TEST(Tuples, TravelAsTheirComponentsAlone) {
    ExpectBinaryForm(CZo2Vector(1, 2), Floats({1, 2}));
    ExpectBinaryForm(CZo2VectorInt(1, -2), Words({1, -2}));
    ExpectBinaryForm(CZoOri(1, 2, 3), Floats({1, 2, 3}));
    // The fourth component is filled with 0.
    ExpectBinaryForm(CZo4Vector(CZo3Vector(1, 2, 3)), Floats({1, 2, 3, 0}));
    ExpectBinaryForm(CZoPNO(1, 2, 3, 4, 5, 6), Floats({1, 2, 3, 4, 5, 6}));
    ExpectBinaryForm(CZoPnQt(1, 2, 3, 4, 5, 6, 7), Floats({1, 2, 3, 4, 5, 6, 7}));
    // A default pose has the quaternion 1, 0, 0, 0, which is no rotation, and not four zeros.
    ExpectBinaryForm(CZoPnQt(), Floats({0, 0, 0, 1, 0, 0, 0}));
    ExpectBinaryForm(CZoHemisphere(), Floats({1, 0, 0}));
    ExpectBinaryForm(CZoMat3x3(1, 2, 3, 4, 5, 6, 7, 8, 9), Floats({1, 2, 3, 4, 5, 6, 7, 8, 9}));
}

TEST(Tuples, WriteCommandTextThatIsNeverCut) {
    EXPECT_EQ(CmdText(CZo3Vector(1.5F, 0, -12.3456F)), "+01.50000,+00.00000,-12.34560");
    // The width counts the sign, so 4 gives three digits.
    EXPECT_EQ(CmdText(CZo2VectorInt(7, -8), 4), "+007,-008");
    EXPECT_EQ(CmdText(CZoPnQt(1, 2, 3, 4, 5, 6, 7), 2, 0), "+1,+2,+3,+4,+5,+6,+7");
    // 2 to the power of 40 needs more places than the width gives. The width is a minimum, so the
    // text grows instead of losing digits.
    EXPECT_EQ(CmdText(CZo3Vector(0x1p40F, 0x1p40F, 0x1p40F)),
              "+1099511627776.00000,+1099511627776.00000,+1099511627776.00000");

    std::string text = "J";
    // The text is appended after the J. The given separator stands within a row, while rows are
    // parted by a comma.
    CZoMat3x3(1, 2, 3, 4, 5, 6, 7, 8, 9).ToCmdString(text, 2, 0, ' ');
    EXPECT_EQ(text, "J+1 +2 +3,+4 +5 +6,+7 +8 +9");
}

TEST(Tuples, PlaceTheDisplaySeparatorEachInItsOwnWay) {
    // Callers depend on these differences: the pair ends with a separator, and the pose with a
    // quaternion has none between position and rotation, so 3 and 4 run together.
    EXPECT_EQ(Display(CZo2Vector(1, 2)), L"1,2,");
    EXPECT_EQ(Display(CZo3Vector(1, 2, 3)), L"1,2,3");
    EXPECT_EQ(Display(CZoPNO(1, 2, 3, 4, 5, 6)), L"1,2,3,4,5,6");
    EXPECT_EQ(Display(CZoPnQt(1, 2, 3, 4, 5, 6, 7)), L"1,2,34,5,6,7");

    std::wstring text;
    CZoMat3x3(1, 2, 3, 4, 5, 6, 7, 8, 9).ToDispString(text, L"%.0f", L' ', L"; ");
    EXPECT_EQ(text, L"1 2 3; 4 5 6; 7 8 9");
}

TEST(Tuples, ReadTextUpToTheFirstMissingNumber) {
    CZo3Vector vector(7, 8, 9);
    EXPECT_FALSE(vector.Extract(static_cast<const char*>(nullptr)));
    EXPECT_FALSE(vector.Extract("1.5 2.5"));
    // The call failed, yet the first two components are already replaced. Only the missing third
    // keeps its 9.
    EXPECT_EQ(vector, CZo3Vector(1.5F, 2.5F, 9));
    // Any white space parts the numbers, and what follows the third is ignored.
    EXPECT_TRUE(vector.ExtractT(L" +01.0\t-2e1\r\n.5 4"));
    EXPECT_EQ(vector, CZo3Vector(1, -20, 0.5F));

    // Numbers beyond the range of a float are read as the C library reads them.
    EXPECT_TRUE(vector.Extract("1e50 -0.001e-50 -1e99999999999999999999"));
    EXPECT_EQ(vector.x, std::numeric_limits<float>::infinity());
    EXPECT_TRUE(vector.y == 0 && std::signbit(vector.y));
    EXPECT_EQ(vector.z, -std::numeric_limits<float>::infinity());
}

TEST(Tuples, DoVectorAlgebra) {
    CZo3Vector vector(2, 3, 6);
    EXPECT_EQ(vector.Cross({1, 0, 2}), CZo3Vector(6, 2, -3));
    // An index beyond the last component gives x.
    EXPECT_EQ(vector[5], 2);
    // The difference must exceed the threshold: z differs by exactly 1, which is not enough, while
    // 1.5 in y is.
    EXPECT_FALSE(vector.DeltaThresh({2, 3, 7}, 1));
    EXPECT_TRUE(vector.DeltaThresh({2, 1.5F, 6}, 1));
    vector.Normalize();
    // The length is the root of 4 + 9 + 36, which is 7.
    EXPECT_EQ(vector, CZo3Vector(2.0F / 7, 3.0F / 7, 6.0F / 7));

    CZoPNO pose(1, 2, 3, 4, 5, 6);
    pose.ScalePos(10);
    pose -= CZoPNO(1, 1, 1, 1, 1, 1);
    EXPECT_EQ(pose, CZoPNO(9, 19, 29, 3, 4, 5));
    // The product of two such tuples is their dot product: 9 * 1 + 5 * 2 = 19.
    EXPECT_EQ(pose * CZo6Vector(1, 0, 0, 0, 0, 2), 19);
}

TEST(Math, ComparesFloatsWithATolerance) {
    EXPECT_TRUE(CZoMath::fpEQ(0.0F, 0.000009F));
    EXPECT_FALSE(CZoMath::fpEQ(0.0F, 0.000011F));
    EXPECT_TRUE(CZoMath::fpEQ(1e20F, 1e20F));
    const float nan = std::numeric_limits<float>::quiet_NaN();
    EXPECT_FALSE(CZoMath::fpEQ(nan, nan));
    const float infinity = std::numeric_limits<float>::infinity();
    // Infinity minus itself is not a number, so a comparison by difference fails even for equal
    // infinities.
    EXPECT_FALSE(CZoMath::fpEQ(infinity, infinity));
    EXPECT_TRUE(CZoMath::isnan(std::numeric_limits<float>::infinity()));
}

TEST(Math, RoundsHalvesTowardZero) {
    // The standard rint differs in its default mode: it rounds halves to even, so 3.5 would give
    // 4.
    for (const auto& [value, rounded] : {std::pair{2.5, 2}, {2.6, 3}, {-2.5, -2}, {-2.6, -3}, {3.5, 3}}) {
        EXPECT_EQ(CZoMath::rint(value), rounded);
    }
}

TEST(Math, ConvertsBetweenAllUnitsOfLength) {
    const double metres[] = {0.0254, 0.3048, 0.01, 1};
    for (int from = 0; from < 4; ++from) {
        for (int to = 0; to < 4; ++to) {
            // The first index is the unit converted from. Inch to centimetre is 0.0254 / 0.01 =
            // 2.54.
            EXPECT_DOUBLE_EQ(CZoMath::ScaleFactorPos[from][to], metres[from] / metres[to]);
        }
    }
}

}  // namespace
}  // namespace zo::test
