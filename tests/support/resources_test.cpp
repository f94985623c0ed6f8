/*
 * Checks both measurements against a known load: one open event, and one thread that spins until
 * its jthread is destroyed.
 */
#include "tests/support/resources.h"

#include <gtest/gtest.h>

#include <stop_token>
#include <thread>

#include "tests/support/wait.h"
#include "zocmdif/platform/win32.h"

namespace zo::test {
namespace {

using namespace std::chrono_literals;

TEST(Resources, AnOpenEventIsCounted) {
    const int before = HeldResources().handles;
    const HANDLE event = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    EXPECT_GT(HeldResources().handles, before);
    CloseHandle(event);
    EXPECT_EQ(HeldResources().handles, before);
}

TEST(Resources, TheTimeOfOtherThreadsIsCounted) {
    const auto before = ProcessorTime();
    std::jthread spinner([](const std::stop_token& stop) {
        while (!stop.stop_requested()) continue;
    });
    // Each try measures for 100 ms while the spinner goes on, so the 200 ms can add up over tries
    // on a busy machine.
    EXPECT_TRUE(Eventually([&] { return BusyCores(100ms) > 0.05 && ProcessorTime() - before > 200ms; }));
}

}  // namespace
}  // namespace zo::test
