#include <gmock/gmock.h>

#include <filesystem>
#include <fstream>

#include "tests/support/connected.h"
#include "tests/support/memory_link.h"
#include "zocmdif/foundation/zodebug.h"

namespace zo::test {
namespace {

using testing::AllOf;
using testing::HasSubstr;
using testing::Not;

TEST(CmdIF, StartsUnconnected) {
    CZoCmdIF host;
    EXPECT_EQ(host.CnxType(), ZOCNX_NONE);
    EXPECT_FALSE(host.IsReady() || host.IsConnected() || host.IsSim() || host.IsLogOn());
    EXPECT_EQ(host.DevType(), ZOTRK_UNDETERMINED);
    EXPECT_EQ(host.MaxStationMap(), 1U);

    void* link = &host;
    int state = 42;
    host.CnxState(link, state);
    EXPECT_EQ(link, nullptr);
    EXPECT_EQ(state, 42);
}

TEST(CmdIF, KeepsTheSerialParametersUntilTheConfigurationIsCleared) {
    CZoCmdIF host;
    int dataBits = 7;
    const auto held = [&] {
        std::tuple<int, eZoBaudRate, eZoParity> line;
        host.GetSerialParams(get<0>(line), get<1>(line), get<2>(line), dataBits);
        return line;
    };
    host.SetSerialParams(9, ZOBAUD_19200, ZOPARITY_ODD, dataBits);
    EXPECT_EQ(held(), std::tuple(9, ZOBAUD_19200, ZOPARITY_ODD));
    EXPECT_EQ(dataBits, 8);
    host.ClearConfig();
    EXPECT_EQ(held(), std::tuple(1, ZOBAUD_115200, ZOPARITY_NONE));
}

TEST(Simulation, ConnectsWithoutADeviceAndKeepsSettings) {
    CZoCmdIF host;
    CZoError err;
    host.Sim(TRUE);
    ASSERT_EQ(host.FindConnection(TRUE, &err), ZOCNX_USB) << err.Parse();
    EXPECT_EQ(host.DevType(), ZOTRK_CORVANE);
    EXPECT_EQ(host.MaxSensorCount(), 1);

    eZoFrameRate rate{};
    EXPECT_TRUE(host.CmdSetFrameRate(ZORATE_HALF, &err));
    EXPECT_EQ(err.Code(), ZOERR_COMMAND_FAILED);
    EXPECT_TRUE(host.CmdReadFrameRate(rate, &err));
    EXPECT_EQ(err.Code(), ZOERR_PARSE_RESPONSE);
    EXPECT_TRUE(host.CmdSetStaHemisphere({0, 1, 0}, 1, &err));
    EXPECT_TRUE(host.CmdSetAttFilter({0.25F, 0.5F, 0.75F, 0.5F}, &err));
    EXPECT_TRUE(host.CmdSetConfigLabel("Lab", &err));
    EXPECT_TRUE(host.CmdSetUnits(TRUE, &err) && host.CmdSetUnits(FALSE, &err));

    EXPECT_TRUE(host.CmdPushConfig(&err)) << err.Parse();
    EXPECT_TRUE(host.CmdPullConfig(&err, TRUE)) << err.Parse();
    const CZoDevConfig& config = host.DevConfig();
    EXPECT_EQ(config.FrameRate(), ZORATE_HALF);
    EXPECT_EQ(config.Hemisphere(1), CZoHemisphere(0, 1, 0));
    EXPECT_EQ(config.FilterInfoAtt().l(), 0.5F);
    EXPECT_STREQ(config.ConfigID(), "Lab");
    EXPECT_FALSE(config.Metric());
}

TEST(Simulation, LeavesARealPortAloneUntilTheNextConnection) {
    VirtualTracker tracker(Model::kTalmere);
    const Rig rig(Link::kSerial, tracker);
    CZoCmdIF host;
    CZoError err;
    host.Sim(TRUE);
    EXPECT_TRUE(ConnectTo(host, Link::kSerial, rig, &err)) << err.Parse();
    EXPECT_EQ(rig.Received(), Bytes());

    host.Sim(FALSE);
    EXPECT_TRUE(ConnectTo(host, Link::kSerial, rig, &err, FALSE, FALSE)) << err.Parse();
    EXPECT_EQ(host.DevType(), ZOTRK_TALMERE);
}

TEST(Simulation, ForgivesABadHeader) {
    VirtualTracker tracker;
    MemoryCmdIF host(tracker);
    CZoError err;
    ASSERT_TRUE(host.Connect(ZOCNX_USB, &err));
    host.Sim(TRUE);
    tracker.Answer("Q1", Record("XY", 0, 'Q'));
    EXPECT_TRUE(host.CmdResetFramecount(&err));
    EXPECT_EQ(err.Code(), ZOERR_NOT_RECOGNIZED);
}

TEST(LogSwitch, ReachesThePresentLinkAndTheNext) {
    VirtualTracker tracker;
    const Rig rig(Link::kSerial, tracker);
    CZoCmdIF host;
    const auto connect = [&] { return ConnectTo(host, Link::kSerial, rig, nullptr, FALSE, FALSE); };
    const auto say = [&](const char* label) { EXPECT_TRUE(host.CmdSetConfigLabel(label)); };
    ASSERT_TRUE(connect());
    host.LogPause();
    EXPECT_FALSE(host.IsLogPaused());

    host.Log(TRUE);
    say("is switched-on");
    host.LogPause();
    say("is paused");
    ASSERT_TRUE(connect());
    say("is still-paused");
    host.LogResume();
    say("is resumed");
    ASSERT_TRUE(connect());
    say("is next-link");
    host.Log(FALSE);
    say("is switched-off");

    std::ifstream file(std::filesystem::path(ZoDebug::LogFile()), std::ios::binary);
    EXPECT_THAT((std::ostringstream() << file.rdbuf()).str(),
                AllOf(HasSubstr("switched-on"), HasSubstr("resumed"), HasSubstr("next-link"),
                      Not(HasSubstr("paused")), Not(HasSubstr("switched-off"))));
}

}  // namespace
}  // namespace zo::test
