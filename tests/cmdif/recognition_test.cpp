#include <gmock/gmock.h>

#include "tests/cmdif/transcript.h"
#include "tests/support/memory_link.h"
#include "tests/support/scripted_device.h"

namespace zo::test {
namespace {

constexpr char kWhoAmI[] = "\x16\r";
/// How long a KELMARDON that has answered the probe needs before it can say what it is.
constexpr double kKelmardonSettleMs = 4000;

/// Notes each write as it comes, which a tracker that joins them into commands cannot.
struct Tap : Device {
    explicit Tap(Device& behind) : device(behind) {}
    std::vector<Bytes> Receive(const Bytes& bytes) override {
        writes.emplace_back(bytes.begin(), bytes.end());
        return device.Receive(bytes);
    }

    Device& device;
    std::vector<std::string> writes;
};

struct Opened {
    explicit Opened(Model model = Model::kCorvane) : tracker(model) { EXPECT_TRUE(host.Open()); }

    VirtualTracker tracker;
    Tap tap{tracker};
    MemoryCmdIF host{tap};
    CZoError err;
};

TEST(Recognition, ProbesUntilAModelAnswers) {
    const std::vector<std::string> all = {
        "01pq", std::string("**\xFF\x16\0\0\0\0", 8), "\r", "c", "f", "S", "\rp\r", "P", "\r", "F1\r", "F\r",
        kWhoAmI};
    const struct {
        Model model;
        eZoTrackerType family;
        int first, last;
        eZoErrCode code;
    } cases[] = {
        {Model::kTruno, ZOTRK_UNDETERMINED, 0, 1, ZOERR_USE_TRUNO},
        {Model::kBriskel, ZOTRK_UNDETERMINED, 0, 6, ZOERR_USE_BRISKEL},
        {Model::kCorvane, ZOTRK_UNDETERMINED, 0, 12, ZOERR_NONE},
        {Model::kTalmere, ZOTRK_TALMERE, 6, 12, ZOERR_NONE},
    };
    for (const auto& probed : cases) {
        SCOPED_TRACE(static_cast<int>(probed.model));
        Opened link(probed.model);
        EXPECT_EQ(link.host.FlushIF(&link.err, probed.family), probed.code == ZOERR_NONE);
        EXPECT_EQ(link.err.Code(), probed.code);
        EXPECT_EQ(link.host.GetLastResult().Code(), probed.code);
        EXPECT_EQ(link.tap.writes, std::vector(all.begin() + probed.first, all.begin() + probed.last));
    }
}

TEST(Recognition, NeverJudgesBytesThatDidNotArrive) {
    ScriptedDevice device;
    device.On(Text("01pq"), Text("0"));
    device.On(Text("**\xFF\x16") + Zeros(4), Text("K"));
    device.On(Text("f"), Text("21S"));
    device.On(Text("S"), Text("21"));
    device.On(Text("\rp\r"), Record("CV", 1, 'P', {}, 0x17));
    device.On(Text("P"), Text("CV"));
    MemoryCmdIF host(device);
    CZoError err;
    EXPECT_FALSE(host.Connect(ZOCNX_SERIAL, &err));
    EXPECT_EQ(err.Code(), ZOERR_READ_TIMEOUT);
}

TEST(Recognition, AsksForAFrameFourTimesAndThenGoesOnWithout) {
    Opened link;
    link.tracker.StaySilent("P", VirtualTracker::kAlways);
    EXPECT_TRUE(link.host.FlushIF(&link.err, ZOTRK_CORVANE));
    EXPECT_EQ(Transcript(link.tracker), "CR p P P P P CR F1 F ^V");
}

TEST(Recognition, OfAllErrorsInAFrameOnlyOldFirmwareEndsIt) {
    Opened link;
    link.tracker.Answer("P", Record("CV", 1, 'P', {}, 'u'));
    EXPECT_TRUE(link.host.FlushIF(&link.err, ZOTRK_CORVANE));
    EXPECT_EQ(link.err.Code(), ZOERR_NONE);

    link.tracker.Answer("P", Record("CV", 1, 'P', {}, 0x17));
    EXPECT_FALSE(link.host.FlushIF(&link.err, ZOTRK_CORVANE));
    EXPECT_EQ(link.err.Code(), ZOERR_DEVICE_REPORTED);
    EXPECT_EQ(link.err.DevErr(), ZODEVERR_FIRMWARE_REQUIRED);
    EXPECT_EQ(link.host.DevType(), ZOTRK_UNDETERMINED);
}

TEST(Recognition, FailsOnATrackerThatStaysWithTextOrWillNotSayWhatItIs) {
    Opened link;
    link.tracker.Ignore("F1");
    EXPECT_FALSE(link.host.FlushIF(&link.err));
    EXPECT_EQ(link.err.Code(), ZOERR_COMMAND_FAILED);

    link.tracker.StaySilent(kWhoAmI);
    EXPECT_FALSE(link.host.FlushIF(&link.err));
    EXPECT_EQ(link.err.Code(), ZOERR_READ_TIMEOUT);
}

TEST(Recognition, WaitsForAKelmardonAndReportsTheErrorOfItsWhoAmI) {
    Opened link(Model::kKelmardon);
    link.tracker.Answer(BinaryPrefix(0xFF, '\x16'), Record("KD", 0, '\x16', {}, 'u'),
                        VirtualTracker::kAlways);
    EXPECT_FALSE(link.host.FlushIF(&link.err));
    EXPECT_EQ(link.err.Code(), ZOERR_DEVICE_REPORTED);

    // The probe is the who-am-I command itself, and the answer to it has to wait.
    EXPECT_EQ(link.tracker.Commands(), std::vector<std::string>(2, std::string("**\xFF\x16\0\0\0\0", 8)));
    EXPECT_GE(link.tracker.GapMs(0, 1), kKelmardonSettleMs - kClockSlackMs);
}

TEST(Recognition, KeepsTheSensorsSettingsForAReconnectionWithoutAPull) {
    Opened link;
    link.tracker.With([](TrackerState& state) { state.settings.stations[1].outputList = {kItemAngles}; });
    ASSERT_TRUE(link.host.Connect(ZOCNX_USB, &link.err));
    ASSERT_TRUE(link.host.Connect(ZOCNX_USB, &link.err, FALSE));
    EXPECT_THAT(link.host.DevConfig().OutputList(2), testing::ElementsAre(kItemAngles));
}

TEST(Recognition, TheCheckByteIsAnExclusiveOr) {
    EXPECT_EQ(CZoCmdIF::CalcTNXOR(Text("01pq").data(), 3), 'q');
}

}  // namespace
}  // namespace zo::test
