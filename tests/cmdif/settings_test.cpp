// Every value that a text command sets and reads back, put through all that can happen to it.
#include <functional>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tests/cmdif/desk.h"

namespace zo::test {
namespace {

using Host = CZoCmdIF;

/// The station, marker or receptor of every row.
constexpr int kNumber = 2;

struct Wire {
    std::string set;
    std::string read;
    Bytes value;  ///< As the reply carries it.
};

struct Setting {
    Model model;
    Wire wire;
    std::function<int(Host&, CZoError*)> set;
    std::function<int(Host&, CZoError*, bool& gaveValue)> read;
    std::function<bool(Host&)> isStored;

    std::wstring Letters() const {
        return {wire.read.begin(), wire.read.begin() + wire.read.find_first_of("0123456789\r")};
    }
};

int Call(auto command, Host& host, auto& value, CZoError* err) {
    if constexpr (std::is_invocable_v<decltype(command), Host&, decltype(value), CZoError*>) {
        return std::invoke(command, host, value, err);
    } else {
        return std::invoke(command, host, value, kNumber, err);
    }
}

/// `value` is neither the host's default nor the tracker's, and `stored(host)` is where the host keeps it.
template <class T>
Setting Row(T value, auto set, auto read, auto stored, Wire wire, Model model = Model::kCorvane) {
    return {model, std::move(wire), [=](Host& host, CZoError* err) { return Call(set, host, value, err); },
            [=](Host& host, CZoError* err, bool& gaveValue) {
                T given{};
                const int succeeded = Call(read, host, given, err);
                gaveValue = given == value;
                return succeeded;
            },
            [=](Host& host) { return T(stored(host)) == value; }};
}

#define AT(record) [](Host& host) { return host.record; }

const CZoOri kAngles(10, -20.5f, 130);
const std::string kAnglesText = "+10.00000,-20.50000,+130.00000";
const Bytes kAnglesBytes = Floats({10, -20.5f, 130});

const CZoMat3x3 kMatrix(1.5f, 2, 3, 4, 5, 6, 7, 8, -9);
const std::string kMatrixText =
    "+01.50000,+02.00000,+03.00000,+04.00000,+05.00000,+06.00000,+07.00000,+08.00000,-09.00000";
const Bytes kMatrixBytes = Floats({1.5f, 2, 3, 4, 5, 6, 7, 8, -9});

const std::string kSixText = "+01.00000,+02.00000,+03.00000,+04.00000,+05.00000,-06.50000";
const Bytes kSixBytes = Floats({1, 2, 3, 4, 5, -6.5f});

std::vector<Setting> WholeTrackerSettings() {
    const CZoFilterInfo filter(0.25f, 0.5f, 0.75f, 0.125f);
    const Bytes filterBytes = Floats({0.25f, 0.5f, 0.75f, 0.125f});
    return {
        Row(ZORATE_HALF, &Host::CmdSetFrameRate, &Host::CmdReadFrameRate, AT(DevConfig().FrameRate()),
            {"R3\r", "R\r", U32(3)}),
        Row(1, &Host::CmdSetUnits, &Host::CmdReadUnits, AT(IsMetric()), {"U1\r", "U\r", U32(1)}),
        Row(ZOSYNC_MODE2, &Host::CmdSetSyncMode, &Host::CmdReadSyncMode, AT(DevConfig().SyncMode()),
            {"Z2\r", "Z\r", U32(2)}),
        Row(ZOALG_MAP3, &Host::CmdSetAlgorithm, &Host::CmdReadAlgorithm, AT(DevConfig().Algorithm()),
            {"D3\r", "D\r", U32(3)}),
        Row(ZOVERBOSITY_MAX, &Host::CmdSetVerbosity, &Host::CmdReadVerbosity, AT(DevConfig().Verbosity()),
            {"V7\r", "V\r", U32(7)}),
        Row(1, &Host::CmdSetEchoMode, &Host::CmdReadEchoMode, AT(DevConfig().Echo()),
            {"^E1\r", "^E\r", U32(1)}),
        Row(0, &Host::CmdSetBufEnabled, &Host::CmdReadBufEnabled, AT(DevConfig().BufEnabled()),
            {"@B0\r", "@B\r", U32(0)}),
        Row(filter, &Host::CmdSetAttFilter, &Host::CmdReadAttFilter, AT(DevConfig().FilterInfoAtt()),
            {"Y+0.250,+0.500,+0.750,+0.125\r", "Y\r", filterBytes}),
        Row(filter, &Host::CmdSetPosFilter, &Host::CmdReadPosFilter, AT(DevConfig().FilterInfoPos()),
            {"X+0.250,+0.500,+0.750,+0.125\r", "X\r", filterBytes}),
        Row(kAngles, &Host::CmdSetSourceFrame, &Host::CmdReadSourceFrame, AT(DevConfig().SourceRot()),
            {"G" + kAnglesText + "\r", "G\r", kAnglesBytes}),
        Row(CZoSerialInfo(ZOBAUD_9600, ZOPARITY_EVEN), &Host::CmdSetSerialPortConfig,
            &Host::CmdReadSerialPortConfig, AT(DevConfig().SerialInfo()),
            {"^O96,2\r", "^O\r", Words({3, 2})}),
        Row(3u, &Host::CmdSetSrcFreq, &Host::CmdReadSrcFreq, AT(TwirlInfoArray()[0].FreqSet()),
            {"^F3\r", "^F\r", U32(3)}),
        Row(200u, &Host::CmdSetSrcPowerLev, &Host::CmdReadSrcPowerLev, AT(TwirlInfoArray()[0].CurrLev()),
            {"@P" ZO_ACCESS_NUMBER_A ",200\r", "@P\r", U8(200)}),
    };
}

std::vector<Setting> SensorSettings() {
    const auto setBoresight = [](Host& host, const CZoOri& angles, CZoError* err) {
        return host.CmdSetStaBoresight(angles, kNumber, 1, err);
    };
    return {
        Row(CZoAlignFrame({1.5f, 2, 3}, {4, 5, 6}, {7, 8, -9}), &Host::CmdSetStaAlignment,
            &Host::CmdReadStaAlignment, AT(DevConfig().Alignment(2)),
            {"A2," + kMatrixText + "\r", "A2\r", kMatrixBytes}),
        Row(CZoHemisphere(0, -1, 0), &Host::CmdSetStaHemisphere, &Host::CmdReadStaHemisphere,
            AT(DevConfig().Hemisphere(2)),
            {"H2,+00.00000,-01.00000,+00.00000\r", "H2\r", Floats({0, -1, 0})}),
        Row(kAngles, setBoresight, &Host::CmdReadStaBoresight, AT(DevConfig().Boresight(2)),
            {"B2," + kAnglesText + ",1\r", "B2\r", kAnglesBytes}),
        Row(ZOSTYLUS_POINT, &Host::CmdSetStaStylusMode, &Host::CmdReadStaStylusMode,
            AT(DevConfig().StylusMode(2)), {"L2,1\r", "L2\r", U32(1)}),
        Row(ListOf({7, 2, 9}), &Host::CmdSetStaOutputDataList, &Host::CmdReadStaOutputDataList,
            AT(DevConfig().OutputList(2)), {"O2,7,2,9\r", "O2\r", Words({7, 2, 9, -1}) + Zeros(64)}),
        Row(0, &Host::CmdSetStaEnabled, &Host::CmdReadStaEnabled, AT(DevConfig().StationEnabled(2)),
            {"^U2,0\r", "^U0\r", U32(1)}),
    };
}

std::vector<Setting> Characterizations() {
    CZoExtSensChx extended;
    extended.WindingChx() = {{1, 6, 11}, {2, 7, 12}, {3, 8, 13}, {4, 9, 14}, {5, 10, 15}};
    extended.CableChx() = {20, 0.5f, 0.25f, 1e-6f};
    return {
        Row(kMatrix, &Host::CmdSetStaCharz, &Host::CmdReadStaCharz, AT(TwirlInfoArray()[2].Charz(2)),
            {"J2," + kMatrixText + "\r", "J2\r", kMatrixBytes}),
        Row(kMatrix, &Host::CmdSetStaNonConcety, &Host::CmdReadStaNonConcety,
            AT(TwirlInfoArray()[2].NonConcety()), {"K2," + kMatrixText + "\r", "K2\r", kMatrixBytes}),
        Row(CZoFSData(1, 2, 3, 4, 5, -6.5f), &Host::CmdSetStaFSData, &Host::CmdReadStaFSData,
            AT(TwirlInfoArray()[2].FSData()), {"M2," + kSixText + "\r", "M2\r", kSixBytes}),
        Row(CZoPoint(1, 2, -3), &Host::CmdSetStaTipOffset, &Host::CmdReadStaTipOffset,
            AT(TwirlInfoArray()[2].TipOffset()),
            {"N2,+01.00000000,+02.00000000,-03.00000000\r", "N2\r", Floats({1, 2, -3})}),
        Row(20u, &Host::CmdSetStaCableLen, &Host::CmdReadStaCableLen, AT(TwirlInfoArray()[2].CableLen()),
            {"^L2,20\r", "^L2\r", U32(0x300 + 20)}),
        Row(extended, &Host::CmdSetStaExtCharz, &Host::CmdReadStaExtCharz,
            AT(TwirlInfoArray()[2].ExtSensChx()),
            {"V2,1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,20,0.5,0.25,1e-06\r", "V2\r",
             Floats({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 20, 0.5f, 0.25f, 1e-6f})}),
    };
}

std::vector<Setting> VirelSettings() {
    using Pair = std::pair<float, float>;
    const auto setIncrements = [](Host& host, const Pair& both, CZoError* err) {
        return host.CmdVRSetMrkIncr(CZoVRIncrements(both.first, both.second), kNumber, err);
    };
    const auto readIncrements = [](Host& host, Pair& both, CZoError* err) {
        return host.CmdVRReadMrkIncr(both.first, both.second, kNumber, err);
    };
    const auto increments = [](Host& host) {
        const CZoVRIncrements& held = host.DevConfig().VRIncrements(2);
        return Pair(held.PosIncrement(), held.AttIncrement());
    };
    constexpr Model kVirel = Model::kVirel;
    return {
        Row(5, &Host::CmdVRSetAACriteria, &Host::CmdVRReadAACriteria, AT(VRRcpCfgArray().MinSigIndex()),
            {"^D5\r", "^D\r", U32(5)}, kVirel),
        Row(CZo2VectorInt(3, -40), &Host::CmdVRSetALCrit, &Host::CmdVRReadALCrit,
            AT(DevConfig().VRALCriteria()), {"^G+00000003,-00000040\r", "^G\r", Words({3, -40})}, kVirel),
        Row(1, &Host::CmdVRSetALMode, &Host::CmdVRReadALMode, AT(DevConfig().VRALEnabled()),
            {"@A1\r", "@A\r", U32(1)}, kVirel),
        Row(CZoPNO(1, 2, 3, 4, 5, -6.5f), &Host::CmdVRSetRefFrame, &Host::CmdVRReadRefFrame, AT(VRRefFrame()),
            {"G2," + kSixText + "\r", "G\r", kSixBytes}, kVirel),
        Row(1, &Host::CmdVRSetRcpCloseRng, &Host::CmdVRReadRcpCloseRng,
            AT(VRRcpCfgArray()[1].CloseRangeMode()), {"@R2,1\r", "@R2\r", U32(1)}, kVirel),
        Row(kMatrix, &Host::CmdVRSetRcpCharz, &Host::CmdVRReadRcpCharz, AT(TwirlInfoArray()[2].Charz(2)),
            {"J2," + kMatrixText + "\r", "J2\r", kMatrixBytes}, kVirel),
        Row(kMatrix, &Host::CmdVRSetMrkCharz, &Host::CmdVRReadMrkCharz,
            AT(DevConfig().VRActvMrkArray()[1].Charz()), {"K2," + kMatrixText + "\r", "K2\r", kMatrixBytes},
            kVirel),
        Row(Pair(0.5f, 12.25f), setIncrements, readIncrements, increments,
            {"^N2,+00.50000,+12.25000\r", "^N2\r", Floats({0.5f, 12.25f})}, kVirel),
    };
}

/// Gives each setting a desk of its own.
void ForEachSetting(const std::function<void(const Setting&, Desk&)>& check) {
    for (const auto& group :
         {WholeTrackerSettings(), SensorSettings(), Characterizations(), VirelSettings()}) {
        for (const Setting& setting : group) {
            SCOPED_TRACE(testing::PrintToString(setting.wire.set));
            Desk desk(setting.model);
            desk.tracker.With([](TrackerState& state) { state.proms[kNumber].cable = Prom::kExtended; });
            ASSERT_FALSE(setting.isStored(desk.host));
            check(setting, desk);
        }
    }
}

TEST(Settings, AreSentReadBackAndStored) {
    ForEachSetting([](const Setting& setting, Desk& desk) {
        EXPECT_TRUE(setting.set(desk.host, &desk.err));
        EXPECT_EQ(desk.err.Code(), ZOERR_NONE);
        EXPECT_EQ(desk.Sent(), setting.wire.set + " " + setting.wire.read);
        EXPECT_TRUE(setting.isStored(desk.host));
    });
}

TEST(Settings, AreReadFromTheReplyAndStored) {
    ForEachSetting([](const Setting& setting, Desk& desk) {
        bool gaveValue = false;
        desk.Reply(setting.wire.read, setting.wire.value);
        EXPECT_TRUE(setting.read(desk.host, nullptr, gaveValue));
        EXPECT_EQ(desk.Sent(), setting.wire.read);
        EXPECT_TRUE(gaveValue);
        EXPECT_TRUE(setting.isStored(desk.host));
    });
}

TEST(Settings, FailWhenTheTrackerHoldsSomethingElse) {
    ForEachSetting([](const Setting& setting, Desk& desk) {
        desk.Ignore(setting.wire.set);
        EXPECT_FALSE(setting.set(desk.host, &desk.err));
        EXPECT_EQ(desk.err.Code(), ZOERR_COMMAND_FAILED);
        EXPECT_EQ(desk.host.GetLastResult().Code(), ZOERR_COMMAND_FAILED);
        EXPECT_THAT(desk.err.Command(), testing::StartsWith(setting.Letters()));
        EXPECT_FALSE(setting.isStored(desk.host));
        EXPECT_TRUE(setting.set(desk.host, &desk.err));
    });
}

TEST(Settings, AreNotReadBackAfterADeviceError) {
    ForEachSetting([](const Setting& setting, Desk& desk) {
        if (setting.Letters() == L"^E") return;  // Its reply is not checked.
        desk.Reply(setting.wire.set, {}, 3);
        EXPECT_FALSE(setting.set(desk.host, &desk.err));
        EXPECT_EQ(desk.err.Code(), ZOERR_DEVICE_REPORTED);
        EXPECT_EQ(desk.err.DevErr(), 3);
        EXPECT_EQ(desk.Sent(), setting.wire.set);
        EXPECT_FALSE(setting.isStored(desk.host));
    });
}

TEST(Settings, KeepTheirValueThroughEveryBadReply) {
    ForEachSetting([](const Setting& setting, Desk& desk) {
        ASSERT_TRUE(setting.set(desk.host, nullptr));
        const std::string read = Desk::Wire(setting.wire.read);
        const std::string_view model = PreambleOf(desk.model);
        const std::string message(80, 'N');
        const Bytes other(setting.wire.value.size(), 0x42);
        const struct {
            const char* what;
            Bytes reply;
            eZoErrCode code;
            std::string text = {};
        } cases[] = {
            {"silence", {}, ZOERR_READ_TIMEOUT},
            {"short", Record(model, 2, read[0], Bytes(other.size() - 1, 0x42)), ZOERR_PARSE_RESPONSE},
            {"text", Record(model, 2, read[0], Text(message), kTextMessage), ZOERR_PARSE_RESPONSE,
             message.substr(0, 50)},
            {"error", Record(model, 2, read[0], other, 'u'), ZOERR_DEVICE_REPORTED},
            {"other command", Record(model, 2, 'w', other), ZOERR_FRAME},
            {"other device", Record("zz", 2, read[0], other), ZOERR_NOT_RECOGNIZED},
        };
        bool gaveValue = false;
        for (const auto& [what, reply, code, text] : cases) {
            SCOPED_TRACE(what);
            desk.tracker.Answer(read, reply);
            EXPECT_FALSE(setting.read(desk.host, &desk.err, gaveValue));
            EXPECT_EQ(desk.err.Code(), code);
            EXPECT_EQ(desk.host.GetLastResult().Code(), code);
            EXPECT_EQ(desk.err.TextInfo(), text);
            EXPECT_TRUE(setting.isStored(desk.host));
        }
        EXPECT_TRUE(setting.read(desk.host, &desk.err, gaveValue));
        EXPECT_EQ(desk.err.Code(), ZOERR_NONE);
        EXPECT_TRUE(gaveValue);
    });
}

TEST(Settings, GoToTheHostsRecordsInSimulation) {
    ForEachSetting([](const Setting& setting, Desk& desk) {
        Host host;
        host.Sim(TRUE);
        ASSERT_TRUE(host.Connect(ZOCNX_USB));
        host.DevConfig() = desk.Config();
        host.VRRcpCfgArray() = desk.host.VRRcpCfgArray();

        bool gaveValue = false;
        EXPECT_TRUE(setting.read(host, &desk.err, gaveValue));
        EXPECT_EQ(desk.err.Code(), ZOERR_PARSE_RESPONSE);
        EXPECT_FALSE(setting.isStored(host));

        // What was not read counts as zero, which one row asks for. The close range is not compared.
        const bool differs = setting.Letters() != L"@B" && setting.Letters() != L"@R";
        EXPECT_TRUE(setting.set(host, &desk.err));
        EXPECT_EQ(desk.err.Code(), differs ? ZOERR_COMMAND_FAILED : ZOERR_PARSE_RESPONSE);
        EXPECT_TRUE(setting.isStored(host));
    });
}

TEST(Settings, AreComparedWithWhatWasAskedEvenIfThatLiesInTheHostsRecord) {
    Desk desk(Model::kVirel);
    Host& host = desk.host;
    const auto expectRefused = [&](const char* command, const std::function<int()>& set) {
        desk.Ignore(command);
        EXPECT_FALSE(set()) << command;
        EXPECT_EQ(desk.err.Code(), ZOERR_COMMAND_FAILED) << command;
    };
    CZoVRActvMrkCfg& marker = desk.Config().VRActvMrkArray()[0];
    CZoError* const err = &desk.err;
    expectRefused("Y+", [&] {
        return host.CmdSetAttFilter(desk.Config().FilterInfoAtt() = {0, 0, 0, 0}, err);
    });
    expectRefused("O1,",
                  [&] { return host.CmdSetStaOutputDataList(marker.OutputList() = ListOf({7}), 1, err); });
    expectRefused("J1,",
                  [&] { return host.CmdSetStaCharz(host.TwirlInfoArray()[1].Charz(2) = kMatrix, 1, err); });
    expectRefused("K1,", [&] { return host.CmdVRSetMrkCharz(marker.Charz() = kMatrix, 1, err); });
    expectRefused("^N1,", [&] {
        return host.CmdVRSetMrkIncr(marker.PosIncrement() = 1, marker.AttIncrement(), 1, err);
    });
    expectRefused("G2,", [&] { return host.CmdVRSetRefFrame(host.VRRefFrame() = CZoPNO(1), err); });
    expectRefused("@R1,", [&] {
        return host.CmdVRSetRcpCloseRng(host.VRRcpCfgArray()[0].CloseRangeMode() = 1, 1, err);
    });
}

TEST(Settings, ThatAreKeptInOneByteCannotBeLarger) {
    Desk desk;
    EXPECT_FALSE(desk.host.CmdSetStaCableLen(256 + 9, 1, &desk.err));
    EXPECT_EQ(desk.err.Code(), ZOERR_COMMAND_FAILED);
    EXPECT_FALSE(desk.host.CmdSetSrcPowerLev(256 + 9, &desk.err));
    EXPECT_EQ(desk.err.Code(), ZOERR_COMMAND_FAILED);
    EXPECT_EQ(desk.Sent(), "^L1,265\r ^L1\r @P" ZO_ACCESS_NUMBER_A ",265\r @P\r");
}

TEST(Settings, WhoseTextIsTooLongAreNotSent) {
    Desk desk;
    EXPECT_FALSE(desk.host.CmdSetConfigLabel(std::string(198, 'x').c_str(), &desk.err));
    EXPECT_EQ(desk.err.Code(), ZOERR_BUILD_COMMAND);
    EXPECT_EQ(desk.Sent(), "");

    EXPECT_FALSE(desk.host.CmdSetConfigLabel(std::string(197, 'x').c_str(), &desk.err));
    EXPECT_EQ(desk.Sent(), "^X" + std::string(197, 'x') + "\r ^X\r");
}

TEST(Filters, AreSwitchedOffAndReadBack) {
    Desk desk;
    const CZoFilterInfo on(0.25f, 0.5f, 0.75f, 0.125f);
    ASSERT_TRUE(desk.host.CmdSetAttFilter(on) && desk.host.CmdSetPosFilter(on));
    desk.Sent();

    desk.Ignore("Y1");
    EXPECT_FALSE(desk.host.CmdDisableAttFilter(&desk.err));
    EXPECT_EQ(desk.err.Code(), ZOERR_COMMAND_FAILED);
    EXPECT_TRUE(desk.host.CmdDisablePosFilter(&desk.err));
    EXPECT_EQ(desk.Sent(), "Y1\r Y\r X1\r X\r");
    EXPECT_FALSE(desk.Config().FilterInfoAtt().Disabled());
    EXPECT_TRUE(desk.Config().FilterInfoPos().Disabled());

    EXPECT_TRUE(desk.host.CmdDisableAttFilter(&desk.err));
    EXPECT_TRUE(desk.Config().FilterInfoAtt().Disabled());
    EXPECT_EQ(desk.Config().FilterInfoAtt().h(), 0.75f);

    // One filter that is off is as good as another.
    desk.Ignore("Y+");
    EXPECT_TRUE(desk.host.CmdSetAttFilter({0, 2, 0, 0}, &desk.err));
}

TEST(OutputFormat, IsReadInTextAsWellAsInBinary) {
    Desk desk;
    EXPECT_TRUE(desk.host.CmdSetFormatBinary(FALSE, &desk.err));
    EXPECT_EQ(desk.err.Code(), ZOERR_NONE);
    EXPECT_FALSE(desk.host.IsBinary());

    int binary = 0;
    desk.tracker.Answer("F\r", Text("00F  1\r\n"));
    EXPECT_FALSE(desk.host.CmdReadOutputFormat(binary, &desk.err));
    EXPECT_EQ(binary, 1);
    EXPECT_FALSE(desk.host.IsBinary());

    desk.tracker.Answer("F\r", Text("00Fx 0\r\n"));
    EXPECT_FALSE(desk.host.CmdReadOutputFormat(binary, &desk.err));
    EXPECT_EQ(desk.err.Code(), ZOERR_DEVICE_REPORTED);

    EXPECT_TRUE(desk.host.CmdSetFormatBinary(TRUE, &desk.err));
    EXPECT_TRUE(desk.host.IsBinary());
    EXPECT_EQ(desk.Sent(), "F0\r F\r F\r F\r F1\r F\r");
}

TEST(OutputFormat, AndEchoAreDecidedByTheReadBackAlone) {
    Desk desk;
    desk.tracker.Answer("F1", Text("echo of F1\r\n"));
    desk.tracker.Answer("\0050", Text("?"));
    EXPECT_TRUE(desk.host.CmdSetFormatBinary(TRUE));
    EXPECT_TRUE(desk.host.CmdSetEchoMode(FALSE));
}

TEST(SerialSettings, AreOnlyStoredWithoutAConnection) {
    Desk desk;
    desk.host.Disconnect();
    const CZoSerialInfo serial(ZOBAUD_9600, ZOPARITY_ODD, 7);
    EXPECT_TRUE(desk.host.CmdSetSerialPortConfig(serial));
    EXPECT_EQ(desk.Config().SerialInfo(), serial);
    EXPECT_EQ(desk.Sent(), "");
}

TEST(SerialSettings, ReopenTheSamePortOnlyWhenTheyChange) {
    // The tracker takes so long to change its line before the port follows.
    constexpr double kLineChangeMs = 500;
    Desk desk(Model::kCorvane, 2, ZOCNX_SERIAL);
    desk.Config().SerialInfo().SetPortNum(7);
    EXPECT_TRUE(desk.host.CmdSetSerialPortConfig({ZOBAUD_115200, ZOPARITY_NONE}));
    EXPECT_EQ(desk.Sent(), "^O1152,0\r ^O\r");
    EXPECT_EQ(desk.host.linksMade, 1);

    EXPECT_TRUE(desk.host.CmdSetSerialPortConfig({ZOBAUD_9600, ZOPARITY_ODD}));
    EXPECT_GE(desk.tracker.GapMs(0, 1), kLineChangeMs - kClockSlackMs);
    EXPECT_THAT(desk.Sent(), testing::StartsWith("^O96,1\r 01pq"));
    EXPECT_EQ(desk.host.serialOfLink, CZoSerialInfo(ZOBAUD_9600, ZOPARITY_ODD, 7));
    EXPECT_TRUE(desk.host.IsReady());
}

}  // namespace
}  // namespace zo::test
