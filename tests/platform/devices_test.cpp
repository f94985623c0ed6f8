/*
 * Runs overlapped reads, writes, cancellations and an unplug against a device at the host end of a
 * Cable, once over a serial link and once over USB. The fixture opens the cable's path, and the
 * tests then play both sides: the host through m_device, the far end through m_cable. A read
 * reports its end through an event, as in PendingRead, or through a completion routine, as in
 * AlertableRead. Two further tests cover the settings, queue counts and time-outs of a serial port
 * alone.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <optional>
#include <thread>

#include "tests/platform/helpers.h"
#include "tests/support/cable.h"

namespace zo::test {
namespace {

/// A ReadFileEx whose completion routine finds it through hEvent.
struct AlertableRead {
    bool Start(const Handle& file) {
        // ReadFileEx does not use hEvent itself, so the field is free to carry this pointer. The
        // object must stay where it is until the routine has run.
        overlapped.hEvent = this;
        return ReadFileEx(file.Get(), bytes.data(), bytes.size(), &overlapped, OnComplete);
    }

    static void CALLBACK OnComplete(DWORD error, DWORD count, OVERLAPPED* overlapped) {
        auto& read = *static_cast<AlertableRead*>(overlapped->hEvent);
        read.error = static_cast<int>(error);
        read.bytes.resize(count);
    }

    Bytes bytes = Zeros(100);
    OVERLAPPED overlapped{};
    // Stays empty until the routine has run, which tells an open read from one that ended with
    // ERROR_SUCCESS.
    std::optional<int> error;
};

class Device : public testing::TestWithParam<Link> {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_device);
        if (GetParam() == Link::kUsb) return;
        DCB settings{};
        // With MAXDWORD in the first two fields a read ends as soon as it has some bytes, and
        // waits at most kPatienceMs for the first. The zeros leave writes without a time limit.
        COMMTIMEOUTS firstBytes{MAXDWORD, MAXDWORD, kPatienceMs, 0, 0};
        ASSERT_TRUE(GetCommState(m_device.Get(), &settings));
        settings.ByteSize = 8;
        // XON/XOFF handling would take bytes 0x11 and 0x13 for flow control, and one test sends
        // all 256 values.
        settings.fInX = settings.fOutX = FALSE;
        ASSERT_TRUE(SetCommState(m_device.Get(), &settings));
        ASSERT_TRUE(SetCommTimeouts(m_device.Get(), &firstBytes));
    }

    /// Sends from another thread, since a cable may wait for the host to read.
    [[nodiscard]] std::jthread Send(const Bytes& bytes) {
        // The lambda holds its own copy of the bytes, and the jthread joins when the caller's
        // variable goes out of scope.
        return std::jthread([this, bytes] { EXPECT_TRUE(m_cable.Write(bytes)); });
    }

    Bytes ReadAll(std::size_t size, std::size_t step) {
        Bytes bytes;
        // A failed read may add no bytes, so HasFailure keeps the loop from running forever. For
        // 256 bytes in steps of 100 the requests are 100, 100 and 56 if each is filled.
        while (bytes.size() < size && !HasFailure()) {
            bytes += PendingRead(m_device, std::min(step, size - bytes.size())).Result();
        }
        return bytes;
    }

    Bytes Heard(std::size_t size) {
        Bytes bytes;
        while (bytes.size() < size) bytes += m_cable.Read();
        return bytes;
    }

    // Declared before m_device, which needs its path; the handle is therefore also closed before
    // the cable goes.
    Cable m_cable{GetParam()};
    Handle m_device = OpenDevice(m_cable.Path());
};

INSTANTIATE_TEST_SUITE_P(, Device, testing::Values(Link::kSerial, Link::kUsb),
                         testing::PrintToStringParamName());

TEST_P(Device, CarriesEveryByteBothWaysAndKeepsWhatAReadHasNoRoomFor) {
    Bytes all(256);
    std::iota(all.begin(), all.end(), 0);
    ASSERT_EQ(Write(m_device, all), ERROR_SUCCESS);
    EXPECT_EQ(Heard(all.size()), all);

    const std::jthread sender = Send(all);
    // Reads of 100 are smaller than the 256 bytes sent, so what one read leaves over must be there
    // for the next.
    EXPECT_EQ(ReadAll(all.size(), 100), all);
}

TEST_P(Device, AReadIsPendingUntilBytesArrive) {
    PendingRead read(m_device, 1);
    ASSERT_TRUE(read.WasPending());
    EXPECT_EQ(WaitForSingleObject(read.Event().Get(), kGlanceMs), WAIT_TIMEOUT);
    DWORD count = 0;
    EXPECT_EQ(ErrorOf(GetOverlappedResult(m_device.Get(), read.Overlapped(), &count, FALSE)),
              ERROR_IO_INCOMPLETE);

    const std::jthread sender = Send(Text("x"));
    EXPECT_EQ(read.Result(), Text("x"));
}

TEST_P(Device, ACancelledReadTakesNoBytes) {
    PendingRead read(m_device, 100);
    // CancelIo reaches just the requests of the calling thread, so this one must leave the read
    // pending.
    std::thread([&] { CancelIo(m_device.Get()); }).join();
    EXPECT_FALSE(IsSignaled(read.Event()));

    ASSERT_TRUE(CancelIo(m_device.Get()));
    EXPECT_EQ(read.Finish(), ERROR_OPERATION_ABORTED);
    EXPECT_EQ(ErrorOf(CancelIoEx(m_device.Get(), read.Overlapped())), ERROR_NOT_FOUND);

    const std::jthread sender = Send(Text("next"));
    EXPECT_EQ(ReadAll(4, 4), Text("next"));
}

TEST_P(Device, AnotherThreadCanEndTheWaitForARead) {
    PendingRead read(m_device, 100);
    const std::jthread canceller([&] {
        // Gives the main thread time to enter the wait below, so that the cancellation ends a wait
        // already begun.
        Sleep(kGlanceMs);
        EXPECT_TRUE(CancelIoEx(m_device.Get(), nullptr));
    });
    DWORD count = 0;
    EXPECT_EQ(ErrorOf(GetOverlappedResult(m_device.Get(), read.Overlapped(), &count, TRUE)),
              ERROR_OPERATION_ABORTED);
}

TEST_P(Device, ACompletionRoutineRunsOnlyInAnAlertableSleep) {
    AlertableRead read;
    read.bytes.resize(1);
    ASSERT_TRUE(read.Start(m_device));
    EXPECT_EQ(SleepEx(kGlanceMs, TRUE), 0u);

    const std::jthread sender = Send(Text("x"));
    // A plain Sleep is not alertable: the byte may have arrived, but the routine has to wait for
    // the SleepEx below.
    Sleep(kGlanceMs);
    EXPECT_FALSE(read.error);
    EXPECT_EQ(SleepEx(kPatienceMs, TRUE), WAIT_IO_COMPLETION);
    EXPECT_EQ(read.error, ERROR_SUCCESS);
    EXPECT_EQ(read.bytes, Text("x"));
}

TEST_P(Device, ACompletionRoutineLearnsOfACancellation) {
    AlertableRead read;
    ASSERT_TRUE(read.Start(m_device));
    ASSERT_TRUE(CancelIo(m_device.Get()));
    // A cancelled read still queues its routine. Sleeping here also keeps `read` alive until the
    // system has finished with it.
    EXPECT_EQ(SleepEx(kPatienceMs, TRUE), WAIT_IO_COMPLETION);
    EXPECT_EQ(read.error, ERROR_OPERATION_ABORTED);
}

TEST_P(Device, PullingThePlugFailsWritesAndTakesTheNameAway) {
    m_cable.Unplug();
    EXPECT_NE(Write(m_device, Text("x")), ERROR_SUCCESS);
    // The temporary handle lives to the end of the whole expression, so ErrorOf reads the last
    // error before its destructor runs.
    EXPECT_EQ(ErrorOf(bool(OpenDevice(m_cable.Path()))), ERROR_FILE_NOT_FOUND);
}

TEST(SerialPort, KeepsItsRateAndCountsAndPurgesItsInput) {
    Cable cable(Link::kSerial);
    const Handle port = OpenDevice(cable.Path());
    DCB settings{};
    ASSERT_TRUE(GetCommState(port.Get(), &settings));
    settings.BaudRate = 115200;
    settings.ByteSize = 8;
    ASSERT_TRUE(SetCommState(port.Get(), &settings));
    // Cleared so that the rate checked below can come from the port alone.
    settings = {};
    ASSERT_TRUE(GetCommState(port.Get(), &settings));
    EXPECT_EQ(settings.BaudRate, 115200u);
    DWORD lines = 0;
    EXPECT_TRUE(GetCommModemStatus(port.Get(), &lines));

    const auto queued = [&] {
        COMSTAT status{};
        EXPECT_TRUE(ClearCommError(port.Get(), nullptr, &status));
        return status.cbInQue;
    };
    cable.Write(Text("stale"));
    // The bytes cross the cable in their own time, so the count is polled until all 5 are queued.
    // Reading 2 then leaves 3, and the purge leaves 0.
    ASSERT_TRUE(Eventually([&] { return queued() == 5; }));
    EXPECT_EQ(PendingRead(port, 2).Result(), Text("st"));
    EXPECT_EQ(queued(), 3u);
    ASSERT_TRUE(PurgeComm(port.Get(), PURGE_RXCLEAR));
    EXPECT_EQ(queued(), 0u);
}

TEST(SerialPort, GivesBackTheTimeOutsItWasGiven) {
    const Cable cable(Link::kSerial);
    const Handle port = OpenDevice(cable.Path());
    // Each field has a value of its own, so that none can pass for another.
    COMMTIMEOUTS given{MAXDWORD, 2, 3, 4, 5};
    ASSERT_TRUE(SetCommTimeouts(port.Get(), &given));

    COMMTIMEOUTS kept{};
    ASSERT_TRUE(GetCommTimeouts(port.Get(), &kept));
    EXPECT_EQ(kept.ReadIntervalTimeout, MAXDWORD);
    EXPECT_EQ(kept.ReadTotalTimeoutMultiplier, 2u);
    EXPECT_EQ(kept.ReadTotalTimeoutConstant, 3u);
    EXPECT_EQ(kept.WriteTotalTimeoutMultiplier, 4u);
    EXPECT_EQ(kept.WriteTotalTimeoutConstant, 5u);
}

}  // namespace
}  // namespace zo::test
