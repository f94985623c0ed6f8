/*
 * Checks what a serial link sets up in the system's port. The tests open a rig's port by number or
 * by path, then ask Win32 through the link's own handle, which OpenPort exposes, for the line
 * settings and time-outs. The others check that the path of a USB driver device is refused and
 * left closed, and that the port list lives from enumeration until it is cleared.
 */
#include "tests/transport/harness.h"

namespace zo::test {
namespace {

class OpenPort : public ZoCommSer {
public:
    OpenPort() : ZoCommSer(nullptr) {}
    HANDLE Handle() const { return m_hCnx; }
};

TEST(SerialPort, OpensByPathWithTheLineSetUp) {
    const Rig rig(Link::kSerial);
    OpenPort link;
    CZoError err;
    ASSERT_TRUE(link.Open(rig.Port(), 19200, 0, &err));
    ASSERT_TRUE(link.Close(&err));
    // The first Open went by port number and set 19200 baud. This one goes by path and names no
    // rate, so finding 19200 below shows that the link keeps its settings when only the name
    // changes.
    link.SetPortName(rig.Path().c_str(), L"The tracker's port");
    ASSERT_TRUE(link.Open(&err));

    DCB line = {};
    ASSERT_TRUE(GetCommState(link.Handle(), &line));
    EXPECT_EQ(line.BaudRate, 19200U);
    EXPECT_EQ(line.ByteSize, 8);
    EXPECT_EQ(line.Parity, NOPARITY);
    EXPECT_EQ(line.StopBits, ONESTOPBIT);
    EXPECT_FALSE(line.fOutxCtsFlow || line.fOutxDsrFlow || line.fOutX || line.fInX);
}

TEST(SerialPort, IsOpenedWithTheTimeOutsOfTheTracker) {
    // A read gives at once what has come, or else waits this long for a first byte.
    constexpr DWORD kFirstByteMs = 100;
    constexpr DWORD kWriteMs = 500;
    const Rig rig(Link::kSerial);
    OpenPort link;
    CZoError err;
    ASSERT_TRUE(link.Open(rig.Port(), 115200, 0, &err));

    COMMTIMEOUTS timeouts = {};
    ASSERT_TRUE(GetCommTimeouts(link.Handle(), &timeouts));
    EXPECT_EQ(timeouts.ReadIntervalTimeout, MAXDWORD);
    EXPECT_EQ(timeouts.ReadTotalTimeoutMultiplier, MAXDWORD);
    EXPECT_EQ(timeouts.ReadTotalTimeoutConstant, kFirstByteMs);
    EXPECT_EQ(timeouts.WriteTotalTimeoutMultiplier, 0u);
    EXPECT_EQ(timeouts.WriteTotalTimeoutConstant, kWriteMs);
}

TEST(SerialPort, IsClosedAgainWhenItIsAUsbDriverDevice) {
    const Rig rig(Link::kUsb);
    OpenPort link;
    CZoError err;
    link.SetPortName(rig.Path().c_str(), nullptr);
    EXPECT_FALSE(link.Open(&err));
    EXPECT_EQ(err.Code(), ZOERR_CNX_CONFIG);
    EXPECT_FALSE(link.Connected());
}

TEST(PortList, ExistsFromEnumerationUntilCleared) {
    ZoCommSer::EnumPortsWdm();
    EXPECT_TRUE(ZoCommSer::Ports());
    ZoCommSer::ClearPortsEnum();
    // The second call finds no list and must do no harm.
    ZoCommSer::ClearPortsEnum();
    EXPECT_FALSE(ZoCommSer::Ports());
}

}  // namespace
}  // namespace zo::test
