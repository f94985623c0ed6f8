// The commands of the tracker itself: slots, maps, identity, self-test, restart and pass-through.
#include <string>

#include <gtest/gtest.h>

#include "tests/cmdif/desk.h"

namespace zo::test {
namespace {

/// How long the tracker takes to rewrite its stored configurations, after a save or a select.
constexpr double kStorageWriteMs = 3000;

// ^X sets the label and then reads it back. The %s has to arrive as it stands, not expanded as a
// format.
TEST(Label, IsStoredOnlyIfTheTrackerKeepsAllOfIt) {
    Desk desk;
    EXPECT_TRUE(desk.host.CmdSetConfigLabel("100%s of Lab, 2"));
    EXPECT_EQ(desk.Sent(), "^X100%s of Lab, 2\r ^X\r");
    EXPECT_STREQ(desk.host.NamedConfigs().CurrentLabel(), "100%s of Lab, 2");

    // Sixteen characters are one too many: the tracker keeps "sixteen letters", so the read-back
    // differs. ConfigID stays with the old label, while NamedConfigs takes what the read-back
    // brought.
    EXPECT_FALSE(desk.host.CmdSetConfigLabel("sixteen letters!", &desk.err));
    EXPECT_EQ(desk.err.Code(), ZOERR_COMMAND_FAILED);
    EXPECT_STREQ(desk.Config().ConfigID(), "100%s of Lab, 2");

    desk.Reply("^X", Field("Other", 40));
    EXPECT_FALSE(desk.host.CmdReadCurrentLabels(&desk.err));
    EXPECT_EQ(desk.err.Code(), ZOERR_PARSE_RESPONSE);
    EXPECT_STREQ(desk.host.NamedConfigs().CurrentLabel(), "sixteen letters");
}

// A carriage return ends a command, so the first label would reach the tracker as a short label
// and then ^Y, which restarts it. Such characters, and a null label, are refused before anything
// is sent.
TEST(Label, CannotCarryASecondCommand) {
    Desk desk;
    for (const char* label : {"a\r\x19", "a\nb", "\x7F", static_cast<const char*>(nullptr)}) {
        EXPECT_FALSE(desk.host.CmdSetConfigLabel(label, &desk.err));
        EXPECT_EQ(desk.err.Code(), ZOERR_INVALID_ARGUMENT);
    }
    EXPECT_EQ(desk.SentBytes(), Bytes());
}

TEST(Slots, AreUnknownToAKelmardon) {
    Desk desk(Model::kKelmardon);
    EXPECT_FALSE(desk.host.HasCfgStorage());
    EXPECT_FALSE(desk.host.CmdReadCurrentLabels(&desk.err));
    EXPECT_EQ(desk.err.Code(), ZOERR_UNSUPPORTED);
    EXPECT_EQ(desk.Sent(), "");
}

TEST(Slots, SavingIntoAnotherSlotDoesNotSelectIt) {
    Desk desk;
    desk.tracker.With([](TrackerState& state) { state.settings.label = "Lab"; });
    EXPECT_TRUE(desk.host.CmdSaveConfiguration(ZOSLOT_2));
    // The read-back has to wait until the storage is rewritten. The gap is measured before Sent,
    // which takes the commands out of the tracker.
    EXPECT_GE(desk.tracker.GapMs(0, 1), kStorageWriteMs - kClockSlackMs);
    EXPECT_EQ(desk.Sent(), "^K2\r ^X\r");
    EXPECT_STREQ(desk.host.NamedConfigs().SlotLabel(ZOSLOT_2), "Lab");
}

// Slot 0 is the start-up slot here, so the save goes on with ^W0 and a second ^X. Save and select
// each rewrite the storage, hence two waits: between commands 0 and 1, and between 2 and 3.
TEST(Slots, SavingIntoTheStartUpSlotSelectsItAgain) {
    Desk desk;
    EXPECT_TRUE(desk.host.CmdSaveConfiguration(ZOSLOT_0));
    EXPECT_GE(desk.tracker.GapMs(0, 1), kStorageWriteMs - kClockSlackMs);
    EXPECT_GE(desk.tracker.GapMs(2, 3), kStorageWriteMs - kClockSlackMs);
    EXPECT_EQ(desk.Sent(), "^K0\r ^X\r ^W0\r ^X\r");
}

TEST(Slots, SavingFailsIfTheSlotLacksTheLabel) {
    Desk desk;
    // The save has no effect, so the ^X read-back finds slot 1 without the label. The error names
    // ^K, which did not work, and not the ^X that showed it.
    desk.Ignore("^K");
    EXPECT_FALSE(desk.host.CmdSaveConfiguration(ZOSLOT_1, &desk.err));
    EXPECT_EQ(desk.err.Code(), ZOERR_COMMAND_FAILED);
    EXPECT_EQ(desk.err.Command(), L"^K");
}

TEST(Slots, SelectingFailsIfAnotherSlotStaysTheStartUpSlot) {
    Desk desk;
    // An empty reply without an error status counts as an answer, though nothing was selected. It
    // is the read-back, still naming the old start-up slot, that makes ^W fail.
    desk.Reply("^W", {});
    EXPECT_FALSE(desk.host.CmdSelectConfiguration(ZOSLOT_3, &desk.err));
    EXPECT_GE(desk.tracker.GapMs(0, 1), kStorageWriteMs - kClockSlackMs);
    EXPECT_EQ(desk.Sent(), "^W3\r ^X\r");
    EXPECT_EQ(desk.err.Code(), ZOERR_COMMAND_FAILED);
    EXPECT_EQ(desk.err.Command(), L"^W");
}

TEST(Maps, AreCountedListedAndErased) {
    Desk desk;
    desk.tracker.With([](TrackerState& state) { state.maps = {"Hall", "Cockpit"}; });
    unsigned int count = 0;
    EXPECT_TRUE(desk.host.CmdReadMapCount(count));
    EXPECT_EQ(count, 2u);
    EXPECT_TRUE(desk.host.CmdReadMapLabels());
    EXPECT_STREQ(desk.host.MapLabels().SlotLabel(ZOSLOT_2), "Cockpit");
    EXPECT_EQ(desk.Sent(), "^D1\r ^D0\r");

    // The count that ^D1 reads afterwards decides. With the first W ignored, 2 maps remain and the
    // erase fails; the second W works, and the host drops its labels too.
    desk.Ignore("W");
    EXPECT_FALSE(desk.host.CmdEraseAllMaps(&desk.err));
    EXPECT_EQ(desk.err.Code(), ZOERR_COMMAND_FAILED);
    EXPECT_TRUE(desk.host.CmdEraseAllMaps(&desk.err));
    EXPECT_EQ(desk.Sent(), "W" ZO_ACCESS_NUMBER_A "\r ^D1\r W" ZO_ACCESS_NUMBER_A "\r ^D1\r");
    EXPECT_EQ(desk.host.MapLabels().Count(), 0);
}

TEST(Device, IdentifiesItselfInBinaryOrInAMessage) {
    Desk desk;
    // The desk was opened as a CORVANE with two sensors, so the TALMERE and the count of 4 come
    // from this reply.
    desk.Reply("^V", Bytes{4, 1, 0, 0, 0, 0, 0, 0} + Field("Four sensors", 20));
    EXPECT_TRUE(desk.host.CmdReadWhoAmI());
    EXPECT_EQ(desk.host.DevType(), ZOTRK_TALMERE);
    EXPECT_EQ(desk.host.MaxSensorCount(), 4);

    desk.Reply("^V", Text("An older tracker"), kTextMessage);
    EXPECT_TRUE(desk.host.CmdReadWhoAmI());
    EXPECT_STREQ(desk.Config().TrkWhoAmI(), "An older tracker");
    EXPECT_EQ(desk.Sent(), "^V\r ^V\r");
}

TEST(Device, DumpsItsConfigurationAndAMessageIsNoDump) {
    Desk desk;
    desk.tracker.With([](TrackerState& state) { state.settings.label = "Lab"; });
    EXPECT_TRUE(desk.host.CmdReadCurrentConfig(nullptr));
    EXPECT_EQ(desk.Sent(), "^Z\r");

    // Long as it is, a record marked as text is no dump. The label from the good dump has to
    // outlive the failed read.
    desk.Reply("^Z", Bytes(600, 'x'), kTextMessage);
    EXPECT_FALSE(desk.host.CmdReadCurrentConfig(&desk.err));
    EXPECT_EQ(desk.err.Code(), ZOERR_PARSE_RESPONSE);
    EXPECT_STREQ(desk.Config().ConfigID(), "Lab");
}

TEST(BuiltInTest, IsReadInTheLayoutOfTheModelAndCleared) {
    Desk desk(Model::kTalmere);
    desk.tracker.With([](TrackerState& state) { state.builtInTest = {0x10000, 0, 0x24}; });
    CZoBITErr errors;
    EXPECT_TRUE(desk.host.CmdReadBITErr(errors));
    EXPECT_EQ(errors.SensorCount(), 2);
    EXPECT_EQ(errors.TrkType(), ZOTRK_TALMERE);
    EXPECT_EQ(errors[2], 0x24u);
    EXPECT_EQ(desk.host.BITErr()[0], 0x10000u);

    // An octal escape takes at most three digits, so this is \024, which is ^T, followed by the
    // digit 0. A reply without a header does not stop the command; it fails because the ^T
    // read-back still shows errors.
    desk.tracker.Answer("\0240", Text("no header"));
    EXPECT_FALSE(desk.host.CmdClearBITErr(&desk.err));
    EXPECT_EQ(desk.err.Code(), ZOERR_COMMAND_FAILED);
    EXPECT_TRUE(desk.host.CmdClearBITErr(&desk.err));
    EXPECT_TRUE(desk.host.BITErr().IsClear());
    EXPECT_EQ(desk.Sent(), "^T\r ^T0\r ^T\r ^T0\r ^T\r");
}

TEST(Device, TakesResetsAndDebugModesWithoutAReadBack) {
    Desk desk;
    EXPECT_TRUE(desk.host.CmdResetTimestamp());
    EXPECT_TRUE(desk.host.CmdResetFramecount());
    EXPECT_TRUE(desk.host.CmdResetCounters(0));
    EXPECT_TRUE(desk.host.CmdSetDebugMode(eZoDebugGain{2}, eZoDebugAtten{3}));
    EXPECT_TRUE(desk.host.CmdClearDebugMode());
    // Going without a read-back does not mean skipping the reply: the tracker's error to Q9 still
    // reaches the caller.
    EXPECT_FALSE(desk.host.CmdResetCounters(9, &desk.err));
    EXPECT_EQ(desk.err.Code(), ZOERR_DEVICE_REPORTED);
    EXPECT_EQ(desk.Sent(), "Q2\r Q1\r Q0\r ^A1,2,3\r ^A0,0,0\r Q9\r");
}

TEST(Restart, DisconnectsUnlessItIsRefused) {
    Desk desk;
    // An error status refuses the restart, so the connection stays. After an accepted one the host
    // is disconnected, and the next command fails without being sent.
    desk.Reply("^Y", {}, 1);
    EXPECT_FALSE(desk.host.CmdDevRestart(&desk.err));
    EXPECT_EQ(desk.err.Code(), ZOERR_DEVICE_REPORTED);
    EXPECT_EQ(desk.err.Command(), L"^Y");
    EXPECT_TRUE(desk.host.IsReady());

    EXPECT_TRUE(desk.host.CmdDevRestart(&desk.err));
    EXPECT_EQ(desk.err.Code(), ZOERR_NONE);
    EXPECT_EQ(desk.err.Command(), L"^Y");
    EXPECT_FALSE(desk.host.CmdSetUnits(TRUE, &desk.err));
    EXPECT_EQ(desk.err.Code(), ZOERR_NO_CONNECTION);
    EXPECT_EQ(desk.Sent(), "^Y\r ^Y\r");
}

TEST(Restart, InTheBackgroundNeedsAWindow) {
    Desk desk;
    EXPECT_FALSE(desk.host.CmdDevRestartAsync(nullptr, &desk.err));
    EXPECT_EQ(desk.err.Code(), ZOERR_NO_WINDOW);
    EXPECT_EQ(desk.Sent(), "");
}

TEST(PassThrough, CopiesWhatFitsAndReportsAllThatCame) {
    Desk desk;
    desk.tracker.Answer("?", Text("0123456789"), VirtualTracker::kAlways);
    // The size goes in as the room in the buffer and comes out as the length of the whole reply.
    // With room for 4, 0123 is copied and the dots behind it stay, yet the size becomes 10.
    for (const auto& [room, copied] :
         {std::pair(0ul, "............"), std::pair(4ul, "0123........"), std::pair(12ul, "0123456789..")}) {
        std::string reply(12, '.');
        unsigned long size = room;
        EXPECT_TRUE(desk.host.CmdGeneric("?%s\r", size, reply.data(), &desk.err));
        EXPECT_EQ(reply, copied);
        EXPECT_EQ(size, 10u);
        EXPECT_EQ(desk.err.Command(), L"");
        EXPECT_EQ(desk.Sent(), "?%s\r");
    }
}

TEST(PassThrough, SendsUpTo200BytesOfAnyValue) {
    Desk desk;
    // 1 + 198 + 2 bytes make 201, one over the limit. The first 200 still end with a carriage
    // return, and the zeros among them must not cut the command short.
    const Bytes bytes = Text("?") + Zeros(198) + Text("\r\r");
    unsigned long size = 1;
    EXPECT_FALSE(desk.host.CmdGeneric(bytes.data(), 201, size, nullptr, &desk.err));
    EXPECT_EQ(desk.err.Code(), ZOERR_INVALID_ARGUMENT);
    EXPECT_TRUE(desk.host.CmdGeneric(bytes.data(), 200, size, nullptr, &desk.err));
    EXPECT_EQ(desk.SentBytes(), Bytes(bytes.begin(), bytes.begin() + 200));
}

TEST(Simulation, KeepsTheLabelAndClearsTheErrors) {
    CZoCmdIF host;
    host.Sim(TRUE);
    ASSERT_TRUE(host.Connect(ZOCNX_USB));
    EXPECT_TRUE(host.CmdSetConfigLabel("Lab"));
    EXPECT_TRUE(host.CmdPullConfig());
    EXPECT_STREQ(host.DevConfig().ConfigID(), "Lab");

    host.BITErr()[0] = 1;
    EXPECT_TRUE(host.CmdClearBITErr());
    EXPECT_TRUE(host.BITErr().IsClear());

    // A simulated read succeeds without giving a count, so the caller's variable keeps its 77.
    unsigned int count = 77;
    EXPECT_TRUE(host.CmdReadMapCount(count));
    EXPECT_EQ(count, 77u);

    EXPECT_TRUE(host.CmdSetAttFilter({0, 0, 0, 0}) && host.CmdDisableAttFilter());
    EXPECT_TRUE(host.DevConfig().FilterInfoAtt().Disabled());
    EXPECT_TRUE(host.CmdSetStaBoresight({1, 2, 3}, 1, FALSE) && host.CmdSetStaUNBoresight(1));
    EXPECT_EQ(host.DevConfig().Boresight(1), CZoOri());
    EXPECT_TRUE(host.CmdDevRestart());
}

}  // namespace
}  // namespace zo::test
