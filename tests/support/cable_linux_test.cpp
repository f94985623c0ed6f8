// Wine lists no ports, and gives no test a port number of its choice.
#include "tests/support/cable.h"

#include <gmock/gmock.h>

#include <string>
#include <vector>

#include "zocmdif/platform/win32.h"

namespace zo::test {
namespace {

std::vector<std::wstring> ListedPorts(DWORD property) {
    constexpr GUID kComPorts{0x86E0D1E0, 0x8089, 0x11D0, {0x9C, 0xE4, 0x08, 0x00, 0x3E, 0x30, 0x1F, 0x73}};
    const HDEVINFO list =
        SetupDiGetClassDevsW(&kComPorts, nullptr, nullptr, DIGCF_PRESENT | DIGCF_DEVICEINTERFACE);
    std::vector<std::wstring> texts;
    SP_DEVICE_INTERFACE_DATA port{sizeof port, {}, 0, 0};
    // Each port found adds one text, so the size doubles as the next index: two ports are read at
    // 0 and 1, and the call for 2 fails and ends the loop.
    while (SetupDiEnumDeviceInterfaces(list, nullptr, &kComPorts, texts.size(), &port)) {
        SP_DEVINFO_DATA device{sizeof device, {}, 0, 0};
        // Called without a buffer, for the device data it fills in, which the property query
        // needs.
        SetupDiGetDeviceInterfaceDetailW(list, &port, nullptr, 0, nullptr, &device);
        wchar_t text[100] = L"";
        SetupDiGetDeviceRegistryPropertyW(list, &device, property, nullptr, reinterpret_cast<BYTE*>(text),
                                          sizeof text, nullptr);
        texts.emplace_back(text);
    }
    SetupDiDestroyDeviceInfoList(list);
    return texts;
}

TEST(Cable, IsListedUnderItsNumberAndDescriptionWhilePluggedIn) {
    Cable adapter(Link::kSerial, {.port = 7, .description = "USB Serial Port"});
    const Cable plain(Link::kSerial, {.port = 3});
    // ElementsAre also checks the order: COM3 comes first although COM7 was plugged in before it.
    EXPECT_THAT(ListedPorts(SPDRP_FRIENDLYNAME),
                testing::ElementsAre(L"Communications Port (COM3)", L"USB Serial Port (COM7)"));

    // Unplugging destroys the endpoint, which removes its link and info file, so COM3 alone
    // remains.
    adapter.Unplug();
    EXPECT_THAT(ListedPorts(SPDRP_DEVICEDESC), testing::ElementsAre(L"Communications Port"));
}

}  // namespace
}  // namespace zo::test
