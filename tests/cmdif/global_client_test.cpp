// A program of its own, since what matters here happens before and after main.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <optional>

#include "tests/support/connected.h"
#include "tests/support/message_window.h"

namespace zo::test {
namespace {

/// Outlives the host, and fails the program unless the host has stopped the stream.
struct Witness {
    ~Witness() {
        if (!rig || rig->WaitFor(Text("P"))) return;
        std::fputs("The tracker was left streaming.\n", stderr);
        std::_Exit(EXIT_FAILURE);
    }

    VirtualTracker tracker;
    std::optional<Rig> rig;
};

Witness g_witness;
CZoCmdIF g_host;

TEST(GlobalClient, MayStillBeStreamingAndLoggingWhenTheProgramEnds) {
    Rig& rig = g_witness.rig.emplace(Link::kSerial, g_witness.tracker);
    g_host.Log(TRUE);
    ASSERT_TRUE(ConnectTo(g_host, Link::kSerial, rig));

    MessageWindow window;
    ASSERT_TRUE(g_host.CmdStartContPnORaw(window.Handle()));
    rig.SetFrameRate(240);
    ASSERT_TRUE(window.PumpUntil([] { return g_host.ClientLastFrameCount() >= 3; }));
    rig.ClearReceived();
}

}  // namespace
}  // namespace zo::test
