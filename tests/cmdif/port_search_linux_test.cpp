// The search among serial ports. Wine lists none.
#include <gmock/gmock.h>

#include "tests/support/connected.h"

namespace zo::test {
namespace {

using testing::ElementsAre;

/// Notes the rate of each serial link, and tells the test before the link is made.
class WatchedHost : public CZoCmdIF {
public:
    // Disconnects while this part of the object still exists. Once the base destructor runs,
    // virtual calls no longer reach the override here.
    ~WatchedHost() { Disconnect(); }

    std::vector<unsigned long> rates;
    std::function<void(unsigned long rate)> onLink = [](unsigned long) {};

protected:
    void AllocMpCommSer(const CZoSerialInfo& serial) override {
        // The rate is noted and the callback runs before the base class makes the link, so a
        // failed opening counts too and a test can change the port just in time.
        rates.push_back(serial.BaudRate());
        onLink(serial.BaudRate());
        CZoCmdIF::AllocMpCommSer(serial);
    }
};

// The host is older than the ports, so each search has to list them anew.
class PortSearch : public testing::Test {
protected:
    eZoCommType Find() { return host.FindConnection(FALSE, &err, FALSE); }
    int Port() { return host.DevConfig().SerialInfo().PortNum(); }

    VirtualTracker tracker;
    WatchedHost host;
    CZoError err;
};

TEST_F(PortSearch, PassesOverBusySilentAndForeignPorts) {
    const Rig busy(Link::kSerial, {.port = 2});
    // Takes port 2 while it is the sole port present, so the later search finds it held.
    CZoCmdIF other;
    ASSERT_EQ(other.FindConnectionSimple(), ZOCNX_SERIAL);
    const Rig silent(Link::kSerial, {.port = 3});
    VirtualTracker stranger;
    stranger.Answer("", Text("ERROR: what?\r\n"), VirtualTracker::kAlways);
    const Rig foreign(Link::kSerial, stranger, {.port = 4});
    Rig babbling(Link::kSerial, {.port = 5});
    babbling.Babble(Bytes(2048, '#'));
    // Gives back the bytes it is sent, so the host's own probe must not pass for a tracker's
    // answer.
    struct : Device {
        std::vector<Bytes> Receive(const Bytes& bytes) override { return {bytes}; }
    } modem;
    const Rig echoing(Link::kSerial, modem, {.port = 6});
    const Rig wanted(Link::kSerial, tracker, {.port = 7});
    const Rig later(Link::kSerial, {.port = 8});

    EXPECT_EQ(Find(), ZOCNX_SERIAL) << err.Parse();
    EXPECT_EQ(err.Code(), ZOERR_NONE);
    EXPECT_EQ(Port(), 7);
    // Ports 2 to 7 make six links, the busy one included, as the rate is noted before the port is
    // opened. Port 8 lies after the match and is not tried.
    EXPECT_EQ(host.rates.size(), 6U);
    EXPECT_EQ(busy.Received() + later.Received(), Bytes());
}

TEST_F(PortSearch, PassesOverAPortThatIsPulledOutWhileItIsProbed) {
    Rig pulled(Link::kSerial, {.port = 2});
    const Rig wanted(Link::kSerial, tracker, {.port = 3});
    // The port goes once these bytes of the probe have arrived, so the failure falls within the
    // probe. The thread is declared after the rigs and so joins before they are destroyed.
    const std::jthread hand([&] {
        EXPECT_TRUE(pulled.WaitFor(Text("01pq")));
        pulled.Unplug();
    });
    EXPECT_EQ(Find(), ZOCNX_SERIAL) << err.Parse();
    EXPECT_EQ(Port(), 3);
}

TEST_F(PortSearch, EndsAtARefusedTracker) {
    VirtualTracker truno(Model::kTruno);
    const Rig refused(Link::kSerial, truno, {.port = 2});
    const Rig later(Link::kSerial, tracker, {.port = 3});
    EXPECT_EQ(Find(), ZOCNX_NONE);
    EXPECT_EQ(err.Code(), ZOERR_USE_TRUNO);
    // One link means that the refusal ended the search: port 3 holds a tracker that the host would
    // have accepted.
    EXPECT_EQ(host.rates.size(), 1U);
    EXPECT_FALSE(host.IsConnected());
}

TEST_F(PortSearch, ComesAfterTheUsbDriversAndNotAfterARefusedOne) {
    const Rig port(Link::kSerial, {.port = 2});
    const Rig w6(Link::kUsb, {.driver = "W6WINDRV"});
    EXPECT_EQ(Find(), ZOCNX_NONE);
    EXPECT_EQ(err.Code(), ZOERR_USE_W6);

    // The refused driver is still present, yet a usable one now wins. Neither search made a serial
    // link.
    const Rig talmere(Link::kUsb, {.driver = "TLMUSBDRV"});
    const Rig corvane(Link::kUsb, tracker, {.driver = "CRVNUSBDRV_3"});
    EXPECT_EQ(Find(), ZOCNX_USB) << err.Parse();
    EXPECT_THAT(host.rates, ElementsAre());
}

TEST_F(PortSearch, CountsAPortThatIsListedAsUsbAsUsb) {
    const Rig rig(Link::kSerial, tracker, {.description = "USB Serial Port"});
    EXPECT_EQ(Find(), ZOCNX_USB);
    // One link at 115200 is enough: the result is USB by the port's description, not by the rate.
    EXPECT_THAT(host.rates, ElementsAre(115200));
}

TEST_F(PortSearch, TriesEachPortAgainAtTheRateOfAUsbVirtualPort) {
    Rig rig(Link::kSerial, tracker);
    rig.FallSilent();
    EXPECT_EQ(Find(), ZOCNX_NONE);
    EXPECT_EQ(err.Code(), ZOERR_NOT_FOUND);
    EXPECT_FALSE(host.DevConfig().SerialInfo().IsUsbCom());

    // The search above failed at 115200 and at 921600. In the next one the rig recovers just
    // before the 921600 link is made, so 115200 fails again and the higher rate succeeds.
    host.onLink = [&](unsigned long rate) {
        if (rate == 921600) rig.Recover();
    };
    EXPECT_EQ(Find(), ZOCNX_USB) << err.Parse();
    EXPECT_TRUE(host.DevConfig().SerialInfo().IsUsbCom());
    EXPECT_THAT(host.rates, ElementsAre(115200, 921600, 115200, 921600));
}

TEST_F(PortSearch, FindsAKelmardon) {
    VirtualTracker kelmardon(Model::kKelmardon);
    const Rig rig(Link::kSerial, kelmardon, {.port = 12});
    EXPECT_EQ(host.FindConnection(TRUE, &err), ZOCNX_SERIAL) << err.Parse();
    EXPECT_EQ(host.DevType(), ZOTRK_KELMARDON);
    EXPECT_EQ(Port(), 12);
}

TEST_F(PortSearch, ARateChangeReturnsToThePortThatWasFound) {
    const Rig rig(Link::kSerial, tracker, {.port = 7});
    ASSERT_EQ(host.FindConnection(TRUE, &err), ZOCNX_SERIAL) << err.Parse();
    EXPECT_TRUE(host.CmdSetSerialPortConfig({ZOBAUD_57600, ZOPARITY_NONE}, &err)) << err.Parse();
    EXPECT_THAT(host.rates, ElementsAre(115200, 57600));
    EXPECT_EQ(tracker.Snapshot().settings.baudCode, 6);
    EXPECT_EQ(Port(), 7);

    // Clearing the configuration must not lose the port: the change to 9600 has to reach the same
    // link, and the units command shows that replies still come.
    host.ClearConfig();
    EXPECT_TRUE(host.CmdSetSerialPortConfig({ZOBAUD_9600, ZOPARITY_NONE}, &err)) << err.Parse();
    EXPECT_TRUE(host.CmdSetUnits(TRUE, &err)) << err.Parse();
}

}  // namespace
}  // namespace zo::test
