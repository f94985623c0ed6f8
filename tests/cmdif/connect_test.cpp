/*
 * Checks how a host finds, opens, recognises and closes a tracker over USB or a serial port, and
 * which error it reports when that fails. Some tests go through a rig that stands for a driver or
 * port; the Connection fixture uses an in-memory link instead and counts the links made.
 * Connecting runs in stages: recognise the device, initialise the library's picture of it, then
 * pull the rest of its configuration. The transcript of commands shows how far a call went, and
 * taking it empties the log for the next check.
 */
#include <gmock/gmock.h>

#include "tests/cmdif/desk.h"
#include "tests/cmdif/transcript.h"
#include "tests/support/connected.h"
#include "tests/support/memory_link.h"

namespace zo::test {
namespace {

using testing::ElementsAre;

// CnxState hands out pointer and state together; only the pointer matters here, and null means
// that the host holds no link.
void* LinkOf(CZoCmdIF& host) {
    void* link = nullptr;
    int state = 0;
    host.CnxState(link, state);
    return link;
}

void ExpectClosed(CZoCmdIF& host) {
    EXPECT_EQ(host.CnxType(), ZOCNX_NONE);
    EXPECT_FALSE(host.IsConnected());
    EXPECT_FALSE(host.IsReady());
}

struct Hookup {
    const char* name;
    Model model;
    Link link;
    // Entries that leave this out get the plain Corvane driver name; for a serial hookup the
    // connection goes through the port instead.
    const char* driver = "CRVNUSBDRV";
};

class EachModel : public testing::TestWithParam<Hookup> {};

// Wine lists no ports, so the search among them has a file of its own.
TEST_P(EachModel, IsRecognisedPulledChangedAndReadBack) {
    const auto [name, model, link, driver] = GetParam();
    VirtualTracker tracker(model, 3);
    tracker.With([](TrackerState& state) {
        // Bits 0 and 2 stand for stations 1 and 3. The tracker's array counts from 0 and the
        // host's calls from 1, so stations[2] is read back below as OutputList(3).
        state.settings.stationMap = 0b101;
        state.settings.stations[2].outputList = {kItemAngles};
    });
    const Rig rig(link, tracker, {.driver = driver});
    CZoCmdIF host;
    CZoError err;
    // Over USB the host has to find the device by itself; the serial case is told which port to
    // open. Both pull the configuration, which the checks below rely on.
    ASSERT_TRUE(link == Link::kUsb ? host.FindConnection(TRUE, &err) == ZOCNX_USB
                                   : ConnectTo(host, link, rig, &err))
        << err.Parse();
    EXPECT_EQ(err.Code(), ZOERR_NONE);
    EXPECT_EQ(host.CnxType(), link == Link::kUsb ? ZOCNX_USB : ZOCNX_SERIAL);
    EXPECT_EQ(host.DevType(), static_cast<int>(model));
    EXPECT_EQ(host.DevConfig().TrkWhoAmI(), tracker.Snapshot().whoAmI);
    EXPECT_EQ(host.MaxSensorCount(), 3);
    EXPECT_TRUE(host.IsBinary());
    EXPECT_EQ(host.PNOPosUnits(), model == Model::kKelmardon ? ZOPOS_CM : ZOPOS_INCH);
    EXPECT_EQ(host.DevConfig().StationMap(), 0b101U);
    EXPECT_THAT(host.DevConfig().OutputList(3), ElementsAre(kItemAngles));

    // Copies station 3's list to station 1, then looks at the tracker itself before reading back,
    // so a host that merely remembered the list would not pass.
    const CZoOutputList changed = host.DevConfig().OutputList(3);
    CZoOutputList held;
    EXPECT_TRUE(host.CmdSetStaOutputDataList(changed, 1, &err)) << err.Parse();
    EXPECT_THAT(tracker.Snapshot().settings.stations[0].outputList, ElementsAre(kItemAngles));
    EXPECT_TRUE(host.CmdReadStaOutputDataList(held, 1, &err)) << err.Parse();
    EXPECT_THAT(held, ElementsAre(kItemAngles));

    // Empties the log first: a search on a host that is already connected returns the present type
    // and sends nothing.
    tracker.TakeCommands();
    EXPECT_EQ(host.FindConnection(), link == Link::kUsb ? ZOCNX_USB : ZOCNX_SERIAL);
    EXPECT_EQ(Transcript(tracker), "");
}

INSTANTIATE_TEST_SUITE_P(Connect, EachModel,
                         testing::Values(Hookup{"CorvaneUsb", Model::kCorvane, Link::kUsb},
                                         Hookup{"CorvaneSerial", Model::kCorvane, Link::kSerial},
                                         Hookup{"TalmereUsb", Model::kTalmere, Link::kUsb, "TLMUSBDRV_1"},
                                         Hookup{"VirelSerial", Model::kVirel, Link::kSerial},
                                         Hookup{"Virel2Usb", Model::kVirel2, Link::kUsb, "CRVNUSBDRV_3"},
                                         Hookup{"KelmardonSerial", Model::kKelmardon, Link::kSerial}),
                         [](const auto& hookup) { return hookup.param.name; });

TEST(Initialisation, AsksEachModelForWhatTheLibraryNeeds) {
    const std::pair<Model, const char*> cases[] = {
        {Model::kCorvane, "^T ^X R ^U0"},    {Model::kTalmere, "^T ^X ^U0"},
        {Model::kVirel, "^X M ^U0 ^B ^R R"}, {Model::kVirel2, "^X M ^U0 ^B R"},
        {Model::kKelmardon, "**^V **^U"},
    };
    for (const auto& [model, sent] : cases) {
        SCOPED_TRACE(static_cast<int>(model));
        Desk desk(model);
        desk.tracker.With([](TrackerState& state) { state.settings.stationMap = 0; });
        // Starts from settings that differ from those expected below, so a value left untouched by
        // the initialisation shows up.
        desk.Config().SetUnits(FALSE);
        desk.Config().SetBinary(FALSE);
        desk.Config().SetFrameRate(ZORATE_HALF);

        EXPECT_TRUE(desk.host.InitializeConfig(&desk.err)) << desk.err.Parse();
        EXPECT_EQ(Transcript(desk.tracker), sent);
        // This model is sent only two binary commands, neither asking for units, format or rate,
        // so the library has to set these three on its own.
        if (model == Model::kKelmardon) {
            EXPECT_TRUE(desk.Config().Metric());
            EXPECT_TRUE(desk.Config().Binary());
            EXPECT_EQ(desk.Config().FrameRate(), ZORATE_FULL);
        }
        if (model == Model::kCorvane || model == Model::kTalmere) {
            EXPECT_EQ(desk.host.VRMaxMarkerCount(), 0);
        }
        if (model == Model::kVirel2) {
            EXPECT_EQ(desk.host.VRMaxMarkerCount(), desk.Config().MaxMarkers());
        }
    }
}

TEST(Connect, RefusesTrunoAndBriskelOnAPort) {
    for (const auto& [model, code] :
         {std::pair(Model::kTruno, ZOERR_USE_TRUNO), std::pair(Model::kBriskel, ZOERR_USE_BRISKEL)}) {
        // The port itself does not tell the model, so a tracker has to answer before the host can
        // refuse it.
        VirtualTracker tracker(model);
        const Rig rig(Link::kSerial, tracker);
        CZoCmdIF host;
        CZoError err;
        EXPECT_FALSE(ConnectTo(host, Link::kSerial, rig, &err));
        EXPECT_EQ(err.Code(), code);
        EXPECT_EQ(host.GetLastResult().Code(), code);
        ExpectClosed(host);
    }
}

TEST(Connect, RefusesTheUsbDriversOfOtherTrackersWithoutAWord) {
    const std::pair<const char*, eZoErrCode> cases[] = {
        {"W6WINDRV", ZOERR_USE_W6}, {"BKUSBDRV_0", ZOERR_USE_BRISKEL}, {"BK3WINDRV", ZOERR_USE_BRISKEL}};
    for (const auto& [driver, code] : cases) {
        SCOPED_TRACE(driver);
        // No tracker is attached: the driver's name alone decides, and the device must not receive
        // a single byte.
        const Rig rig(Link::kUsb, {.driver = driver});
        CZoCmdIF host;
        CZoError err;
        EXPECT_EQ(host.FindConnection(TRUE, &err), ZOCNX_NONE);
        EXPECT_EQ(err.Code(), code);
        ExpectClosed(host);
        EXPECT_EQ(rig.Received(), Bytes());
    }
}

TEST(Connect, SaysSoWhenThereIsNoUsbDeviceAndNoPort) {
    CZoCmdIF host;
    CZoError err;
    EXPECT_FALSE(host.FindUSBCnx(&err));
    // The caller gets the verdict of the whole search, while the last result keeps the error of
    // the failed attempt to open a device. A direct Connect below passes that inner error on.
    EXPECT_EQ(err.Code(), ZOERR_NOT_FOUND);
    EXPECT_EQ(host.GetLastResult().Code(), ZOERR_USB_CREATE);

    EXPECT_FALSE(host.Connect(ZOCNX_USB, &err));
    EXPECT_EQ(err.Code(), ZOERR_USB_CREATE);
    EXPECT_EQ(host.FindConnectionSimple(&err), ZOCNX_NONE);
    EXPECT_EQ(err.Code(), ZOERR_NOT_FOUND);
    EXPECT_EQ(host.FindConnection(), ZOCNX_NONE);
    // Without an error object the code is still left in the thread's last error, which has to be
    // read before another system call can change it.
    EXPECT_EQ(GetLastError(), ZOERR_NOT_FOUND);
    EXPECT_EQ(LinkOf(host), nullptr);
}

TEST(Connect, OpensTheFirstUsbDeviceThatIsPresent) {
    VirtualTracker tracker(Model::kTalmere);
    // Devices 0 and 2 are present and 1 is missing; the search stops at 0 and leaves the other one
    // untouched.
    const Rig first(Link::kUsb, tracker, {.driver = "TLMUSBDRV_0"});
    const Rig second(Link::kUsb, {.driver = "TLMUSBDRV_2"});
    CZoCmdIF host;
    CZoError err;
    EXPECT_TRUE(host.Connect(ZOCNX_USB, &err, FALSE, FALSE)) << err.Parse();
    EXPECT_EQ(err.Code(), ZOERR_NONE);
    EXPECT_EQ(host.DevType(), ZOTRK_TALMERE);
    EXPECT_EQ(second.Received(), Bytes());
}

TEST(Connect, TheSimpleUsbSearchOnlyOpens) {
    // Nothing answers on this rig, so being ready here says only that the link is open, not that a
    // tracker was recognised.
    const Rig rig(Link::kUsb);
    CZoCmdIF host;
    EXPECT_EQ(host.FindConnectionSimple(), ZOCNX_USB);
    EXPECT_TRUE(host.IsReady());
    EXPECT_EQ(rig.Received(), Bytes());
}

TEST(Connect, ReportsAPortThatIsGoneAndWorksOnceItIsBack) {
    VirtualTracker tracker;
    Rig rig(Link::kSerial, tracker);
    CZoCmdIF host;
    CZoError err;
    rig.Unplug();
    EXPECT_FALSE(ConnectTo(host, Link::kSerial, rig, &err));
    EXPECT_EQ(err.Code(), ZOERR_SERIAL_CREATE);
    ExpectClosed(host);

    // The same host is used again, so the failed attempt must not leave anything behind that
    // blocks a new one.
    rig.Replug();
    EXPECT_TRUE(ConnectTo(host, Link::kSerial, rig, &err, FALSE, FALSE)) << err.Parse();
}

TEST(Connect, ACableOutlastsSilenceAndBadReplies) {
    Connected link(Link::kSerial);
    // No reply, a reply cut off after three bytes, and a complete reply with an error status. Each
    // scripted answer serves one command, so the second read in the loop gets the true reply over
    // the same link.
    const std::pair<Bytes, eZoErrCode> cases[] = {{{}, ZOERR_READ_TIMEOUT},
                                                  {Text("CV\1"), ZOERR_PARSE_RESPONSE},
                                                  {Record("CV", 0, 'R', {}, 'u'), ZOERR_DEVICE_REPORTED}};
    for (const auto& [reply, code] : cases) {
        CZoError err;
        eZoFrameRate rate{};
        link.tracker.Answer("R\r", reply);
        EXPECT_FALSE(link.host.CmdReadFrameRate(rate, &err));
        EXPECT_EQ(err.Code(), code);
        EXPECT_TRUE(link.host.CmdReadFrameRate(rate, &err)) << err.Parse();
    }
}

class Connection : public testing::Test {
protected:
    // Declared before the host, which is built on it and is therefore destroyed first.
    VirtualTracker tracker;
    MemoryCmdIF host{tracker};
    CZoError err;
};

TEST_F(Connection, ReadsAsMuchAsItIsAskedTo) {
    // Columns are pull, initialise and the end of the transcript. Without either, it stops after
    // recognition at ^V; initialising adds ^T ^X R ^U0. Pulling brings the initialisation with it,
    // so the last two rows are equal.
    const std::tuple<int, int, const char*> cases[] = {{FALSE, FALSE, "F1 F ^V"},
                                                       {FALSE, TRUE, "^V ^T ^X R ^U0"},
                                                       {TRUE, FALSE, "^V ^T ^X R ^U0 ^Z ^U0"},
                                                       {TRUE, TRUE, "^V ^T ^X R ^U0 ^Z ^U0"}};
    for (const auto& [pull, init, last] : cases) {
        EXPECT_TRUE(host.Connect(ZOCNX_SERIAL, &err, pull, init));
        EXPECT_THAT(Transcript(tracker), testing::EndsWith(last));
        EXPECT_TRUE(host.FindUSBCnx(&err, pull, init));
        EXPECT_THAT(Transcript(tracker),
                    testing::AllOf(testing::StartsWith("CR p P"), testing::EndsWith(last)));
    }
}

TEST_F(Connection, ReportsTheErrorOfAConfigurationThatCannotBeRead) {
    // ^T belongs to the initialisation and ^Z to the pull, so a failure in either stage must close
    // the connection and keep the device's error.
    for (const char* command : {"\x14", "\x1A"}) {
        tracker.Answer(command, Record("CV", 0, command[0], {}, 'u'));
        EXPECT_EQ(host.FindConnection(TRUE, &err), ZOCNX_NONE);
        EXPECT_EQ(err.Code(), ZOERR_DEVICE_REPORTED);
        EXPECT_EQ(host.GetLastResult().Code(), ZOERR_DEVICE_REPORTED);
        ExpectClosed(host);
    }
}

TEST_F(Connection, DisconnectingKeepsTheLinkAndAnUnknownTypeDropsIt) {
    // Disconnecting a host that was never connected counts as success.
    EXPECT_TRUE(host.Disconnect(&err));
    ASSERT_TRUE(host.Connect(ZOCNX_SERIAL, &err));
    EXPECT_TRUE(host.Disconnect(&err));
    // The link object and its type survive, only no longer ready; an unknown type below removes
    // both.
    EXPECT_FALSE(host.IsReady());
    EXPECT_EQ(host.CnxType(), ZOCNX_SERIAL);
    EXPECT_NE(LinkOf(host), nullptr);

    EXPECT_FALSE(host.Connect(static_cast<eZoCommType>(5), &err));
    EXPECT_EQ(err.Code(), ZOERR_INVALID_ARGUMENT);
    EXPECT_EQ(LinkOf(host), nullptr);
    ExpectClosed(host);
}

TEST_F(Connection, OnlyAnotherTypeReplacesTheLink) {
    ASSERT_TRUE(host.Connect(ZOCNX_USB, &err));
    // Naming the present type again must not disturb an open link. Another type makes a second
    // link, which starts out closed.
    host.SetCnxType(ZOCNX_USB);
    EXPECT_TRUE(host.IsReady());

    host.SetCnxType(ZOCNX_SERIAL);
    EXPECT_FALSE(host.IsReady());
    EXPECT_EQ(host.linksMade, 2);
    host.SetCnxType(ZOCNX_NONE);
    EXPECT_EQ(LinkOf(host), nullptr);
}

TEST_F(Connection, ANewRateReopensTheSamePort) {
    // Nothing is connected yet, so the settings are only kept; port 7 must still be there after
    // connecting and reading the device's reply.
    EXPECT_TRUE(host.CmdSetSerialPortConfig({ZOBAUD_115200, ZOPARITY_NONE, 7}, &err));
    EXPECT_EQ(Transcript(tracker), "");
    ASSERT_TRUE(host.Connect(ZOCNX_SERIAL, &err));

    CZoSerialInfo serial;
    EXPECT_TRUE(host.CmdReadSerialPortConfig(serial, &err));
    EXPECT_EQ(serial.PortNum(), 7);
    tracker.TakeCommands();
    // The rate is unchanged, so it is set and read back on the open link. No port is named, and 7
    // stays in force.
    EXPECT_TRUE(host.CmdSetSerialPortConfig({ZOBAUD_115200, ZOPARITY_NONE}, &err));
    EXPECT_EQ(Transcript(tracker), "^O1152 ^O");
    EXPECT_EQ(host.linksMade, 1);

    EXPECT_TRUE(host.CmdSetSerialPortConfig({ZOBAUD_9600, ZOPARITY_EVEN}, &err));
    // The octal escape ends after three digits: byte 0x0F, then "96,2". The host then opens the
    // port at the new rate and initialises again, as the end of the transcript shows.
    EXPECT_EQ(tracker.Commands().at(0), "\01796,2\r");
    EXPECT_THAT(Transcript(tracker), testing::EndsWith("^V ^T ^X R ^U0"));
    EXPECT_EQ(host.serialOfLink, CZoSerialInfo(ZOBAUD_9600, ZOPARITY_EVEN, 7));
    EXPECT_EQ(host.serialOfLink.PortNum(), 7);
}

TEST_F(Connection, OverTheOtherLinkANewRateIsOnlyReadBack) {
    host.DevConfig().SerialInfo() = {ZOBAUD_115200, ZOPARITY_NONE, 7, TRUE};
    ASSERT_TRUE(host.Connect(ZOCNX_USB, &err));
    // The tracker ignores the command once, so the read-back still gives the old rate and the call
    // fails; the second try goes through.
    tracker.Ignore("\01796");
    EXPECT_FALSE(host.CmdSetSerialPortConfig({ZOBAUD_9600, ZOPARITY_NONE}, &err));
    EXPECT_EQ(err.Code(), ZOERR_COMMAND_FAILED);
    EXPECT_TRUE(host.CmdSetSerialPortConfig({ZOBAUD_9600, ZOPARITY_NONE}, &err));

    // The USB link does not depend on the serial rate, so it stays. Port number and USB flag are
    // kept while the rate changes.
    EXPECT_EQ(host.linksMade, 1);
    EXPECT_EQ(host.DevConfig().SerialInfo().BaudCode(), ZOBAUD_9600);
    EXPECT_EQ(host.DevConfig().SerialInfo().PortNum(), 7);
    EXPECT_TRUE(host.DevConfig().SerialInfo().IsUsbCom());
}

}  // namespace
}  // namespace zo::test
