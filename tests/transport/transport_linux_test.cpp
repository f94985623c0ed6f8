// What Wine cannot show: it lists no ports, keeps neither DTR, RTS nor the flow limits of a pseudo-terminal,
// and a program can neither count the allocations of a DLL nor read its own debug output.

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

#include "tests/support/allocations.h"
#include "tests/transport/harness.h"
#include "zocmdif/foundation/zodebug.h"
#include "zocmdif/platform/handle.h"

namespace zo::test {
namespace {

using Frames = OnBothLinks;
ZO_TEST_BOTH_LINKS(Frames);

TEST_P(Frames, CostNoAllocation) {
    stations = 16;
    Stream();
    const auto deliver = [&](std::size_t count) {
        // The target is fixed before the rig steps, so a frame that arrives at once is not counted
        // twice.
        const std::size_t total = owner.Count() + count;
        rig.Step(static_cast<int>(count));
        ASSERT_TRUE(Eventually([&] { return owner.Count() == total; }));
    };
    // The ring has 64 slots, so 70 frames use each of them once before counting begins, and
    // whatever is set up on first use is done. The 300 frames that follow go round more than four
    // times and must manage without any allocation.
    deliver(70);
    const AllocationCounter allocations;
    deliver(300);
    EXPECT_EQ(allocations.Count(), 0U);
}

TEST(SerialPort, ShowsItsStatusAndSettings) {
    Cable cable(Link::kSerial);
    const Handle port(CreateFileW(cable.Path().c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                                  OPEN_EXISTING, FILE_FLAG_OVERLAPPED, nullptr));
    ASSERT_TRUE(cable.Write(Text("12345")));
    ASSERT_TRUE(Eventually([&] {
        DWORD errors = 0;
        COMSTAT status = {};
        // The bytes may arrive a moment after the write, so the status is asked again until all
        // five are waiting. None is read, which is why the dump below still shows 5.
        return ClearCommError(port.Get(), &errors, &status) && status.cbInQue == 5;
    }));
    DCB line = {};
    // DumpDCB prints the structure it is given, so the values are set here and need not be those
    // of the port.
    line.BaudRate = 9600;
    line.fRtsControl = RTS_CONTROL_ENABLE;

    testing::internal::CaptureStderr();
    ZoDebug::ZODSetLevel(6);
    ZoCommSer::DumpComstat(port.Get());
    // The bad handle makes ClearCommError fail with error 6, the system's code for an invalid
    // handle, and the dump has to say so.
    ZoCommSer::DumpComstat(INVALID_HANDLE_VALUE);
    // The title contains a format specifier. It has to come out as plain text and must not be
    // taken for a format string.
    ZoCommSer::DumpDCB("50%s", line);
    ZoDebug::ZODSetLevel(0);
    const std::string shown = testing::internal::GetCapturedStderr();
    for (const char* part :
         {"_COMSTAT:\n\tfCtsHold:\t0\n", "\tcbInQue:\t5\n\tcbOutQue:\t0\n", "ClearCommError Error 6 ",
          "50%s DCB\n", "BaudRate = 9600", "fRtsControl =  1", "fOutX =  0"}) {
        EXPECT_THAT(shown, testing::HasSubstr(part));
    }
}

// Under Wine a pseudo-terminal shows DTR and RTS as its modem lines, of which it has none, and both limits
// are always 10. So only the Linux layer gives back what the link asked for.
TEST(SerialPort, IsOpenedWithDtrAndRtsOnAndTheFlowLimitsOfTheTracker) {
    const Rig rig(Link::kSerial);
    ZoCommSer link(nullptr, rig.Port(), 115200, 0);
    CZoError err;
    ASSERT_TRUE(link.Open(&err));

    DCB line = {};
    // The settings are read back from the system and not from the link, so they show what the port
    // was really given.
    ASSERT_TRUE(GetCommState(Inside::PortOf(link), &line));
    EXPECT_EQ(line.fDtrControl, DTR_CONTROL_ENABLE);
    EXPECT_EQ(line.fRtsControl, RTS_CONTROL_ENABLE);
    EXPECT_EQ(line.XonLim, 2048);
    EXPECT_EQ(line.XoffLim, 512);
}

TEST(PortList, DescribesEachPortAndSkipsTheIncomplete) {
    const Cable usb(Link::kSerial, {.port = 3, .description = "USB Serial Port"});
    const Cable nameless(Link::kSerial, {.port = 4});
    const Cable other(Link::kSerial, {.port = 5, .description = "Usb Bridge"});
    // Replaces the description of COM4 by one with a single entry, which leaves it incomplete, so
    // the list must skip that port. The temporary stream closes the file at the end of this
    // statement, before the ports are enumerated.
    std::ofstream(std::filesystem::path(std::getenv("ZO_DEVICE_DIR")) / "COM4.info") << "DeviceDesc=Port\n";

    ASSERT_TRUE(ZoCommSer::EnumPortsWdm());
    const auto ports = ZoCommSer::Ports().value();
    ASSERT_EQ(ports.size(), 2U);
    EXPECT_EQ(ports.front().strPortName, L"COM3");
    EXPECT_EQ(ports.front().strFriendlyName, L"USB Serial Port (COM3)");
    EXPECT_EQ(ports.front().strDevDesc, L"USB Serial Port");
    EXPECT_TRUE(ports.front().bUSB);
    EXPECT_EQ(ports.back().strPortName, L"COM5");
    // "USB Serial Port" counts as USB and "Usb Bridge" does not, so upper and lower case matter.
    EXPECT_FALSE(ports.back().bUSB);

    ZoCommSer link(nullptr);
    // The path from the list is enough to open the port; the link is never given a port number.
    link.SetPortName(ports.back().strDevPath.c_str(), ports.back().strFriendlyName.c_str());
    EXPECT_TRUE(link.Open(nullptr));
}

TEST(PortList, IsWholeWhileAnotherThreadReplacesIt) {
    const Cable cable(Link::kSerial);
    // Drops a list that an earlier test may have left, as it would not describe this cable.
    ZoCommSer::ClearPortsEnum();
    // Leaving the test, even by a failed assertion, asks this thread to stop and joins it. It is
    // declared after the cable, so it ends before the cable goes away.
    const std::jthread other([](const std::stop_token& stop) {
        while (!stop.stop_requested()) {
            ZoCommSer::ClearPortsEnum();
            ZoCommSer::EnumPortsWdm();
        }
    });
    for (int seen = 0; seen < 100;) {
        const auto ports = ZoCommSer::Ports();
        // Between clearing and enumerating there is no list, and such a look does not count. A
        // list that is there has to hold its one port, so a half-built one must never show.
        if (!ports) continue;
        ASSERT_EQ(ports->size(), 1U);
        ++seen;
    }
}

}  // namespace
}  // namespace zo::test
