// The host's side of these tests is bare Win32, so they judge the cables and not the library.
#include "tests/support/rig.h"

#include <gmock/gmock.h>

#include <chrono>
#include <optional>
#include <thread>

#include "tests/support/resources.h"
#include "tests/support/scripted_device.h"
#include "tests/support/wait.h"
#include "zocmdif/platform/win32.h"

namespace zo::test {
namespace {

using namespace std::chrono_literals;

class Host {
public:
    explicit Host(const std::wstring& path)
        : m_file(CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                             FILE_FLAG_OVERLAPPED, nullptr)) {
        // A serial read ends with the first bytes. USB refuses the call and does so anyway.
        COMMTIMEOUTS timeouts{MAXDWORD, MAXDWORD, kPatienceMs, 0, kPatienceMs};
        SetCommTimeouts(m_file, &timeouts);
        m_overlapped.hEvent = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    }

    ~Host() {
        if (IsOpen()) CloseHandle(m_file);
        CloseHandle(m_overlapped.hEvent);
    }

    bool IsOpen() const { return m_file != INVALID_HANDLE_VALUE; }

    HANDLE File() const { return m_file; }

    void Write(const Bytes& bytes) {
        Started(WriteFile(m_file, bytes.data(), bytes.size(), nullptr, &m_overlapped));
        EXPECT_EQ(Finish(), bytes.size());
    }

    void BeginRead(std::size_t most) {
        m_input.resize(most);
        Started(ReadFile(m_file, m_input.data(), most, nullptr, &m_overlapped));
    }

    Bytes EndRead() { return {m_input.begin(), m_input.begin() + Finish()}; }

    Bytes ReadOnce(std::size_t most = 1000) {
        BeginRead(most);
        return EndRead();
    }

    Bytes Read(std::size_t count) {
        Bytes bytes;
        while (bytes.size() < count) {
            const Bytes more = ReadOnce(count - bytes.size());
            if (more.empty()) break;
            bytes += more;
        }
        return bytes;
    }

private:
    void Started(BOOL result) { m_started = result || GetLastError() == ERROR_IO_PENDING; }

    DWORD Finish() {
        if (!m_started) return 0;
        if (WaitForSingleObject(m_overlapped.hEvent, kPatienceMs) != WAIT_OBJECT_0) {
            ADD_FAILURE() << "the operation never ended";
            CancelIo(m_file);
        }
        DWORD count = 0;
        GetOverlappedResult(m_file, &m_overlapped, &count, TRUE);
        return count;
    }

    const HANDLE m_file;
    OVERLAPPED m_overlapped{};
    bool m_started = false;
    Bytes m_input;
};

Bytes Frame(int number) { return Record("CV", 1, 'C', U32(number) + Zeros(500)); }

class RigTest : public testing::TestWithParam<Link> {
protected:
    RigTest() {
        device.On(Text("ping\r"), Text("pong"));
        device.OnTick(Frame);
    }

    void ExpectAnswer() {
        host->Write(Text("ping\r"));
        EXPECT_EQ(host->Read(4), Text("pong"));
    }

    /// What was queued before the marker would arrive before it.
    void ExpectNothingWasSent() {
        rig.Send(Text("mark"));
        EXPECT_EQ(host->Read(4), Text("mark"));
    }

    ScriptedDevice device;
    Rig rig{GetParam(), device};
    std::optional<Host> host{rig.Path()};
};

INSTANTIATE_TEST_SUITE_P(Links, RigTest, testing::Values(Link::kSerial, Link::kUsb),
                         testing::PrintToStringParamName());

TEST_P(RigTest, CarriesEveryByteValueBothWays) {
    Bytes all;
    for (int value = 0; value < 256; ++value) all += U8(value);
    device.On(all, all);

    host->Write(Bytes(all.begin(), all.begin() + 100));
    host->Write(Bytes(all.begin() + 100, all.end()));

    EXPECT_EQ(host->Read(all.size()), all);
    EXPECT_EQ(rig.Received(), all);
}

TEST_P(RigTest, KeepsFramesInOrderForAHostThatReadsLate) {
    constexpr int kMoreThanTheSystemHolds = 1000;
    rig.Step(kMoreThanTheSystemHolds);
    for (int n = 0; n < kMoreThanTheSystemHolds; ++n) ASSERT_EQ(host->Read(Frame(n).size()), Frame(n));
    ASSERT_TRUE(rig.WaitUntilSent());
    ExpectNothingWasSent();

    rig.SetFrameRate(240);
    for (int n = 1000; n < 1010; ++n) ASSERT_EQ(host->Read(Frame(n).size()), Frame(n));
}

TEST_P(RigTest, ServesAHostThatComesAndGoes) {
    constexpr int kVisits = 100;
    for (int visit = 0; visit < kVisits; ++visit) {
        ExpectAnswer();
        host->Write(Text("bye"));
        host.emplace(rig.Path());
        ASSERT_TRUE(host->IsOpen());
        ExpectNothingWasSent();
    }
    EXPECT_TRUE(rig.WaitFor(Text("ping\rbye"), kVisits));
}

TEST_P(RigTest, DamagesTheChosenBytesOnly) {
    rig.Send(Text("ab"));
    rig.Corrupt(1, 0x20);
    rig.Drop(3, 2);
    rig.Split(3);
    rig.Delay(20ms);
    const auto start = std::chrono::steady_clock::now();
    rig.Send(Text("cdef"));
    rig.Send(Text("ghijk"));

    EXPECT_EQ(host->Read(9), Text("abcDehijk"));
    EXPECT_GE(std::chrono::steady_clock::now() - start, 40ms);
}

TEST_P(RigTest, ASilentDeviceHearsAndSaysNothingUntilItIsBack) {
    rig.FallSilent();
    host->Write(Text("ping\r"));
    ASSERT_TRUE(rig.WaitFor(Text("ping\r")));
    rig.Step();
    ExpectNothingWasSent();

    rig.Recover();
    ExpectAnswer();

    const auto start = std::chrono::steady_clock::now();
    rig.Restart(100ms);
    rig.SetFrameRate(240);
    EXPECT_EQ(host->Read(Frame(0).size()), Frame(0));
    EXPECT_GE(std::chrono::steady_clock::now() - start, 100ms);
}

TEST_P(RigTest, BabblesInPlaceOfTheDevice) {
    rig.Babble(Bytes(100, '#'));
    host->Write(Text("ping\r"));
    ASSERT_TRUE(rig.WaitFor(Text("ping\r")));
    EXPECT_EQ(host->Read(10000), Bytes(10000, '#'));
}

TEST_P(RigTest, UnpluggingEndsAPendingReadAndTakesTheNameUntilReplugged) {
    ExpectAnswer();
    host->BeginRead(100);
    rig.Unplug();
    EXPECT_EQ(host->EndRead(), Bytes());
    EXPECT_FALSE(Host(rig.Path()).IsOpen());
    rig.Send(Text("lost"));

    rig.Replug();
    host.emplace(rig.Path());
    ExpectAnswer();
}

TEST_P(RigTest, EndsAndLeavesNothingBehindThoughTheHostNeverReads) {
    const auto flood = [&] {
        Rig other(GetParam(), device, {.driver = "OTHERUSBDRV"});
        Host deaf(other.Path());
        other.Step(1000);
        EXPECT_FALSE(deaf.ReadOnce().empty());
        EXPECT_LT(BusyCores(200ms), 0.5);
        return HeldResources();
    };
    ExpectAnswer();
    const Resources before = HeldResources();
    const Resources during = flood();

    EXPECT_EQ(during.threads, before.threads + 2);
    EXPECT_GT(during.handles, before.handles);
    EXPECT_TRUE(Eventually([&] { return HeldResources() == before; }))
        << before << ", then " << HeldResources();
}

TEST(SerialRig, IsAPortOfItsOwnThatCanBeSetUp) {
    Rig rig(Link::kSerial);
    EXPECT_NE(rig.Port(), Rig(Link::kSerial).Port());
    Host host(LR"(\\.\COM)" + std::to_wstring(rig.Port()));

    DCB settings{};
    ASSERT_TRUE(GetCommState(host.File(), &settings));
    settings.BaudRate = 115200;
    settings.fDtrControl = DTR_CONTROL_ENABLE;
    settings.fRtsControl = RTS_CONTROL_ENABLE;
    EXPECT_TRUE(SetCommState(host.File(), &settings));
    DWORD modemLines = 0;
    EXPECT_TRUE(GetCommModemStatus(host.File(), &modemLines));
}

TEST(UsbRig, KeepsTransfersApart) {
    Rig rig(Link::kUsb);
    Host host(LR"(\\.\CRVNUSBDRV)");
    rig.Send(Text("one"));
    rig.Split(2);
    rig.Send(Text("three"));

    for (const char* transfer : {"one", "th", "re", "e"}) {
        std::this_thread::sleep_for(20ms);  // Time for them to merge, if they could.
        EXPECT_EQ(host.ReadOnce(), Text(transfer));
    }
}

}  // namespace
}  // namespace zo::test
