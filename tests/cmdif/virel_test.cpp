// The commands for the receptors and markers of a VIREL.
#include <string>

#include <gtest/gtest.h>

#include "tests/cmdif/desk.h"

namespace zo::test {
namespace {

/// How long the tracker takes to take in a marker, and to let one go.
constexpr double kInstallMs = 3000;
constexpr double kUninstallMs = 1000;

/// Three receptors, of which the first is aligned, and markers 1 to 3 launched.
struct Virel : testing::Test, Desk {
    Virel() : Desk(Model::kVirel, 3) {}

    CZoVRActvMrkCfg& Marker(int number) { return Config().VRActvMrkArray()[number - 1]; }
    CZoVRRcpCfg& Receptor(int number) { return host.VRRcpCfgArray()[number - 1]; }
    bool Fails(int result, eZoErrCode code) const { return !result && err == code; }

    void Install(int frequency, const char* serial) {
        tracker.With([&](TrackerState& state) { state.installed.push_back({frequency, serial}); });
        CZoVRInMrkArray installed;
        ASSERT_TRUE(host.CmdVRReadInstMarkers(installed) && host.CmdVRReadActvMarkers());
        Sent();
    }
};

TEST(VirelAlignments, AreReadAtOnceOrOneByOneAsTheLinkAllows) {
    for (const auto& [type, sent] :
         {std::pair(ZOCNX_USB, "^B\r ^A*\r"), std::pair(ZOCNX_SERIAL, "^B\r ^A1\r ^A3\r")}) {
        Desk desk(Model::kVirel, 3, type);
        desk.tracker.AlignReceptor(1, {4, 5, 6, 0, 0, 0});
        desk.tracker.AlignReceptor(3, {});
        EXPECT_TRUE(desk.host.CmdVRReadAllRcpAlign());
        EXPECT_EQ(desk.Sent(), sent);
        EXPECT_EQ(desk.host.VRRcpCfgArray()[0].AlignPNQT().Pos(), CZoPoint(4, 5, 6));
        EXPECT_EQ(desk.host.VRRcpCfgArray().Map().AlignedMask(), 0b101);
        EXPECT_EQ(desk.host.VRRcpCfgArray().Anchor(), 2);

        desk.Reply("^B", U16(0) + U16(7));
        EXPECT_TRUE(desk.host.CmdVRReadAllRcpAlign());
        EXPECT_EQ(desk.Sent(), "^B\r");
    }
}

TEST_F(Virel, TakesNoAlignmentFromAMessageOrAnUnknownReceptor) {
    const std::string message = "twenty-four letters long";
    Reply("^A*", Text(message), kTextMessage, 1);
    EXPECT_TRUE(Fails(host.CmdVRReadAllRcpAlign(&err), ZOERR_PARSE_RESPONSE));
    EXPECT_EQ(err.TextInfo(), message);
    EXPECT_EQ(Receptor(1).AlignPNQT(), CZoPnQt());

    Reply("^A*", Zeros(24), ' ', 4);
    EXPECT_TRUE(Fails(host.CmdVRReadAllRcpAlign(&err), ZOERR_PARSE_RESPONSE));
}

TEST_F(Virel, SetsAnAlignmentByAnglesOrByAQuaternion) {
    EXPECT_TRUE(host.CmdVRSetRcpAlign(CZoPNO(1, 2, 3, 180, 0, 0), 1));
    EXPECT_EQ(Sent(), "^A1,+01.00000,+02.00000,+03.00000,+180.00000,+00.00000,+00.00000\r ^A1\r ^B\r");
    EXPECT_EQ(Receptor(1).AlignPNQT(), CZoPnQt(1, 2, 3, 0, 0, 0, 1));

    EXPECT_TRUE(host.CmdVRSetRcpAlign(CZoPnQt(), 2));
    EXPECT_EQ(Sent(),
              "^A2,+000.0000,+000.0000,+000.0000,+001.0000,+000.0000,+000.0000,+000.0000\r ^A2\r ^B\r");
    EXPECT_EQ(host.VRRcpCfgArray().Anchor(), 1);

    Ignore("^A1,");
    EXPECT_TRUE(Fails(host.CmdVRSetRcpAlign(CZoPNO(9), 1, &err), ZOERR_COMMAND_FAILED));
    CZoPnQt held;
    EXPECT_TRUE(host.CmdVRReadRcpAlign(held, 1));
    EXPECT_EQ(held, CZoPnQt(1, 2, 3, 0, 0, 0, 1));
}

TEST_F(Virel, ForcesStoresAndErasesAlignments) {
    EXPECT_TRUE(host.CmdVRForceRcpAlign(3));
    EXPECT_EQ(host.VRRcpCfgArray().Map().AlignedMask(), 0b101);
    EXPECT_TRUE(host.CmdVRStoreRcpCfg());
    Reply("^S", {}, 1);
    EXPECT_FALSE(host.CmdVREraseRcpCfg());
    EXPECT_TRUE(host.VRRcpCfgArray().Stored());
    EXPECT_TRUE(host.CmdVREraseRcpCfg());
    EXPECT_FALSE(host.VRRcpCfgArray().Stored());
    EXPECT_EQ(Sent(), "^F3\r ^A3\r ^B\r ^S1\r ^S0\r ^S0\r");
}

TEST_F(Virel, SetsAllAndReadsBackTheFirst) {
    EXPECT_TRUE(host.CmdVRSetRcpCloseRng(1, -1));
    EXPECT_TRUE(host.CmdVRSetMrkIncr(1, 2, -1));
    EXPECT_TRUE(host.CmdVRSetMrkBoresight({1, 2, 3}, -1));
    EXPECT_EQ(Sent(),
              "@R*,1\r @R1\r ^N*,+01.00000,+02.00000\r ^N1\r B*,1,+01.00000,+02.00000,+03.00000\r B1\r");
    EXPECT_EQ(Receptor(3).CloseRangeMode(), 1);
    EXPECT_EQ(Marker(12).AttIncrement(), 2);
    EXPECT_TRUE(Config().BoreSighted(12));
}

TEST_F(Virel, SetsACloseRangeUncomparedInSimulation) {
    host.Sim(TRUE);
    Ignore("@R2,");
    EXPECT_TRUE(host.CmdVRSetRcpCloseRng(1, 2, &err));
    EXPECT_EQ(err.Code(), ZOERR_NONE);
    EXPECT_EQ(Receptor(2).CloseRangeMode(), 1);
    EXPECT_EQ(Sent(), "@R2,1\r @R2\r");
}

TEST_F(Virel, ReadsEachCloseRangeUpToTheFirstFailure) {
    EXPECT_TRUE(host.CmdVRReadAllRcpCloseRng());
    tracker.StaySilent("@R2");
    EXPECT_TRUE(Fails(host.CmdVRReadAllRcpCloseRng(&err), ZOERR_READ_TIMEOUT));
    EXPECT_EQ(Sent(), "@R1\r @R2\r @R3\r @R1\r @R2\r");
}

TEST_F(Virel, RefusesNumbersWithoutARecordUnsent) {
    const auto refused = [&](int result) { return Fails(result, ZOERR_INVALID_ARGUMENT); };
    CZoPNO pose;
    CZoMat3x3 matrix;
    CZoVRInMrkInfo info(1, "X");
    int value = 0;
    float increment = 0;
    for (const int receptor : {-2, 0, 4}) {
        EXPECT_TRUE(refused(host.CmdVRReadRcpAlign(pose, receptor, &err)));
        EXPECT_TRUE(refused(host.CmdVRSetRcpAlign(pose, receptor, &err)));
        EXPECT_TRUE(refused(host.CmdVRForceRcpAlign(receptor, &err)));
        EXPECT_TRUE(refused(host.CmdVRReadRcpCloseRng(value, receptor, &err)));
        EXPECT_TRUE(refused(host.CmdVRSetRcpCloseRng(value, receptor, &err)));
    }
    for (const int marker : {-2, 0, 13}) {
        EXPECT_TRUE(refused(host.CmdVRMrkLaunch(marker, &err)));
        EXPECT_TRUE(refused(host.CmdVRMrkUnlaunch(marker, &err)));
        EXPECT_TRUE(refused(host.CmdVRMrkUninstall(marker, &err)));
        EXPECT_TRUE(refused(host.CmdVRReadMrkSN(info, marker, &err)));
        EXPECT_TRUE(refused(host.CmdVRSetMrkSN(info, marker, &err)));
        EXPECT_TRUE(refused(host.CmdVRReadMrkCharz(matrix, marker, &err)));
        EXPECT_TRUE(refused(host.CmdVRSetMrkCharz(matrix, marker, &err)));
        EXPECT_TRUE(refused(host.CmdVRReadMrkIncr(increment, increment, marker, &err)));
        EXPECT_TRUE(refused(host.CmdVRSetMrkIncr(increment, increment, marker, &err)));
        EXPECT_TRUE(refused(host.CmdVRReadMrkBoresightState(value, marker, &err)));
        EXPECT_TRUE(refused(host.CmdVRSetMrkUNBoresight(marker, &err)));
    }
    EXPECT_EQ(Sent(), "");
}

TEST_F(Virel, UnlaunchedMarkersBecomeInactive) {
    EXPECT_TRUE(host.CmdVRMrkUnlaunch(2));
    EXPECT_EQ(Sent(), "^L2\r ^U0\r ^U0\r N1\r N3\r");
    EXPECT_FALSE(Marker(2).Active());
    EXPECT_EQ(Marker(2).FreqIndex(), -1);
    EXPECT_FALSE(host.VRInMrkArray()[1][0].Active());
    EXPECT_TRUE(Marker(3).Active());
    EXPECT_TRUE(host.VRInMrkArray()[2][0].Active());

    Ignore("^L");
    EXPECT_TRUE(Fails(host.CmdVRMrkUnlaunch(-1, &err), ZOERR_COMMAND_FAILED));
    EXPECT_TRUE(host.CmdVRMrkUnlaunch(-1));
    EXPECT_EQ(Sent(), "^L*\r ^U0\r ^L*\r ^U0\r ^U0\r");
    EXPECT_FALSE(Marker(1).Active());
}

TEST_F(Virel, LaunchesMarkersAndGoesOnIfNoneIsInstalled) {
    ASSERT_TRUE(host.CmdVRSetActiveMrkMap(0, 0xFFF));
    EXPECT_EQ(Sent(), "^U0,0\r ^U0\r");

    EXPECT_TRUE(host.CmdVRMrkLaunch(9));
    EXPECT_TRUE(host.CmdVRMrkLaunch2(2, -1, 0));
    EXPECT_TRUE(host.CmdVRMrkLaunch2(3, -1, 1));
    EXPECT_EQ(Sent(), "L9\r ^U0\r L2\r ^U0\r N2\r L3,-1,1\r ^U0\r N2\r N3\r");
    EXPECT_STREQ(Config().VRActvMrkArray().SNum(2), "MARKER-3");

    Reply("L1", {}, 30);
    EXPECT_TRUE(Fails(host.CmdVRMrkLaunch(1, &err), ZOERR_DEVICE_REPORTED));
    EXPECT_EQ(Sent(), "L1\r");
}

TEST_F(Virel, ChoosesAmongTheMarkersOfAFrequencyBySerial) {
    Install(2, "SPARE");
    Ignore("N2,");
    EXPECT_TRUE(Fails(host.CmdVRSetMrkSN({2, "SPARE"}, 2, &err), ZOERR_COMMAND_FAILED));
    EXPECT_EQ(Marker(2).FreqIndex(), 0);

    EXPECT_TRUE(host.CmdVRSetMrkSN({2, "SPARE"}, 2));
    EXPECT_EQ(Marker(2).FreqIndex(), 1);
    EXPECT_FALSE(host.VRInMrkArray()[1][0].Active());
    EXPECT_TRUE(host.VRInMrkArray()[1][1].Active());

    EXPECT_TRUE(Fails(host.CmdVRSetMrkSN({2, "SPARE\r\x19"}, 2, &err), ZOERR_INVALID_ARGUMENT));
    EXPECT_EQ(Sent(), "N2,SPARE\r N2\r N2,SPARE\r N2\r");
}

TEST_F(Virel, ReadsSerialsAndNamesAMarkerWithoutOneByItsNumber) {
    CZoVRInMrkInfo info;
    EXPECT_TRUE(host.CmdVRReadMrkSN(info, 7));
    EXPECT_STREQ(info.SNum(), "7");
    EXPECT_FALSE(Marker(7).Active());

    for (const int makeActive : {FALSE, TRUE}) {
        Reply("N7", Field("STRANGER", 16));
        EXPECT_TRUE(host.CmdVRReadMrkSN(info, 7, nullptr, makeActive));
        EXPECT_STREQ(info.SNum(), "STRANGER");
        EXPECT_EQ(Marker(7).Active(), makeActive);
    }
}

TEST_F(Virel, InstallsAnEscapedBlock) {
    Bytes block = Words({13, 4}) + Field("NEW-1\r", 16) + Zeros(36);
    const Bytes original = block;
    EXPECT_TRUE(host.CmdVRInstallMarker(block.data(), block.size()));
    EXPECT_GE(tracker.GapMs(0, 1), kInstallMs - kClockSlackMs);
    EXPECT_EQ(block, Words({0xAA, 4}) + Field("NEW-1\xAB", 16) + Zeros(36));
    EXPECT_EQ(SentBytes(), Text("I") + U8(0) + block + Text("\rM\r\0250\rN1\rN2\rN3\r"));
    EXPECT_EQ(tracker.Snapshot().lastInstallBlock, original);
    EXPECT_EQ(host.VRInMrkArray()[3].Size(), 1);
}

TEST_F(Virel, RefusesABlockThatTheEscapeWouldCorrupt) {
    for (const int position : {170, 171, 256, 299}) {
        Bytes block(300);
        block[5] = block[position] = '\r';
        const Bytes original = block;
        EXPECT_TRUE(Fails(host.CmdVRInstallMarker(block.data(), block.size(), &err), ZOERR_BUILD_COMMAND));
        EXPECT_EQ(block, original);
    }
    EXPECT_TRUE(Fails(host.CmdVRInstallMarker(nullptr, 0, &err), ZOERR_BUILD_COMMAND));
    EXPECT_EQ(Sent(), "");
}

TEST_F(Virel, UninstallsOnlyIfOneMarkerIsGone) {
    Ignore("^I");
    EXPECT_TRUE(Fails(host.CmdVRMrkUninstall(2, &err), ZOERR_COMMAND_FAILED));
    EXPECT_TRUE(host.CmdVRMrkUninstall(2));
    EXPECT_GE(tracker.GapMs(0, 1), kUninstallMs - kClockSlackMs);
    EXPECT_GE(tracker.GapMs(2, 3), kUninstallMs - kClockSlackMs);
    EXPECT_EQ(Sent(), "^I" ZO_ACCESS_NUMBER_B ",2\r M\r ^I" ZO_ACCESS_NUMBER_B ",2\r M\r ^U0\r N1\r N3\r");
    EXPECT_EQ(host.VRInMrkArray().Count(), 2);
    EXPECT_FALSE(Marker(2).Active());
}

TEST_F(Virel, ComparesIncrementsExactly) {
    EXPECT_TRUE(Fails(host.CmdVRSetMrkIncr(0.123456f, 0, 1, &err), ZOERR_COMMAND_FAILED));
    EXPECT_EQ(Sent(), "^N1,+00.12346,+00.00000\r ^N1\r");
}

TEST_F(Virel, BoresightsMarkersThroughTheStationCommands) {
    EXPECT_TRUE(host.CmdSetStaBoresight({1, 2, 3}, 2, FALSE));
    Ignore("B2,0");
    EXPECT_TRUE(Fails(host.CmdSetStaUNBoresight(2, &err), ZOERR_COMMAND_FAILED));
    EXPECT_TRUE(Config().BoreSighted(2));
    EXPECT_TRUE(host.CmdSetStaUNBoresight(2));
    EXPECT_FALSE(Config().BoreSighted(2));
    EXPECT_EQ(Sent(), "B2,1,+01.00000,+02.00000,+03.00000\r B2\r B2,0\r B2\r B2,0\r B2\r");

    Reply("B2\r", F32(0.5f));
    EXPECT_TRUE(Fails(host.CmdVRSetMrkBoresight({}, 2, &err), ZOERR_COMMAND_FAILED));
}

TEST_F(Virel, TakesItsReferenceFrameFromAMarkerOrResetsIt) {
    tracker.With([](TrackerState& state) {
        state.poseOf = [](auto, int) { return Pose{{1, 2, 3}, {4, 5, 6}}; };
    });
    EXPECT_TRUE(host.CmdVRSetRefFrameRTMrk());
    EXPECT_EQ(host.VRRefFrame(), CZoPNO(1, 2, 3, 4, 5, 6));
    EXPECT_TRUE(host.CmdVRSetRefFrameRMrk());
    Ignore("G3");
    EXPECT_TRUE(Fails(host.CmdVRResetRefFrame(&err), ZOERR_COMMAND_FAILED));
    EXPECT_EQ(host.VRRefFrame(), CZoPNO(0, 0, 0, 4, 5, 6));
    EXPECT_TRUE(host.CmdVRResetRefFrame());
    EXPECT_EQ(host.VRRefFrame(), CZoPNO());
    EXPECT_EQ(Sent(), "G0\r G\r G1\r G\r G3\r G\r G3\r G\r");
}

TEST_F(Virel, StepsThePhaseEvenDuringContinuousOutput) {
    EXPECT_TRUE(host.CmdVRMrkPhaseStep(1));
    Reply("^P", {}, 3);
    EXPECT_TRUE(Fails(host.CmdVRMrkPhaseStep(2, &err), ZOERR_DEVICE_REPORTED));

    host.m_bCont = TRUE;
    EXPECT_TRUE(host.CmdVRMrkPhaseStep(3, &err));
    host.m_bCont = FALSE;
    EXPECT_EQ(err.Code(), ZOERR_CONT_MODE);
    EXPECT_EQ(Sent(), "^P1\r ^P2\r ^P3\r");
}

TEST_F(Virel, ServesFewerMarkersAtSpeedAndRestartsForIt) {
    eZoVROptMode mode{};
    Reply("^R\r", U32(1));
    EXPECT_TRUE(host.CmdVRReadOptMode(mode));
    EXPECT_EQ(mode, ZOVROPT_SPEED);
    EXPECT_EQ(host.VRMaxMarkerCount(), 8);

    Reply("^R0", {}, 3);
    EXPECT_TRUE(Fails(host.CmdVRSetOptMode(ZOVROPT_MARKERS, &err), ZOERR_DEVICE_REPORTED));
    EXPECT_EQ(err.Command(), L"^R");
    EXPECT_EQ(host.VROptMode(), ZOVROPT_SPEED);

    EXPECT_TRUE(host.CmdVRSetOptMode(ZOVROPT_MARKERS, &err));
    EXPECT_EQ(err.Command(), L"^R");
    EXPECT_EQ(host.VRMaxMarkerCount(), 12);
    EXPECT_FALSE(host.IsReady());
    EXPECT_EQ(Sent(), "^R\r ^R0\r ^R0\r");
}

TEST_F(Virel, FindsTheInstalledMarkersAgainAfterTheConfigurationIsCleared) {
    host.ClearConfig();
    CZoVRInMrkInfo info;
    ASSERT_TRUE(host.CmdVRReadMrkSN(info, 2, &err, TRUE)) << err.Parse();
    EXPECT_EQ(Sent(), "N2\r");
    EXPECT_STREQ(Config().VRActvMrkArray().SNum(1), "MARKER-2");
}

}  // namespace
}  // namespace zo::test
