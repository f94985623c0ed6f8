// What the Linux layer promises and Wine cannot judge, because it falls short of Windows there or has no
// such devices.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "tests/platform/helpers.h"
#include "tests/support/allocations.h"
#include "tests/support/cable.h"
#include "tests/support/message_window.h"

namespace zo::test {
namespace {

using testing::ElementsAre;

// Opens the device without touching its settings or time-outs, so a serial link runs here with
// whatever it starts with.
class LinuxDevice : public testing::TestWithParam<Link> {
protected:
    Cable m_cable{GetParam()};
    Handle m_device = OpenDevice(m_cable.Path());
};

INSTANTIATE_TEST_SUITE_P(, LinuxDevice, testing::Values(Link::kSerial, Link::kUsb),
                         testing::PrintToStringParamName());

TEST_P(LinuxDevice, HasOneUserAtATime) {
    // OpenDevice asks for no sharing, and the fixture already holds the device.
    EXPECT_EQ(ErrorOf(bool(OpenDevice(m_cable.Path()))), ERROR_ACCESS_DENIED);
    const PendingRead read(m_device, 1);
    m_device.Close();
    // Closing the handle must end the read that was pending on it. The event belongs to `read`, so
    // it can still be checked once the device is closed.
    EXPECT_TRUE(IsSignaled(read.Event()));
    EXPECT_TRUE(OpenDevice(m_cable.Path()));
}

TEST_P(LinuxDevice, PullingThePlugFailsThePendingReadAndEveryLaterOne) {
    PendingRead read(m_device, 1);
    m_cable.Unplug();
    EXPECT_EQ(read.Finish(), ERROR_DEVICE_NOT_CONNECTED);
    // This read may already fail when it starts; Finish then returns that error without waiting
    // for the event.
    EXPECT_EQ(PendingRead(m_device, 1).Finish(), ERROR_DEVICE_NOT_CONNECTED);

    m_cable.Replug();
    // The old handle is still open here, and must not keep a new user from the device that came
    // back.
    EXPECT_TRUE(OpenDevice(m_cable.Path()));
}

TEST_P(LinuxDevice, TheEndOfAThreadCancelsItsRead) {
    // The optional lets the read outlive the thread that starts it. It is built in place because
    // the system holds the address of its OVERLAPPED.
    std::optional<PendingRead> read;
    std::thread([&] { read.emplace(m_device, 1); }).join();
    EXPECT_EQ(read->Finish(), ERROR_OPERATION_ABORTED);
}

TEST_P(LinuxDevice, AThreadThatAsksForTheResultCompletesTheReadOfAnother) {
    PendingRead read(m_device, 1);
    m_cable.Write(Text("x"));
    DWORD count = 0;
    // The thread that began the read does nothing for it meanwhile, so the waiting thread must
    // fetch the byte itself. The join makes `count` readable afterwards.
    std::thread([&] { GetOverlappedResult(m_device.Get(), read.Overlapped(), &count, TRUE); }).join();
    EXPECT_EQ(count, 1u);
}

TEST_P(LinuxDevice, AWriteWithoutRoomGoesOnWhenTheDeviceReads) {
    const Bytes block(1000, 'b');
    OVERLAPPED overlapped{};
    // Starts at one block to count in advance the write that will be left pending. If 4 writes
    // succeed at once, the device must hear 1000 + 4 * 1000 = 5000 bytes.
    std::size_t written = block.size();
    // Each write that returns TRUE is complete, so the next can use the same OVERLAPPED. The loop
    // ends at the first write that finds too little room.
    while (WriteFile(m_device.Get(), block.data(), block.size(), nullptr, &overlapped)) {
        written += block.size();
    }
    ASSERT_EQ(GetLastError(), ERROR_IO_PENDING);

    // Reading makes the room that the pending write waits for. `written` no longer changes once
    // this thread runs.
    const std::jthread device([&] {
        std::size_t heard = 0;
        while (heard < written) heard += m_cable.Read().size();
        EXPECT_EQ(heard, written);
    });
    DWORD count = 0;
    EXPECT_TRUE(GetOverlappedResult(m_device.Get(), &overlapped, &count, TRUE));
    EXPECT_EQ(count, block.size());
}

TEST_P(LinuxDevice, ThePathOfAFrameDoesNotAllocate) {
    // The window, event and pipe are made before the counter, so that their own allocations stay
    // out of the count.
    const MessageWindow window;
    const Handle event = NewEvent(FALSE);
    const Handle pipe(CreateNamedPipeW(L"//./pipe/Frames", PIPE_ACCESS_OUTBOUND,
                                       PIPE_TYPE_MESSAGE | PIPE_NOWAIT, 1, 0, 0, 0, nullptr));
    const Handle reader = OpenDevice(L"//./pipe/Frames");
    const auto ignore = [](DWORD, DWORD, OVERLAPPED*) {};

    // From here on, allocations of this thread count, except those under Uncounted. Each round
    // takes byte i from the device through the event, the pipe and the message queue, and finds it
    // again in wParam.
    const AllocationCounter allocations(AllocationCounter::kThisThread);
    for (int i = 0; i < 100; ++i) {
        BYTE frame = 0;
        OVERLAPPED overlapped{};
        ASSERT_TRUE(ReadFileEx(m_device.Get(), &frame, 1, &overlapped, ignore));
        {
            // The cable stands in for the outside world, so what its Write allocates is no part of
            // the path under test.
            const Uncounted cables;
            m_cable.Write(U8(i));
        }
        ASSERT_EQ(SleepEx(kPatienceMs, TRUE), WAIT_IO_COMPLETION);
        SetEvent(event.Get());
        ASSERT_TRUE(Await(event));
        // The event resets itself when a wait succeeds, so the Await above must have used up the
        // signal.
        ASSERT_FALSE(IsSignaled(event));

        DWORD count = 0;
        MSG message{};
        ASSERT_TRUE(WriteFile(pipe.Get(), &frame, 1, &count, nullptr));
        ASSERT_TRUE(ReadFile(reader.Get(), &frame, 1, &count, nullptr));
        ASSERT_TRUE(PostMessageW(window.Handle(), WM_USER, frame, 0));
        ASSERT_TRUE(GetMessageW(&message, nullptr, 0, 0));
        ASSERT_EQ(message.wParam, static_cast<WPARAM>(i));
    }
    EXPECT_EQ(allocations.Count(), 0u);
}

TEST(LinuxUsb, ReadsOneTransferAtATime) {
    Cable cable(Link::kUsb);
    const Handle device = OpenDevice(cable.Path());
    // The empty transfer in the middle must give a successful read of 0 bytes, neither skipped nor
    // taken for an error.
    const Bytes transfers[] = {Text("first"), {}, Text("last")};
    for (const Bytes& transfer : transfers) cable.Write(transfer);
    // Unplugged before the first read: what has already been sent must still be delivered. Each
    // read has room for 100 bytes, yet must stop at the end of its transfer.
    cable.Unplug();
    for (const Bytes& transfer : transfers) EXPECT_EQ(PendingRead(device, 100).Result(), transfer);
}

TEST(LinuxSerial, TakesEveryParityButNoUnknownRate) {
    const Cable cable(Link::kSerial);
    const Handle port = OpenDevice(cable.Path());
    DCB settings{};
    ASSERT_TRUE(GetCommState(port.Get(), &settings));
    // ODDPARITY comes twice so that a call which changes nothing is tried as well.
    for (const BYTE parity : {ODDPARITY, ODDPARITY, EVENPARITY, NOPARITY}) {
        settings.Parity = parity;
        EXPECT_TRUE(SetCommState(port.Get(), &settings));
    }
    settings.BaudRate = 12345;
    EXPECT_EQ(ErrorOf(SetCommState(port.Get(), &settings)), ERROR_INVALID_PARAMETER);
}

TEST(LinuxSerial, TimeOutsEndTransfersWithWhatTheyHave) {
    const Cable cable(Link::kSerial);
    const Handle port = OpenDevice(cable.Path());
    // A read waits 30 ms for its first byte, and a write gets 30 ms in all, whatever its length.
    COMMTIMEOUTS timeouts{MAXDWORD, MAXDWORD, kGlanceMs, 0, kGlanceMs};
    ASSERT_TRUE(SetCommTimeouts(port.Get(), &timeouts));
    EXPECT_EQ(PendingRead(port, 100).Result(), Bytes());

    // Nobody reads the far end, so a million bytes are meant to be more than the port can take
    // before the time is up.
    const Bytes flood = Zeros(1'000'000);
    DWORD count = 0;
    EXPECT_TRUE(WriteFile(port.Get(), flood.data(), flood.size(), &count, nullptr));
    EXPECT_GT(count, 0u);
    EXPECT_LT(count, flood.size());
}

TEST(LinuxMessages, AQueueHoldsTenThousand) {
    const MessageWindow window;
    for (int i = 0; i < 10000; ++i) ASSERT_TRUE(PostMessageW(window.Handle(), WM_USER, 0, 0));
    // The queue is full at 10000 messages. Taking one out below makes room for exactly one more.
    EXPECT_EQ(ErrorOf(PostMessageW(window.Handle(), WM_USER, 0, 0)), ERROR_NOT_ENOUGH_QUOTA);
    MSG message{};
    GetMessageW(&message, nullptr, 0, 0);
    EXPECT_TRUE(PostMessageW(window.Handle(), WM_USER, 0, 0));
}

/// The path, port name, friendly name and description of a listed port, with "-" for what it lacks.
std::wstring Describe(HDEVINFO list, SP_DEVICE_INTERFACE_DATA& found) {
    DWORD size = 0;
    // Called without a buffer just to learn the size of the record, so its failure is expected.
    SetupDiGetDeviceInterfaceDetailW(list, &found, nullptr, 0, &size, nullptr);
    Bytes record(size);
    auto* detail = reinterpret_cast<SP_DEVICE_INTERFACE_DETAIL_DATA_W*>(record.data());
    // cbSize names the fixed part of the structure, not the whole record; the path begins right
    // behind this field.
    detail->cbSize = sizeof *detail;
    SP_DEVINFO_DATA device{sizeof device, {}, 0, 0};
    EXPECT_TRUE(SetupDiGetDeviceInterfaceDetailW(list, &found, detail, size, nullptr, &device));
    std::wstring line = reinterpret_cast<wchar_t*>(record.data() + sizeof detail->cbSize);

    wchar_t text[64];
    auto* bytes = reinterpret_cast<BYTE*>(text);
    // The query in the argument runs first and fills `text`, so the lambda sees its result. The
    // three queries share that buffer.
    const auto add = [&](bool present) { line += L'|' + std::wstring(present ? text : L"-"); };
    HKEY key = SetupDiOpenDevRegKey(list, &device, DICS_FLAG_GLOBAL, 0, DIREG_DEV, KEY_READ);
    // Goes in as the room in bytes, and still holds the size of the record from above.
    size = sizeof text;
    add(RegQueryValueExW(key, L"PortName", nullptr, nullptr, bytes, &size) == ERROR_SUCCESS);
    RegCloseKey(key);
    for (const DWORD property : {SPDRP_FRIENDLYNAME, SPDRP_DEVICEDESC}) {
        add(SetupDiGetDeviceRegistryPropertyW(list, &device, property, nullptr, bytes, sizeof text, nullptr));
    }
    return line;
}

TEST(LinuxPorts, AreListedByNumberWithWhatTheirInfoFilesGive) {
    // Created out of order, with numbers of one and two digits: sorted as text, COM10 would come
    // before COM9.
    const Cable described(Link::kSerial, {.port = 10, .description = "USB Port"});
    const Cable plain(Link::kSerial, {.port = 9});
    const Cable incomplete(Link::kSerial, {.port = 11});
    const Cable notAPort(Link::kUsb);
    const std::string folder = std::getenv("ZO_DEVICE_DIR");
    // Without its file COM9 must still be listed, under default names. COM11 keeps a file with
    // nothing but a description, so its port name and friendly name come out as "-".
    std::remove((folder + "/COM9.info").c_str());
    std::ofstream(folder + "/COM11.info") << "DeviceDesc=Odd\n";

    const GUID ports = {0x86E0D1E0, 0x8089, 0x11D0, {0x9C, 0xE4, 0x08, 0x00, 0x3E, 0x30, 0x1F, 0x73}};
    HDEVINFO list = SetupDiGetClassDevsW(&ports, nullptr, nullptr, DIGCF_PRESENT | DIGCF_DEVICEINTERFACE);
    std::vector<std::wstring> lines;
    SP_DEVICE_INTERFACE_DATA found{sizeof found, {}, 0, 0};
    // One line is added for each port found, so the number of lines is also the next index.
    while (SetupDiEnumDeviceInterfaces(list, nullptr, &ports, lines.size(), &found)) {
        lines.push_back(Describe(list, found));
    }
    EXPECT_EQ(GetLastError(), ERROR_NO_MORE_ITEMS);
    EXPECT_TRUE(SetupDiDestroyDeviceInfoList(list));

    EXPECT_THAT(lines, ElementsAre(LR"(\\.\COM9|COM9|Serial Port (COM9)|Serial Port)",
                                   LR"(\\.\COM10|COM10|USB Port (COM10)|USB Port)", LR"(\\.\COM11|-|-|Odd)"));
}

TEST(LinuxHandlesDeathTest, StillWorkInStaticDestructors) {
    struct LateUser {
        ~LateUser() {
            // Runs while the process exits, and needs events, threads and waits to work even then.
            // The text appears if both waits succeed, and the test looks for it.
            const Handle event = NewEvent();
            auto set = [&] { SetEvent(event.Get()); };
            const Handle thread = StartThread(set);
            if (Await(event) && Await(thread)) OutputDebugStringW(L"still w\u00F6rking");
        }
    };
    const auto exitWithALateUser = [] {
        // Static objects are destroyed in the reverse order of their construction, so `user` must
        // come first to be destroyed last.
        static const LateUser user;
        IsSignaled(NewEvent());  // What this sets up would be destroyed before `user`.
        std::exit(0);
    };
    // The threadsafe style starts the test program afresh for the child instead of going on from a
    // bare fork, which matters in a process that may have threads.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(exitWithALateUser(), testing::ExitedWithCode(0), "still w\xC3\xB6rking");
}

}  // namespace
}  // namespace zo::test
