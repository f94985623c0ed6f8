/*
 * Feeds the predictor stillness, violent jumps, odd quaternion lengths, NaN and infinity, and
 * checks that its state survives them. Several tests end by handing the same object to Recovers,
 * which makes it follow a steady turn. Since Init does not restart the object, damage left in the
 * state shows there as an error. Two tests look closer, at the floating-point flags and at the
 * model probabilities inside RateFilter.
 */
#include <gmock/gmock.h>

#include <bit>
#include <cfenv>
#include <cstdint>
#include <limits>
#include <random>

#include "tests/zopredict/motion.h"
#include "zopredict/zoratefilter.h"

namespace zo::test {
namespace {

constexpr float kInfinity = std::numeric_limits<float>::infinity();
constexpr float kNan = std::numeric_limits<float>::quiet_NaN();

template <std::size_t N>
auto Bits(const std::array<float, N>& values) {
    // NaN is unequal to itself, so a damaged frame can be compared with its copy only by its bits.
    return std::bit_cast<std::array<std::uint32_t, N>>(values);
}

/// Whatever came before, the predictor must settle on a steady turn.
testing::AssertionResult Recovers(CZoPredict& predictor) {
    // Over a whole number of frames, a rate that is off by full turns would not show.
    constexpr float kOddHorizon = 6.5f;
    predictor.Init(kOddHorizon);
    // These 200 frames are for settling and their errors are discarded; only the next 20 are
    // judged. A prediction that is not finite counts as 180 degrees in DegreesBetween, so it fails
    // the check below.
    Follow(predictor, SteadyTurn, 0, 200);
    const double worst = Follow(predictor, SteadyTurn, 200, 220, kOddHorizon).worst;
    return testing::AssertionResult(worst < 0.01) << "off by " << worst << " degrees";
}

TEST(PredictRobustness, StaysOnAStillSensorAndWakesWithIt) {
    CZoPredict predictor = Predictor();
    EXPECT_LT(Follow(predictor, Still, 0, 3000).worst, 0.01);
    EXPECT_TRUE(Recovers(predictor));
}

// A state that had decayed to denormals would raise the underflow flag, even on a thread that flushes them.
TEST(PredictRobustness, StillAxesLeaveNoDenormals) {
    for (const Motion motion : {Still, SteadyTurn}) {
        CZoPredict predictor = Predictor();
        Follow(predictor, Sway, 0, 100);
        Follow(predictor, motion, 0, 300);
        for (int frame = 300; frame < 2000; ++frame) {
            // The flags are sticky, so the motion's own arithmetic is done before they are
            // cleared, and only the predictor's can raise them.
            const Quat measured = motion(frame);
            std::feclearexcept(FE_ALL_EXCEPT);
            Predict(predictor, measured);
            ASSERT_EQ(std::fetestexcept(FE_UNDERFLOW | FE_INVALID | FE_DIVBYZERO), 0) << "frame " << frame;
        }
    }
}

TEST(PredictRobustness, ModelProbabilitiesSumToOneThroughLargeJumps) {
    // The longer the jump, the further both likelihoods underflow.
    for (const float length : {1.0f, 8.0f}) {
        predict::RateFilter filter;
        EXPECT_EQ(filter.Probability(0), 0.5f);
        EXPECT_EQ(filter.Probability(1), 0.5f);
        for (int frame = 0; frame < 50; ++frame) filter.Step({}, kHorizon);
        for (int frame = 0; frame < 50; ++frame) {
            filter.Step({0, 0, 0, frame % 2 == 0 ? length : -length}, kHorizon);
            // A NaN probability fails here as well, because no comparison with NaN is true.
            ASSERT_NEAR(filter.Probability(0) + filter.Probability(1), 1, 1e-6) << "frame " << frame;
            if (frame == 0) {
                EXPECT_GT(filter.Probability(1), 0.9f) << "a sudden start is an acceleration";
            }
        }
    }
}

TEST(PredictRobustness, SurvivesHalfTurnsOnEveryFrame) {
    CZoPredict predictor = Predictor();
    for (int frame = 0; frame < 500; ++frame) {
        // A half turn is equally short either way round, so no prediction could be called right;
        // only the unit length is checked.
        const auto [w, x, y, z] = Predict(predictor, Orientation(180 * (frame % 2), 0, 0));
        ASSERT_NEAR(w * w + x * x + y * y + z * z, 1, 1e-5) << "frame " << frame;
    }
    EXPECT_TRUE(Recovers(predictor));
}

TEST(PredictRobustness, RecoversFromRandomOrientations) {
    for (unsigned seed = 0; seed < 200; ++seed) {
        std::mt19937 random(seed);
        const auto angle = [&random] { return float(random() % 360); };
        CZoPredict predictor = Predictor();
        for (int frame = 0; frame < 200; ++frame) {
            // The braces fix the order of the three calls from left to right, so a seed reported
            // by a failure yields the same angles again.
            Predict(predictor, Orientation({angle(), angle(), angle()}));
        }
        ASSERT_TRUE(Recovers(predictor)) << "seed " << seed;
    }
}

TEST(PredictRobustness, RecoversFromAQuaternionOfAnyLength) {
    // In float, the square of 1e-30 underflows to zero and that of the largest value overflows to
    // infinity, while the square of 1e15 still fits.
    for (const float length : {0.0f, 1e-30f, 30.0f, 1e4f, 1e15f, std::numeric_limits<float>::max()}) {
        CZoPredict predictor = Predictor();
        Follow(predictor, Sway, 0, 100);
        Predict(predictor, Quat{0, length, 0, 0});
        EXPECT_TRUE(Recovers(predictor)) << "length " << length;
    }
}

TEST(PredictRobustness, PassesOverFramesThatAreNotFinite) {
    for (const float bad : {kNan, kInfinity, -kInfinity}) {
        for (int component = 0; component < 4; ++component) {
            Quat damaged = Still(0);
            damaged[component] = bad;
            CZoPredict predictor = Predictor();
            EXPECT_EQ(Bits(Predict(predictor, damaged)), Bits(damaged));
            Follow(predictor, SteadyTurn, 0, 100);
            for (int frame = 100; frame < 105; ++frame) {
                EXPECT_EQ(Bits(Predict(predictor, damaged)), Bits(damaged));
            }
            // The damaged frames stood in for 100 to 104, so the turn has advanced 6 times 0.375 =
            // 2.25 degrees since the last good frame. Taken for the motion of a single frame, that
            // would be six times the true rate.
            EXPECT_LT(Follow(predictor, SteadyTurn, 105, 150).worst, 0.05);
        }
        CZoPredict predictor = Predictor();
        const Angles damaged{10, bad, 30};
        EXPECT_EQ(Bits(Predict(predictor, damaged)), Bits(damaged));
        EXPECT_TRUE(Recovers(predictor));
    }
}

TEST(PredictRobustness, AChangeOfSignIsNoMotion) {
    CZoPredict plain = Predictor(), flipped = Predictor();
    for (int frame = 0; frame < 200; ++frame) {
        Quat measured = Sway(frame);
        const Quat expected = Predict(plain, measured);
        // Frames 0 to 6 keep their sign, 7 to 13 are negated, 14 to 20 keep it again. Both signs
        // of a quaternion mean the same rotation.
        if (frame / 7 % 2 == 1) {
            for (float& component : measured) component = -component;
        }
        ASSERT_LT(DegreesBetween(Predict(flipped, measured), expected), 1e-4) << "frame " << frame;
    }
}

}  // namespace
}  // namespace zo::test
