/*
 * Checks that the host rewrites the attitude in incoming records to where the sensor will be after
 * the horizon, and leaves the other bytes alone. The virtual sensor turns steadily, so its true
 * pose is known for any frame and a rewritten record can be compared with the pose some frames
 * later. Some cases stream through a rig to the window; others hand frames straight to
 * ApplyHostPrediction. Prediction is enabled station by station, by the output lists that the host
 * knows, and needs a run of frames to settle.
 */
#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <numbers>
#include <string_view>

#include "tests/cmdif/acquisition.h"
#include "tests/support/memory_link.h"
#include "tests/zopredict/motion.h"

namespace zo::test {
namespace {

// At 240 Hz, 50 ms are the 12 frames of `kHorizon`.
constexpr int kHorizonMs = 50;
// That is 0.375 degrees, so 12 frames ahead are 4.5 degrees.
constexpr float kDegreesPerFrame = 90.0f / 240;
constexpr std::size_t kAttitudeAt = kHeaderSize + 12;

/// A tilted sensor that turns at 90 degrees a second, and passes an azimuth of 180 in frame 80.
Pose Turning(std::uint32_t frame, int station) {
    // The remainder keeps the azimuth within -180 to 180: frame 80 gives 150 + 30 = 180, and frame
    // 81 gives 180.375, which becomes -179.625.
    const float azimuth = std::remainder(150 + kDegreesPerFrame * static_cast<float>(frame), 360.0f);
    return {NumberedPose(frame, station).position, {azimuth, 20, -10}};
}

std::vector<int> ListWith(int attitude) { return {kItemPosition, attitude, kItemLineEnd}; }

Bytes TurningRecord(std::uint32_t frame, int station, const std::vector<int>& list,
                    std::string_view preamble = "CV") {
    return Record(preamble, station, 'C', StationPayload(list, {Turning(frame, station)}));
}

Bytes TurningRecord(std::uint32_t frame, int station, int attitude) {
    return TurningRecord(frame, station, ListWith(attitude));
}

template <std::size_t Count>
std::array<float, Count> AttitudeIn(const Bytes& record) {
    std::array<float, Count> values{};
    // Copied bytewise, since a float in the record need not be aligned. The record must reach past
    // the attitude, as nothing here checks its length.
    std::memcpy(values.data(), &record[kAttitudeAt], sizeof values);
    return values;
}

Quat OrientationIn(const Bytes& record, int attitude) {
    if (attitude == kItemQuaternion) return AttitudeIn<4>(record);
    if (attitude != kItemCosines) return QuaternionOf(AttitudeIn<3>(record));
    const Matrix m = AttitudeIn<9>(record);
    constexpr float kDegrees = 180 / std::numbers::pi_v<float>;
    // The matrix lies row by row, so m[0], m[3] and m[6] are its first column. An elevation of 20
    // degrees stands as m[6] = -0.342, and asin(0.342) is 20 again. Near 90 degrees the arguments
    // of atan2 would shrink to zero, but the turn stays at 20.
    return QuaternionOf(
        {std::atan2(m[3], m[0]) * kDegrees, std::asin(-m[6]) * kDegrees, std::atan2(m[7], m[8]) * kDegrees});
}

/// How far the record at the start of the bytes is from where the sensor will be. Unpredicted, it is 4.5.
double ErrorOf(const Bytes& record, int attitude, std::uint32_t frame, int horizon = kHorizon) {
    // Station 1 can stand for the others, as Turning gives each station the same angles.
    return DegreesBetween(OrientationIn(record, attitude), QuaternionOf(Turning(frame + horizon, 1).angles));
}

class PredictingHost : public MemoryCmdIF {
public:
    using CZoCmdIF::ApplyHostPrediction;
    using CZoCmdIF::m_bHostPrediction;
    using MemoryCmdIF::MemoryCmdIF;
};

/// A host that knows a CORVANE whose first two stations have this attitude item, and whose third has none.
struct Predicting {
    explicit Predicting(int attitudeItem = kItemQuaternion) : attitude(attitudeItem) {
        tracker.With([&](TrackerState& state) {
            state.settings.stations[0].outputList = ListWith(attitude);
            state.settings.stations[1].outputList = ListWith(attitude);
            state.settings.stations[2].outputList = {kItemPosition};
        });
        EXPECT_TRUE(host.Connect(ZOCNX_USB));
    }

    Bytes Apply(Bytes frame) {
        // Dropping spare capacity is meant to put the end of the frame at the end of its memory,
        // where a memory checker can notice an access beyond a cut record.
        frame.shrink_to_fit();
        host.ApplyHostPrediction(frame.data(), frame.size());
        return frame;
    }

    /// Shows station 1 so many frames of the turn, and gives the last as it came out.
    Bytes Turn(int frames) {
        Bytes record;
        // The frame number runs on over calls, so the turn stays continuous: after a first
        // Turn(100) the last record was frame 99 and next is 100.
        for (int i = 0; i < frames; ++i) record = Apply(TurningRecord(next++, 1, attitude));
        return record;
    }

    const int attitude;
    std::uint32_t next = 0;
    VirtualTracker tracker{Model::kCorvane, 3};
    PredictingHost host{tracker};
};

using PredictedStream = testing::TestWithParam<Link>;
INSTANTIATE_TEST_SUITE_P(, PredictedStream, kBothLinks, testing::PrintToStringParamName());

TEST_P(PredictedStream, EveryFormOfAttitudeIsRewrittenForTheWindowAndThePipeAndNothingElse) {
    // The last station is not predicted.
    const std::vector<int> attitudes = {kItemAngles, kItemPreciseAngles, kItemCosines, kItemQuaternion,
                                        kItemAngles};
    Connected bench(GetParam(), Model::kCorvane, 5, [&](TrackerState& state) {
        state.poseOf = Turning;
        for (int i = 0; i < 5; ++i) state.settings.stations[i].outputList = ListWith(attitudes[i]);
    });
    bench.tracker.With([](TrackerState& state) { state.nextFrame = 0; });
    Inbox inbox;
    ASSERT_TRUE(bench.host.EnableHostPrediction(0b01111, kHorizonMs));
    ASSERT_TRUE(bench.host.SetPipeExport(OwnPipeName()));
    PipeReader reader;
    ASSERT_TRUE(bench.host.CmdStartContPnO(inbox.Handle()));
    inbox.Next(WM_ZO_DATA_STARTED);
    ASSERT_TRUE(bench.rig.WaitFor(Text("C\r")));

    constexpr std::uint32_t kSettled = 50;
    // Runs past the wrap at 180 degrees: the sensor gets there in frame 80, and its predicted
    // azimuth 12 frames sooner, in frame 68.
    for (std::uint32_t n = 0; n < 120; ++n) {
        bench.rig.Step();
        Bytes rest = inbox.Next(WM_ZO_DATA_READY).bytes;
        ASSERT_EQ(reader.Read(rest.size()), rest);
        for (int station = 1; station <= 5; ++station) {
            SCOPED_TRACE(testing::Message() << "frame " << n << ", station " << station);
            const int attitude = attitudes[station - 1];
            Bytes expected = TurningRecord(n, station, attitude);
            ASSERT_GE(rest.size(), expected.size());
            const Bytes record(rest.begin(), rest.begin() + std::ssize(expected));
            rest.erase(rest.begin(), rest.begin() + std::ssize(expected));
            if (station < 5) {
                if (n >= kSettled) {
                    ASSERT_LT(ErrorOf(record, attitude, n), 0.3);
                }
                // The predicted attitude is copied into the expectation, so the comparison below
                // covers the other bytes: the header, the position and the two bytes of the line
                // end, which the bound leaves out of the copying.
                for (std::size_t at = kAttitudeAt; at + 2 < record.size(); ++at) expected[at] = record[at];
            }
            ASSERT_EQ(record, expected);
        }
    }
}

TEST(HostPrediction, TheHorizonFollowsTheFrameRateAndEnablingAgainStartsAnew) {
    Predicting p;
    ASSERT_TRUE(p.host.CmdSetFrameRate(ZORATE_HALF));
    // Half of 240 Hz is 120 frames a second, so 50 ms are 6 frames and 25 ms are 3.
    for (const auto& [milliseconds, frames] : {std::pair(50, 6), std::pair(25, 3)}) {
        ASSERT_TRUE(p.host.EnableHostPrediction(1, milliseconds));
        EXPECT_EQ(p.host.DevConfig().SensorCfgArray()[0].HostPredictionFC(), frames);
        const Bytes first = p.Turn(1);
        // A first sample shows no motion and must pass unchanged. In the second round this holds
        // only if enabling dropped what the 101 frames before had taught.
        EXPECT_EQ(first, TurningRecord(p.next - 1, 1, p.attitude));
        const Bytes settled = p.Turn(100);
        // The limit is 0.1875 degrees, so a horizon that is off by a single frame, 0.375 degrees,
        // would fail.
        EXPECT_LT(ErrorOf(settled, p.attitude, p.next - 1, frames), kDegreesPerFrame / 2);
    }
}

TEST(HostPrediction, AStationWithoutAnAttitudeFailsTheCallAndTheOthersAreSwitchedOn) {
    Predicting p;
    CZoError err;
    EXPECT_FALSE(p.host.EnableHostPrediction(0b100, kHorizonMs, &err));
    EXPECT_FALSE(p.host.m_bHostPrediction);

    // The mask names station 3, which has no attitude, and stations that the tracker does not
    // have. The call fails, yet station 1 must be predicted from here on.
    EXPECT_FALSE(p.host.EnableHostPrediction(0xFFFFFFFF, kHorizonMs, &err));
    EXPECT_EQ(err.Code(), ZOERR_INVALID_CONFIG);
    EXPECT_LT(ErrorOf(p.Turn(100), p.attitude, 99), 0.3);

    // Station 2 remains on, so the flag for the whole host stays set while frame 100 of station 1
    // passes unchanged.
    EXPECT_TRUE(p.host.DisableHostPrediction(0b01));
    EXPECT_TRUE(p.host.m_bHostPrediction);
    EXPECT_EQ(p.Turn(1), TurningRecord(100, 1, p.attitude));

    ASSERT_TRUE(p.host.Disconnect());
    EXPECT_TRUE(p.host.DisableHostPrediction(0xFFFFFFFF));
    EXPECT_FALSE(p.host.m_bHostPrediction);
}

TEST(HostPrediction, AReceptorNumberWithoutAMarkerHasNoOutputListAndIsRefused) {
    VirtualTracker tracker(Model::kVirel2, 6);
    MemoryCmdIF host(tracker);
    ASSERT_TRUE(host.Connect(ZOCNX_USB));
    CZoError err;
    EXPECT_TRUE(host.EnableHostPrediction(BitOf(4), kHorizonMs, &err));
    EXPECT_FALSE(host.EnableHostPrediction(BitOf(5), kHorizonMs, &err));
    EXPECT_EQ(err.Code(), ZOERR_INVALID_CONFIG);
}

TEST(HostPrediction, OnAVirelTakesTheMarkersListAndKeepsItsValuesWithTheSensors) {
    // A VIREL2 gives 50 frames a second at any rate, so 100 ms are 5 frames.
    constexpr int kVirelHorizonMs = 100;
    constexpr int kVirelHorizon = 5;
    // The host's sensors keep the list 2, 4, 1: an attitude where the second marker has none, and one of
    // another form than the first marker's.
    const std::vector<std::vector<int>> lists = {ListWith(kItemQuaternion),
                                                 {kItemPosition, kItemLineEnd},
                                                 ListWith(kItemAngles),
                                                 ListWith(kItemAngles)};
    Connected bench(Link::kSerial, Model::kVirel2, 4, [&](TrackerState& state) {
        state.poseOf = Turning;
        for (int i = 0; i < 4; ++i) state.settings.stations[i].outputList = lists[i];
    });
    bench.tracker.With([](TrackerState& state) { state.nextFrame = 0; });

    CZoError err;
    // Station 2 fails by its marker's list, which has no attitude, although the host's own sensor
    // list holds one. Station 1 is switched on all the same.
    EXPECT_FALSE(bench.host.EnableHostPrediction(BitOf(1) | BitOf(2), kVirelHorizonMs, &err));
    EXPECT_EQ(err.Code(), ZOERR_INVALID_CONFIG);
    const CZoDevConfig& config = bench.host.DevConfig();
    const CZoSensorCfg& first = config.SensorCfgArray()[0];
    EXPECT_EQ(first.HostPrediction(), 1);
    EXPECT_EQ(first.HostPredictionMS(), kVirelHorizonMs);
    EXPECT_EQ(first.HostPredictionFC(), kVirelHorizon);
    EXPECT_EQ(config.SensorCfgArray()[1].HostPrediction(), 0);
    EXPECT_EQ(config.VRActvMrkArray()[0].SensorCfg().HostPrediction(), 0);

    Inbox inbox;
    ASSERT_TRUE(bench.host.CmdStartContPnO(inbox.Handle()));
    inbox.Next(WM_ZO_DATA_STARTED);
    ASSERT_TRUE(bench.rig.WaitFor(Text("C\r")));
    constexpr std::uint32_t kSettled = 50;
    for (std::uint32_t n = 0; n < 100; ++n) {
        SCOPED_TRACE(testing::Message() << "frame " << n);
        bench.rig.Step();
        const Bytes frame = inbox.Next(WM_ZO_DATA_READY).bytes;
        Bytes expected;
        for (int marker = 1; marker <= 4; ++marker) {
            expected += TurningRecord(n, marker, lists[marker - 1], PreambleOf(Model::kVirel2));
        }
        ASSERT_EQ(frame.size(), expected.size());
        if (n >= kSettled) {
            ASSERT_LT(ErrorOf(frame, kItemQuaternion, n, kVirelHorizon), 0.3);
        }
        // Frame 0 is compared whole, as one sample gives no turn to predict from. After it the
        // quaternion of marker 1, which stands first in the frame, is taken over; markers 2 to 4
        // are still compared in full.
        if (n > 0) {
            std::copy_n(frame.begin() + kAttitudeAt, sizeof(Quat), expected.begin() + kAttitudeAt);
        }
        ASSERT_EQ(frame, expected);
    }
}

TEST(HostPrediction, AStationBeyondTheBitsOfTheMaskIsRefused) {
    // The bits above the lowest 32. Where unsigned long has 32 bits, as on Windows, this is 0 and
    // there is nothing to test.
    const unsigned long beyond = ~0UL ^ 0xFFFFFFFFUL;
    if (beyond == 0) GTEST_SKIP() << "the station map has no bit for station 33";
    Predicting p;
    p.host.DevConfig().SetMaxSensors(40);
    CZoError err;
    EXPECT_FALSE(p.host.EnableHostPrediction(beyond | 1, kHorizonMs, &err));
    EXPECT_EQ(err.Code(), ZOERR_INVALID_CONFIG);
    EXPECT_TRUE(p.host.m_bHostPrediction);
    for (int index = 32; index < 40; ++index) {
        EXPECT_EQ(p.host.DevConfig().SensorCfgArray()[index].HostPrediction(), 0) << "station " << index + 1;
    }
}

TEST(HostPrediction, GoesOnAfterANewConnection) {
    Predicting p;
    ASSERT_TRUE(p.host.EnableHostPrediction(0b10, kHorizonMs));
    ASSERT_TRUE(p.host.Connect(ZOCNX_USB));
    Bytes record;
    for (std::uint32_t n = 0; n < 100; ++n) record = p.Apply(TurningRecord(n, 2, p.attitude));
    EXPECT_LT(ErrorOf(record, p.attitude, 99), 0.3);
}

TEST(HostPrediction, ARecordThatIsCutOffOrUnusableStaysAsItIs) {
    for (const int attitude : {kItemAngles, kItemCosines, kItemQuaternion}) {
        Predicting p(attitude);
        ASSERT_TRUE(p.host.EnableHostPrediction(1, kHorizonMs));
        p.Turn(100);

        const Bytes whole = TurningRecord(100, 1, attitude);
        const Bytes payload(whole.begin() + kHeaderSize, whole.end());
        // The first three name stations that a tracker of three does not have. The last has a
        // payload size of -8: read as signed and added to the 8 bytes of the header, it would lead
        // back to the same record without end.
        std::vector<Bytes> cases = {
            Record("CV", 0, 'C', payload),
            Record("CV", 4, 'C', payload),
            Record("CV", 255, 'C', payload),
            Text("CV") + U8(1) + Text("C ") + U8(0) + U16(-8) + whole,
        };
        for (auto end = whole.begin(); end != whole.end(); ++end) cases.emplace_back(whole.begin(), end);
        // Here the header agrees with the payload, but the attitude lacks at least a byte, and a
        // write beyond the short record would show in the one of station 3. A quaternion makes a
        // payload of 12 + 16 + 2 = 30 bytes, so the lengths tried are 0 to 27.
        for (auto end = payload.begin(); end != payload.end() - 2; ++end) {
            cases.push_back(Record("CV", 1, 'C', Bytes(payload.begin(), end)) +
                            Record("CV", 3, 'C', payload));
        }
        for (const float bad : {std::nanf(""), std::numeric_limits<float>::infinity()}) {
            std::ranges::copy(F32(bad), cases.emplace_back(whole).begin() + kAttitudeAt + 4);
        }

        for (const Bytes& frame : cases) EXPECT_EQ(p.Apply(frame), frame) << "item " << attitude;
        // The unusable records must leave no trace in what was learnt. They did not advance next,
        // so the turn goes on from frame 100 to frame 199.
        EXPECT_LT(ErrorOf(p.Turn(100), attitude, 199), 0.3) << "item " << attitude;
    }
}

TEST(HostPrediction, AStillSensorThatPointsStraightUpOrDownKeepsItsOrientation) {
    Predicting p(kItemAngles);
    for (const float elevation : {90.0f, -90.0f}) {
        for (int azimuth = -180; azimuth < 180; azimuth += 15) {
            for (int roll = -180; roll < 180; roll += 45) {
                // Enabling anew for each pose drops the previous one; otherwise the jump between
                // two poses would count as motion.
                ASSERT_TRUE(p.host.EnableHostPrediction(1, kHorizonMs));
                const Pose pose{{}, {static_cast<float>(azimuth), elevation, static_cast<float>(roll)}};
                Bytes record;
                for (int n = 0; n < 3; ++n) {
                    record = p.Apply(Record("CV", 1, 'C', StationPayload(ListWith(kItemAngles), {pose})));
                }
                // Compared as orientations: straight up or down, azimuth and roll turn about the
                // same axis, so different angles can mean the same pose.
                ASSERT_LT(DegreesBetween(OrientationIn(record, kItemAngles), QuaternionOf(pose.angles)), 0.1)
                    << azimuth << ", " << elevation << ", " << roll;
            }
        }
    }
}

TEST(PredictArray, TheMaskFollowsTheEntriesAndIndexesOutsideAreIgnored) {
    CZoPredictArray array(3);
    for (const int index : {-1, 0, 2, 3}) array.Set(index, 1);
    EXPECT_EQ(array.Mask(), 0b101u);
    const CZoPredict* const first = array.At(0);

    // Shrinking to 2 discards entry 2, and growing does not bring it back, while entry 0 keeps its
    // address.
    array.Resize(2);
    array.Resize(40);
    EXPECT_EQ(array.At(0), first);
    EXPECT_EQ(array.At(2), nullptr);
    // Entry 32 exists but has no bit in the mask, which covers 0 to 31: bits 31 and 0 give
    // 0x80000001.
    for (const int index : {31, 32}) array.Set(index, 1);
    EXPECT_EQ(array.Mask(), 0x80000001u);

    for (const int index : {-1, 0, 40}) array.Remove(index);
    EXPECT_EQ(array.Mask(), 0x80000000u);
    array.RemoveAll();
    EXPECT_EQ(array.Mask(), 0u);
    EXPECT_EQ(array.At(31), nullptr);
}

}  // namespace
}  // namespace zo::test
