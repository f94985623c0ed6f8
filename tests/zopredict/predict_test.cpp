/*
 * Measures how well CZoPredict foretells motions whose later orientation can be computed, and pins
 * its exact output on one violent motion. Follow feeds one orientation per frame and compares each
 * prediction with the motion's own orientation a horizon later. The object keeps state between
 * frames, so frames must be fed in order, and a fresh object is needed wherever the first frame
 * matters.
 */
#include <gmock/gmock.h>

#include <cmath>
#include <map>

#include "tests/zopredict/motion.h"

namespace zo::test {
namespace {

using testing::FloatNear;
using testing::Pointwise;

TEST(Predict, CutsTheLagOfATurnAndOfASwayToATenth) {
    struct Case {
        Motion motion;
        double rmsWithout;
        double rmsWith;
    };
    // The turn advances 90 / 240 = 0.375 degrees a frame, so over 12 frames an unpredicted
    // orientation lags by 4.5 degrees. The idle predictor was never given a horizon and shows that
    // lag.
    for (const auto& [motion, rmsWithout, rmsWith] : {Case{SteadyTurn, 4.5, 0.24}, Case{Sway, 5.5, 0.53}}) {
        CZoPredict idle, predictor = Predictor();
        EXPECT_NEAR(Follow(idle, motion, 0, 600).rms, rmsWithout, 0.05);
        EXPECT_NEAR(Follow(predictor, motion, 0, 600).rms, rmsWith, 0.01);
    }
}

// Clients tune their horizons to the exact response. These values come from a separate calculation of the
// filter in double precision, on a motion violent enough to bring out its nonlinear terms.
TEST(Predict, KeepsItsResponse) {
    const std::map<int, Quat> expected = {
        {1, {0.602063f, -0.133338f, 0.406319f, 0.674274f}},
        {2, {0.513004f, -0.187082f, 0.409155f, 0.731040f}},
        {3, {0.443959f, -0.204489f, 0.411512f, 0.769248f}},
        {10, {0.562320f, 0.567154f, -0.320771f, -0.509155f}},
        {50, {0.870818f, -0.099226f, -0.467178f, 0.116510f}},
        {200, {0.486611f, -0.031174f, -0.228956f, -0.842506f}},
    };
    CZoPredict predictor = Predictor(2.5f);
    for (int frame = 0; frame <= expected.rbegin()->first; ++frame) {
        const Quat measured = Orientation(100 * std::sin(0.3 * frame), 50 * std::sin(0.2 * frame + 1),
                                          70 * std::sin(0.11 * frame));
        // Frames without an expected value are fed too, because each prediction depends on the
        // frames before it.
        const Quat predicted = Predict(predictor, measured);
        if (!expected.contains(frame)) continue;
        EXPECT_THAT(predicted, Pointwise(FloatNear(1e-4f), expected.at(frame))) << "frame " << frame;
    }
}

TEST(Predict, ReturnsTheFirstOrientationAsItIs) {
    CZoPredict predictor = Predictor();
    EXPECT_EQ(Predict(predictor, Still(0)), Still(0));
}

TEST(Predict, InitChangesTheHorizonWithoutARestart) {
    CZoPredict predictor;
    EXPECT_LT(Follow(predictor, SteadyTurn, 0, 200, 0).worst, 1e-4);
    predictor.Init(6.5f);
    // A restart would hand back frame 200 as it is, 6.5 times 0.375 = 2.44 degrees behind, so this
    // bound also proves that the state survived Init.
    EXPECT_LT(Follow(predictor, SteadyTurn, 200, 210, 6.5).worst, 0.01);
}

TEST(Predict, ObjectsShareNothing) {
    CZoPredict alone = Predictor(), first = Predictor(), second = Predictor(3);
    Follow(alone, Sway, 0, 50);
    for (int frame = 0; frame < 50; ++frame) {
        Predict(first, Sway(frame));
        Predict(second, SteadyTurn(frame));
    }
    // Both objects have now had Sway frames 0 to 50, so even the last bit must agree.
    EXPECT_EQ(Predict(first, Sway(50)), Predict(alone, Sway(50)));
}

TEST(Predict, AnyFormButOneMeansQuaternions) {
    for (const int form : {-1, 2}) {
        Quat predicted{};
        Predictor().Predict(predicted.data(), Still(0).data(), form);
        EXPECT_EQ(predicted, Still(0));
    }
}

TEST(PredictEuler, ReturnsTheFirstAnglesUpToRounding) {
    for (const Angles& angles : {Angles{0, 0, 0}, Angles{31, 22, -73}, Angles{-170, -80, 160}}) {
        CZoPredict predictor = Predictor();
        EXPECT_THAT(Predict(predictor, angles), Pointwise(FloatNear(1e-3f), angles));
    }
}

TEST(PredictEuler, FollowsATurnAcrossTheEndOfTheAzimuthRange) {
    // The azimuth reaches 180 at frame 480 and goes on at -179.625 in frame 481: a jump in the
    // number but not in the rotation.
    const auto at = [](int frame) { return Angles{std::remainder(0.375f * frame, 360.0f), 20, -40}; };
    CZoPredict predictor = Predictor();
    for (int frame = 0; frame < 100; ++frame) Predict(predictor, at(frame));
    for (int frame = 100; frame < 600; ++frame) {
        const Angles predicted = Predict(predictor, at(frame));
        ASSERT_LT(DegreesBetween(Orientation(predicted), Orientation(at(frame + kHorizon))), 0.05) << frame;
    }
}

TEST(PredictEuler, KeepsTheRotationAtAndNearThePoles) {
    for (const float elevation : {90.0f, -90.0f, 89.9999f, -89.999f, 89.99f, -89.9f}) {
        for (int azimuth = -180; azimuth <= 180; azimuth += 15) {
            for (int roll = -180; roll <= 180; roll += 15) {
                const Angles angles{float(azimuth), elevation, float(roll)};
                CZoPredict predictor;
                // At a pole, azimuth and roll turn about the same axis, so different angles may
                // come back for the same rotation. Hence rotations are compared, not angles.
                ASSERT_LT(DegreesBetween(Orientation(Predict(predictor, angles)), Orientation(angles)), 1e-3)
                    << testing::PrintToString(angles);
            }
        }
    }
}

}  // namespace
}  // namespace zo::test
