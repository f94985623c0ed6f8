/*
 * Checks which commands the host sends to read a tracker's configuration and to write one back,
 * model by model. A test joins a host to a virtual tracker over a memory link, empties the
 * tracker's command log, runs a pull or a push, and compares the log as Transcript writes it, with
 * control characters in the form ^X. A push sends what DevConfig holds, so the tests pull first
 * and then change or replace that configuration. Except on a KELMARDON, a setting is followed by
 * its query, which is how a refusal comes to light.
 */
#include <gmock/gmock.h>

#include "tests/cmdif/transcript.h"
#include "tests/support/memory_link.h"

namespace zo::test {
namespace {

using testing::ElementsAre;
using testing::EndsWith;

/// A tracker that the host has recognised and read nothing else of.
struct Recognised {
    explicit Recognised(Model model = Model::kCorvane) : tracker(model) {
        // A KELMARDON's probe would take 4 s.
        EXPECT_TRUE(host.Open());
        EXPECT_TRUE(model == Model::kKelmardon ? host.CmdKD(ZOCMD_KD_WHO_AM_I, &err) : host.FlushIF(&err));
        // Empties the log, so that a transcript starts with the commands of the test itself.
        tracker.TakeCommands();
    }

    VirtualTracker tracker;
    MemoryCmdIF host{tracker};
    CZoError err;
};

struct Pulled : Recognised {
    explicit Pulled(Model model = Model::kCorvane) : Recognised(model) {
        EXPECT_TRUE(host.CmdPullConfig(&err)) << err.Parse();
        tracker.TakeCommands();
    }
};

TEST(Pull, ReadsWhatTheModelHasAndInitialisesOnlyWhenDue) {
    const struct {
        Model model;
        std::string init, pull;
        unsigned long stationMap;
    } cases[] = {
        {Model::kCorvane, "^T ^X R ^U0", "^Z ^U0", 0x3},
        {Model::kTalmere, "^T ^X ^U0", "^Z ^U0", 0x3},
        {Model::kVirel, "^X M ^U0 N1 N2 ^B ^R R", "^Z ^U0 N1 N2 ^B ^A* G ^D", 0xFFF},
        {Model::kVirel2, "^X M ^U0 N1 N2 ^B R", "^Z ^U0 N1 N2 ^B ^A* @R1 @R2 G", 0xF},
        {Model::kKelmardon, "**^V **^U", "**^Z", 0x3},
    };
    for (const auto& expected : cases) {
        SCOPED_TRACE(static_cast<int>(expected.model));
        Recognised link(expected.model);
        const auto pull = [&](int force) {
            EXPECT_TRUE(link.host.CmdPullConfig(&link.err, force)) << link.err.Parse();
            EXPECT_EQ(link.err.Command(), L"");
            return Transcript(link.tracker);
        };
        // The first pull initialises because nothing has done so yet; the second finds that done
        // and skips it; the third is forced to repeat it.
        EXPECT_EQ(pull(FALSE), expected.init + " " + expected.pull);
        EXPECT_EQ(pull(FALSE), expected.pull);
        EXPECT_EQ(pull(TRUE), expected.init + " " + expected.pull);
        EXPECT_EQ(link.host.MaxStationMap(), expected.stationMap);
    }
}

TEST(Pull, EndsAtWhicheverCommandGoesUnanswered) {
    for (const Model model : {Model::kCorvane, Model::kVirel, Model::kVirel2, Model::kKelmardon}) {
        Recognised link(model);
        // A pull that works gives the list of commands to silence. It includes the initialisation,
        // so the pulls below are forced; otherwise those commands could be skipped and their
        // silence not met.
        ASSERT_TRUE(link.host.CmdPullConfig(&link.err));
        const std::vector<std::string> commands = link.tracker.TakeCommands();
        ASSERT_FALSE(commands.empty());
        for (const std::string& command : commands) {
            SCOPED_TRACE(testing::PrintToString(command));
            link.tracker.StaySilent(command);
            EXPECT_FALSE(link.host.CmdPullConfig(&link.err, TRUE));
            EXPECT_EQ(link.err.Code(), ZOERR_READ_TIMEOUT);
            // Nothing may follow the command that got no answer.
            EXPECT_EQ(link.tracker.TakeCommands().back(), command);
        }
    }
}

TEST(Pull, RepeatsAnInitialisationThatFailed) {
    Pulled link(Model::kTalmere);
    // Silence at ^X ends the forced initialisation after ^T ^X. The next pull is not forced, yet
    // it starts over from ^T, so a failure has to leave the initialisation due. The silence holds
    // for one command.
    link.tracker.StaySilent("\x18");
    EXPECT_FALSE(link.host.CmdPullConfig(&link.err, TRUE));
    EXPECT_TRUE(link.host.CmdPullConfig(&link.err));
    EXPECT_EQ(Transcript(link.tracker), "^T ^X ^T ^X ^U0 ^Z ^U0");
}

TEST(Push, SendsOnlyTheFlagsThatTheModelHas) {
    // Settings and queries in pairs, such as F1 and then F.
    const std::string shared = "F1 F U0 U ^U0 ^U0 ^E0 ^E";
    const std::pair<Model, std::string> cases[] = {
        {Model::kCorvane, shared + " Z0 Z D0 D R4 R"},
        {Model::kTalmere, shared},
        {Model::kVirel, shared + " Z0 Z R4 R"},
        {Model::kVirel2, shared},
    };
    for (const auto& [model, commands] : cases) {
        Pulled link(model);
        EXPECT_TRUE(link.host.CmdPushFlags(&link.err)) << link.err.Parse();
        EXPECT_EQ(Transcript(link.tracker), commands);
    }
}

TEST(Push, RestoresASavedConfigurationOnAnotherTracker) {
    Recognised first;
    first.tracker.With([](TrackerState& state) {
        TrackerSettings& settings = state.settings;
        settings.label = "Lab";
        settings.metric = settings.syncMode = settings.algorithm = settings.echo = 1;
        settings.frameRate = 3;
        settings.stationMap = 2;
        settings.attitudeFilter = {0.25F, 0.5F, 0.75F, 0.125F};
        settings.positionFilter = {0.5F, 0.25F, 0.75F, 0.5F};
        settings.sourceFrame = {10, 20, 30};
        settings.stations[0].hemisphere = {0, 1, 0};
        settings.stations[0].stylusMode = 1;
        settings.stations[1].alignment = {1, 2, 3, 4, 5, 6, 7, 8, 9};
        settings.stations[1].boresight = {5, 6, 7};
        settings.stations[1].outputList = {kItemAngles};
    });
    ASSERT_TRUE(first.host.CmdPullConfig(&first.err));

    Pulled second;
    // Replaces what was read from the second tracker, so the push has the first one's values to
    // send.
    second.host.DevConfig() = first.host.DevConfig();
    ASSERT_TRUE(second.host.CmdPushConfig(&second.err)) << second.err.Parse();
    EXPECT_THAT(Transcript(second.tracker),
                EndsWith(" G G A1 A1 H1 H1 B1 B1 L1 L1 O1 O1 A2 A2 H2 H2 B2 B2 L2 L2 O2 O2 ^XLab ^X ^X ^V"));

    const auto whole = [](const TrackerSettings& s) {
        return std::tuple(s.label, s.metric, s.syncMode, s.algorithm, s.echo, s.frameRate, s.stationMap,
                          s.attitudeFilter, s.positionFilter, s.sourceFrame);
    };
    const auto station = [](const StationSettings& s) {
        return std::tuple(s.alignment, s.hemisphere, s.boresight, s.stylusMode, s.outputList);
    };
    // Both sides are read from the trackers themselves, so a value that the host holds but did not
    // deliver would show.
    const TrackerSettings saved = first.tracker.Snapshot().settings;
    const TrackerSettings restored = second.tracker.Snapshot().settings;
    EXPECT_EQ(whole(restored), whole(saved));
    for (const int index : {0, 1}) {
        EXPECT_EQ(station(restored.stations[index]), station(saved.stations[index]));
    }
}

TEST(Push, GivesAVirelItsOutputListsAndNothingThatItWouldMisread) {
    Pulled link(Model::kVirel2);
    link.host.DevConfig().POutputList(4)->Append(ZODATA_QUATERNION);
    EXPECT_TRUE(link.host.CmdPushConfig(&link.err)) << link.err.Parse();
    // After the filters Y and X come the output lists at once; the G, A, H, B and L commands that
    // a CORVANE gets are absent.
    EXPECT_THAT(Transcript(link.tracker), EndsWith(" Y Y X X O1 O1 O2 O2 O3 O3 O4 O4 ^XDefault ^X ^X ^V"));
    // The list of marker 4 was 2, 4, 1, and the appended quaternion, item 7, goes after it.
    EXPECT_THAT(link.tracker.Snapshot().settings.stations[3].outputList, ElementsAre(2, 4, 1, 7));
}

TEST(Push, IsOneCommandOnAKelmardon) {
    Pulled link(Model::kKelmardon);
    link.host.DevConfig().KDPnoFilter() = 1;
    EXPECT_TRUE(link.host.CmdPushConfig(&link.err)) << link.err.Parse();
    // A pull sends the same command, so the transcript alone could not tell the two apart; the
    // snapshot shows that the value arrived.
    EXPECT_EQ(Transcript(link.tracker), "**^Z");
    EXPECT_EQ(link.tracker.Snapshot().settings.poseFilter, 1);
}

TEST(Push, NoticesEverySettingThatIsRefusedAndStopsThere) {
    const struct {
        // The beginning of the command that the tracker ignores. An octal escape takes at most
        // three digits, so \0250 is Ctrl-U followed by the digit 0.
        const char* refused;
        void (*change)(CZoDevConfig&);
        // Where the push must end: the setting, then the query that reveals the old value.
        const char* last;
    } cases[] = {
        {"U1", [](CZoDevConfig& c) { c.SetUnits(TRUE); }, "U1 U"},
        {"\0250,", [](CZoDevConfig& c) { c.SetStationMap(1); }, "^U0 ^U0"},
        {"Z1", [](CZoDevConfig& c) { c.SetSyncMode(ZOSYNC_MODE1); }, "Z1 Z"},
        {"D1", [](CZoDevConfig& c) { c.SetAlgorithm(ZOALG_MAP1); }, "D1 D"},
        {"R3", [](CZoDevConfig& c) { c.SetFrameRate(ZORATE_HALF); }, "R3 R"},
        {"Y", [](CZoDevConfig& c) { c.FilterInfoAtt().l() = 0.5F; }, " Y"},
        {"X", [](CZoDevConfig& c) { c.FilterInfoPos().l() = 0.5F; }, " X"},
        {"G",
         [](CZoDevConfig& c) {
             c.SetSourceRot({1, 2, 3});
         },
         "G G"},
        {"H2,",
         [](CZoDevConfig& c) {
             c.SetHemisphere({0, 1, 0}, 2);
         },
         "H2 H2"},
        {"O1,", [](CZoDevConfig& c) { c.POutputList(1)->Append(ZODATA_QUATERNION); }, "O1 O1"},
        {"\x18Lab", [](CZoDevConfig& c) { c.SetLabel("Lab"); }, "^XLab ^X"},
    };
    for (const auto& setting : cases) {
        SCOPED_TRACE(setting.last);
        Pulled link;
        setting.change(link.host.DevConfig());
        link.tracker.Ignore(setting.refused);
        EXPECT_FALSE(link.host.CmdPushConfig(&link.err));
        EXPECT_EQ(link.err.Code(), ZOERR_COMMAND_FAILED);
        EXPECT_THAT(Transcript(link.tracker), EndsWith(setting.last));
    }
}

TEST(Push, GoesOnWithoutTheEchoSetting) {
    Pulled link(Model::kTalmere);
    link.host.DevConfig().SetEcho(TRUE);
    link.host.DevConfig().SetSourceRot({1, 2, 3});
    // Ctrl-E and the digit 1, so the echo setting is refused. The source frame is sent after it,
    // and its arrival shows that the push went on.
    link.tracker.Ignore("\0051");
    EXPECT_TRUE(link.host.CmdPushConfig(&link.err));
    EXPECT_EQ(link.err.Code(), ZOERR_NONE);
    EXPECT_THAT(link.tracker.Snapshot().settings.sourceFrame, ElementsAre(1, 2, 3));
}

TEST(Push, NeedsAConnection) {
    Pulled link;
    link.host.Disconnect();
    // The configuration was pulled before the link was closed, so the missing connection is what
    // has to stop both calls.
    for (const auto push : {&CZoCmdIF::CmdPushFlags, &CZoCmdIF::CmdPushConfig}) {
        CZoError err;
        EXPECT_FALSE((link.host.*push)(&err));
        EXPECT_EQ(err.Code(), ZOERR_NO_CONNECTION);
    }
}

}  // namespace
}  // namespace zo::test
