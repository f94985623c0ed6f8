// The station commands that do more than set one value.
#include <vector>

#include <gtest/gtest.h>

#include "tests/cmdif/desk.h"
#include "tests/support/tracker_encoding.h"

namespace zo::test {
namespace {

TEST(Stations, AreAllSetByAnAsteriskAndSpokenForByTheFirst) {
    Desk desk(Model::kCorvane, 3);
    EXPECT_TRUE(desk.host.CmdSetStaStylusMode(ZOSTYLUS_POINT, -1));
    EXPECT_TRUE(desk.host.CmdSetStaTipOffset({1, 2, 3}, -1));
    EXPECT_EQ(desk.Sent(), "L*,1\r L1\r N*,+01.00000000,+02.00000000,+03.00000000\r N1\r");
    EXPECT_EQ(desk.Config().StylusMode(3), ZOSTYLUS_POINT);
    EXPECT_EQ(desk.host.TwirlInfoArray()[1].TipOffset(), CZoPoint(1, 2, 3));
}

TEST(Stations, ThatDoNotExistAreLeftToTheTrackerAndTheHostsRecords) {
    Desk desk;
    CZoHemisphere hemisphere;
    EXPECT_FALSE(desk.host.CmdReadStaHemisphere(hemisphere, 12, &desk.err));
    EXPECT_EQ(desk.err.Code(), ZOERR_DEVICE_REPORTED);

    desk.Reply("H0", Floats({0, 1, 0}));
    EXPECT_TRUE(desk.host.CmdReadStaHemisphere(hemisphere, 0));
    EXPECT_EQ(desk.Config().Hemisphere(1), CZoHemisphere(1, 0, 0));

    desk.Reply("H3", Floats({0, 1, 0}));
    EXPECT_ANY_THROW(desk.host.CmdReadStaHemisphere(hemisphere, 3));
    EXPECT_TRUE(desk.host.CmdReadStaHemisphere(hemisphere, 2));
    EXPECT_EQ(desk.Sent(), "H12\r H0\r H3\r H2\r");
}

TEST(StationMap, ChangesOnlyUnderTheMaskAndIsComparedInSixteenBits) {
    Desk desk(Model::kCorvane, 8);
    EXPECT_TRUE(desk.host.CmdSetStationMap(0x01, 0x15));
    EXPECT_EQ(desk.Sent(), "^U0,eb\r ^U0\r");
    EXPECT_EQ(desk.Config().StationMap(), 0xEBu);

    desk.Reply("^U0\r", U32(0xFFFF00EA));
    EXPECT_TRUE(desk.host.CmdSetStationMap(0, 1));

    desk.Ignore("^U0,");
    EXPECT_FALSE(desk.host.CmdSetStationMap(0, 2, &desk.err));
    EXPECT_EQ(desk.err.Code(), ZOERR_COMMAND_FAILED);
    EXPECT_EQ(desk.Config().StationMap(), 0xEAu);
}

TEST(StationMap, IsMergedInSimulationToo) {
    CZoCmdIF host;
    host.Sim(TRUE);
    ASSERT_TRUE(host.Connect(ZOCNX_SERIAL));
    host.DevConfig().SetStationMap(0x3);
    EXPECT_TRUE(host.CmdSetStationMap(0xC, 0x6));
    EXPECT_EQ(host.DevConfig().StationMap(), 0x5u);
    EXPECT_TRUE(host.CmdSetStationMap(0, 0xFFFF));
    EXPECT_EQ(host.DevConfig().StationMap(), 0u);
}

TEST(Stations, ReportWhetherTheyAreEnabledAndDetected) {
    Desk desk(Model::kCorvane, 4);
    desk.tracker.With([](TrackerState& state) {
        state.detected = 0b1010;
        state.settings.stationMap = 0b1100;
    });
    for (int station = 1; station <= 4; ++station) {
        eZoSensorStatus status{-1};
        EXPECT_TRUE(desk.host.CmdReadStaStatus(status, station));
        EXPECT_EQ(status, station - 1);
        EXPECT_EQ(desk.Sent(), "^U0\r S19\r");
    }
    EXPECT_EQ(desk.host.DevStatus().Request(), 19);
}

TEST(Stations, TrackTheHemisphereByOneOfItsValues) {
    Desk desk;
    EXPECT_TRUE(desk.host.CmdSetStaHTracking(FALSE, 2));
    EXPECT_FALSE(desk.Config().HTracking(2));
    EXPECT_TRUE(desk.host.CmdSetStaHTracking(TRUE, 2));
    EXPECT_TRUE(desk.Config().HTracking(2));
    EXPECT_EQ(desk.Sent(), "H2,+00.00000,+00.00000,+01.00000\r H2\r H2,+01.00000,+00.00000,+00.00000\r H2\r");
}

TEST(Stations, GiveTheAlignmentThatAResetLeaves) {
    Desk desk;
    CZoAlignFrame frame({5, 5, 5}, {6, 5, 5}, {5, 6, 5});
    ASSERT_TRUE(desk.host.CmdSetStaAlignment(frame, -1));
    desk.Sent();

    EXPECT_TRUE(desk.host.CmdResetStaAlignment(frame, 2, &desk.err));
    EXPECT_EQ(frame, CZoAlignFrame({0, 0, 0}, {1, 0, 0}, {0, 1, 0}));
    EXPECT_EQ(desk.Config().Alignment(2), frame);
    EXPECT_EQ(desk.err.Command(), L"^R");
    EXPECT_TRUE(desk.host.CmdResetStaAlignment(frame, -1));
    EXPECT_EQ(desk.Sent(), "^R2\r A2\r ^R1\r A1\r");
}

TEST(Stations, AreUnboresightedOnlyWhenTheAnglesAreZero) {
    Desk desk;
    ASSERT_TRUE(desk.host.CmdSetStaBoresight({1, 2, 3}, 2, FALSE));
    EXPECT_EQ(desk.Sent(), "B2,+01.00000,+02.00000,+03.00000,0\r B2\r");

    desk.Ignore("^B");
    EXPECT_FALSE(desk.host.CmdSetStaUNBoresight(2, &desk.err));
    EXPECT_EQ(desk.err.Code(), ZOERR_COMMAND_FAILED);
    EXPECT_TRUE(desk.host.CmdSetStaUNBoresight(2, &desk.err));
    EXPECT_EQ(desk.Sent(), "^B2\r B2\r ^B2\r B2\r");
    EXPECT_EQ(desk.err.Command(), L"^B");
    EXPECT_EQ(desk.Config().Boresight(2), CZoOri());
}

TEST(UthMode, StandsInForTheOutputListUntilItIsCleared) {
    Desk desk;
    ASSERT_TRUE(desk.host.CmdSetStaOutputDataList(ListOf({7}), 2));
    desk.Sent();

    EXPECT_TRUE(desk.host.CmdSetStaUTHMode({ZOUTH_NORMALIZED, 5, TRUE, FALSE}, 2));
    EXPECT_EQ(desk.Config().OutputList(2), ListOf({2, 4, 102}));
    EXPECT_EQ(desk.Config().UTHParams().Frames(), 5);
    EXPECT_EQ(desk.Config().UTHStation(), 2);
    EXPECT_TRUE(desk.Config().UTHActive());

    EXPECT_TRUE(desk.host.CmdClearUTHMode());
    EXPECT_EQ(desk.Sent(), "@UTH2,2,5,1,0\r @UTH0\r O2\r");
    EXPECT_EQ(desk.Config().OutputList(2), ListOf({7}));
    EXPECT_EQ(desk.Config().UTHStation(), 0);
    EXPECT_FALSE(desk.Config().UTHActive());
}

TEST(UthMode, LeavesTheDefaultListIfTheOldOneCannotBeRead) {
    Desk desk;
    ASSERT_TRUE(desk.host.CmdSetStaUTHMode({}, 1));
    desk.tracker.StaySilent("O1");
    EXPECT_FALSE(desk.host.CmdClearUTHMode(&desk.err));
    EXPECT_EQ(desk.err.Code(), ZOERR_READ_TIMEOUT);
    EXPECT_EQ(desk.Config().OutputList(1), ListOf({2, 4, 1}));
}

TEST(UthMode, EndsEvenIfItsStationIsGone) {
    for (const Model model : {Model::kCorvane, Model::kKelmardon}) {
        Desk desk(model, 2);
        ASSERT_TRUE(desk.host.CmdSetStaUTHMode({}, 2));
        desk.Config().SetMaxSensors(1);
        EXPECT_TRUE(desk.host.CmdClearUTHMode());
        EXPECT_FALSE(desk.Config().UTHActive());
    }
}

TEST(UthMode, OfTheSourceIsNotActive) {
    Desk desk;
    EXPECT_TRUE(desk.host.CmdSetStaUTHMode({ZOUTH_RAW, 1, FALSE, TRUE}, 0));
    EXPECT_FALSE(desk.Config().UTHActive());
    EXPECT_EQ(desk.Config().UTHParams().DataType(), ZOUTH_RAW);
    EXPECT_TRUE(desk.host.CmdClearUTHMode());
    EXPECT_EQ(desk.Sent(), "@UTH0,1,1,0,1\r @UTH0\r");
}

TEST(UthMode, OfTheSourceThatIsActiveReadsTheSourcesListBack) {
    Desk desk;
    for (const bool answered : {true, false}) {
        desk.Config().UTHActive() = TRUE;
        if (answered) desk.Reply("O0", Encode(std::vector<int>{7}));  // Unasked, it refuses station 0.
        EXPECT_EQ(desk.host.CmdClearUTHMode() != 0, answered);
        EXPECT_EQ(desk.Sent(), "@UTH0\r O0\r");
        EXPECT_FALSE(desk.Config().UTHActive());
        EXPECT_EQ(desk.Config().OutputList(1), ListOf({2, 4, 1}));
    }
}

TEST(Characterization, IsPulledFromEveryStationEvenAfterAFailure) {
    Desk desk;
    desk.tracker.With([](TrackerState& state) {
        state.proms[0].aperture = {1, 2, 3, 4, 5, 6};
        state.proms[2].tipOffset = {7, 8, 9};
    });
    desk.Reply("J1", {}, 2);
    EXPECT_FALSE(desk.host.CmdPullTwirlInfo(&desk.err));
    EXPECT_EQ(desk.err.Code(), ZOERR_NONE);
    EXPECT_EQ(desk.Sent(), "^V0\r J0\r K0\r M0\r ^V1\r J1\r ^V2\r J2\r K2\r N2\r");

    CZoTwirlInfoArray& records = desk.host.TwirlInfoArray();
    EXPECT_EQ(records[0].DevType(), ZODEV_SOURCE);
    EXPECT_EQ(records[0].FSData(), CZoFSData(1, 2, 3, 4, 5, 6));
    EXPECT_STREQ(records[1].DevSerNo(), "SENSOR-1");
    EXPECT_EQ(records[2].TipOffset(), CZoPoint(7, 8, 9));

    desk.Reply("^V1", Text("half a serial"));
    EXPECT_FALSE(desk.host.CmdReadStaWhoAmI(1));
    EXPECT_STREQ(records[1].DevSerNo(), "SENSOR-1");
}

TEST(Characterization, OfAReceptorIsItsIdentityAndMainMatrix) {
    Desk desk(Model::kVirel);
    CZoTwirlInfo& record = desk.host.TwirlInfoArray()[1];
    record.SetTipOffset({1, 2, 3});
    record.SetFSData({1, 2, 3, 4, 5, 6});
    record.NonConcety().Identity();

    EXPECT_TRUE(desk.host.CmdReadStaTwirlInfo(1));
    EXPECT_EQ(desk.Sent(), "^V1\r J1\r");
    EXPECT_EQ(record.TipOffset(), CZoPoint());
    EXPECT_EQ(record.FSData(), CZoFSData());
    EXPECT_EQ(record.NonConcety(), CZoMat3x3());
}

TEST(Characterization, OfAStationWithoutARecordIsRefusedUnsent) {
    for (const Model model : {Model::kCorvane, Model::kKelmardon}) {
        Desk desk(model);
        const auto refused = [&](int result) { return !result && desk.err == ZOERR_INVALID_ARGUMENT; };
        CZoMat3x3 matrix;
        unsigned int length = 0;
        for (const int station : {-2, 17, 256}) {
            EXPECT_TRUE(refused(desk.host.CmdReadStaCharz(matrix, station, &desk.err)));
            EXPECT_TRUE(refused(desk.host.CmdSetStaCharz(matrix, station, &desk.err)));
            EXPECT_TRUE(refused(desk.host.CmdReadStaCableLen(length, station, &desk.err)));
        }
        for (const int station : {-1, 17}) {
            EXPECT_TRUE(refused(desk.host.CmdReadStaWhoAmI(station, &desk.err)));
            EXPECT_TRUE(refused(desk.host.CmdReadStaTwirlInfo(station, &desk.err)));
        }
        EXPECT_EQ(desk.Sent(), "");
    }
}

}  // namespace
}  // namespace zo::test
