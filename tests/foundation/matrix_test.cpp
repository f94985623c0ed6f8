/*
 * Checks the 3x3 matrices and the conversions between direction cosines, Euler angles and
 * quaternions. Expected rotations come from Turn, which uses only sine and cosine, so a mistake
 * shared by the library's conversions cannot hide. Angles are given as azimuth, elevation and
 * roll, and quaternions with the scalar first.
 */
#include "zocmdif/foundation/zomat3x3.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace zo::test {
namespace {

/// The rotation about one axis (0 is x), from first principles.
CZoMat3x3 Turn(int axis, double degrees) {
    const double radians = degrees * std::numbers::pi / 180;
    // The other two axes follow in cyclic order. For z (2) they are x and y, so a positive turn
    // carries x towards y.
    const int a = (axis + 1) % 3;
    const int b = (axis + 2) % 3;
    CZoMat3x3 turn;
    turn[axis][axis] = 1;
    turn[a][a] = turn[b][b] = static_cast<float>(std::cos(radians));
    turn[b][a] = static_cast<float>(std::sin(radians));
    turn[a][b] = -turn[b][a];
    return turn;
}

TEST(Matrix, MultipliesAndInverts) {
    const CZoMat3x3 a(1, 2, 3, 0, 1, 4, 5, 6, 0);
    const CZoMat3x3 b(0, 1, 0, 0, 0, 2, 1, 0, 0);
    EXPECT_EQ(a * b, CZoMat3x3(3, 1, 4, 4, 0, 2, 0, 5, 12));

    CZoMat3x3 m = a;
    // Multiplies the transpose of m by b. The first row is 1 * (0, 1, 0) + 0 * (0, 0, 2) + 5 * (1,
    // 0, 0) = (5, 1, 0).
    m.Multiply_T_By(b);
    EXPECT_EQ(m, CZoMat3x3(5, 1, 0, 6, 2, 2, 0, 3, 8));

    m = a;
    m *= 2.0;
    m.Invert();
    EXPECT_EQ(m, CZoMat3x3(-12.0, 9.0, 2.5, 10.0, -7.5, -2.0, -2.5, 2.0, 0.5));

    CZoMat3x3 singular(1, 2, 3, 1, 2, 3, 0, 0, 1);
    // Two rows are equal, so the determinant is 0. Invert then leaves the adjugate undivided.
    singular.Invert();
    EXPECT_EQ(singular, CZoMat3x3(2, -2, 0, -1, 1, 0, 0, 0, 0));
}

TEST(Rotation, AllThreeFormsAgreeEverywhere) {
    for (int azimuth = -180; azimuth <= 180; azimuth += 15) {
        for (int elevation = -90; elevation <= 90; elevation += 15) {
            for (int roll = -180; roll <= 180; roll += 15) {
                SCOPED_TRACE(testing::Message() << azimuth << ", " << elevation << ", " << roll);
                // Roll is applied first, then elevation, then azimuth; another order gives other
                // matrices.
                const CZoDirCos truth = Turn(2, azimuth) * Turn(1, elevation) * Turn(0, roll);
                const CZoOri angles(azimuth, elevation, roll);
                CZoOri anglesBack;
                CZoQtrn quaternion;
                truth.toEuler(anglesBack, true);
                truth.toQtrn(quaternion);

                // Only matrices are compared, because at an elevation of 90 degrees many angle
                // triples describe one rotation, and a quaternion and its negative do so
                // everywhere. The check of w below pins that sign.
                ASSERT_EQ(CZoDirCos(angles), truth);
                ASSERT_EQ(CZoDirCos(CZoQtrn(angles)), truth);
                ASSERT_EQ(CZoDirCos(anglesBack), truth);
                ASSERT_EQ(CZoDirCos(quaternion), truth);
                ASSERT_EQ(CZoDirCos(CZoOri(quaternion)), truth);
                ASSERT_GE(quaternion.w(), 0);
            }
        }
    }
}

TEST(Rotation, StraightUpTheRollHoldsTheTurn) {
    CZoOri radians;
    // Straight up, azimuth and roll turn about the same line. The azimuth is set to 0 and the roll
    // takes the whole turn.
    CZoDirCos(0, 1, 0, 0, 0, -1, -1, 0, 0).toEuler(radians, false);
    constexpr float kQuarterTurn = std::numbers::pi_v<float> / 2;
    EXPECT_EQ(radians, CZoOri(0, kQuarterTurn, kQuarterTurn));
}

TEST(Rotation, ConvertsPoses) {
    // A quaternion holds the half angle: the cosine and sine of 45 degrees for a turn of 90.
    const float half = std::sqrt(0.5F);
    EXPECT_EQ(CZoPnQt(CZoPNO(1, 2, 3, 90, 0, 0)), CZoPnQt(1, 2, 3, half, 0, 0, half));
    CZoPNO pose;
    pose = CZoPnQt(1, 2, 3, half, half, 0, 0);
    EXPECT_EQ(pose.Pos(), CZoPoint(1, 2, 3));
    EXPECT_FALSE(pose.Ori().DeltaThresh({0, 0, 90}, 1e-4F));
}

TEST(Rotation, TurnsPointsRelabelsAxesAndBlends) {
    CZoPoint point(1, 0, 5);
    CZoDirCos(CZoOri(90, 0, 0)).rotate(point);
    EXPECT_EQ(point, CZoPoint(0, 1, 5));

    CZoDirCos m(1, 2, 3, 4, 5, 6, 7, 8, 9);
    m.toModeling();
    // The new x, y and z are the old y, z and -x, so the old 4 in row y, column x moves to row x,
    // column z as -4.
    EXPECT_EQ(m, CZoDirCos(5, 6, -4, 8, 9, -7, -2, -3, 1));

    CZoDirCos blend;
    blend.slerpToward(CZoQtrn(2, 0, 0, 0), 0.75F);
    EXPECT_EQ(blend, CZoDirCos(3, 0, 0, 0, 3, 0, 0, 0, 3));
}

}  // namespace
}  // namespace zo::test
