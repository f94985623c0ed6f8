// Starts, stops and a pulled cable at random moments, each round ending in a new connection. The seed fixes
// what is done and the pauses between; the scheduler adds the rest.
#include <gtest/gtest.h>

#include <chrono>
#include <iostream>
#include <random>
#include <thread>
#include <tuple>

#include "tests/endurance/scale.h"
#include "tests/endurance/system_calls.h"
#include "tests/support/connected.h"
#include "tests/support/message_window.h"
#include "tests/support/resources.h"
#include "tests/support/wait.h"

namespace zo::test {
namespace {

using std::chrono::microseconds;

// The rounds are divided among the seeds: the short form runs 80 / 4 = 20 for each, the long form
// 1000 / 4 = 250.
constexpr int kSeeds = 4;
constexpr int kFrameRate = 1000;
constexpr int kMostActions = 6;
// The short form reaches this only in its last round, 20. The long form does so 12 times in 250
// rounds.
constexpr int kRoundsPerRecognition = 20;

// The lambdas below capture nothing, so each converts to a plain function pointer. The name only
// serves the failure messages.
struct Action {
    const char* name;
    int (*run)(CZoCmdIF& host, HWND window, CZoError* err);
};

// clang-format off
constexpr Action kActions[] = {
    {"start",        [](CZoCmdIF& host, HWND window, CZoError* err) { return host.CmdStartContPnO(window, err); }},
    {"start raw",    [](CZoCmdIF& host, HWND window, CZoError* err) { return host.CmdStartContPnORaw(window, err); }},
    {"stop",         [](CZoCmdIF& host, HWND, CZoError* err) { return host.CmdStopContPnO(err); }},
    {"start points", [](CZoCmdIF& host, HWND window, CZoError* err) { return host.CmdStartPointMode(window, err); }},
    {"stop points",  [](CZoCmdIF& host, HWND, CZoError* err) { return host.CmdStopPointMode(err); }},
    {"one frame",    [](CZoCmdIF& host, HWND window, CZoError* err) { return host.CmdReadSinglePnO(window, err); }},
    {"restart",      [](CZoCmdIF& host, HWND window, CZoError* err) { return host.CmdDevRestartAsync(window, err); }},
    {"give up",      [](CZoCmdIF& host, HWND, CZoError* err) { return host.CmdStopAsync(err); }},
    {"command",      [](CZoCmdIF& host, HWND, CZoError* err) { return host.CmdSetStaEnabled(TRUE, 1, err); }},
    {"predict",      [](CZoCmdIF& host, HWND, CZoError* err) { return host.EnableHostPrediction(1, 20, err); }},
    {"disconnect",   [](CZoCmdIF& host, HWND, CZoError* err) { return host.Disconnect(err); }},
};
// clang-format on

class Reconnection : public testing::TestWithParam<std::tuple<Link, int>> {
protected:
    // Both ends are included: UpTo(1) tosses a coin and UpTo(3) gives 0 to 3. A value of -1 would
    // divide by zero.
    int UpTo(int most) { return static_cast<int>(m_random() % (most + 1)); }

    /// From nothing to an eighth of a second, and as often in microseconds as in milliseconds.
    microseconds Moment() {
        // The exponent is drawn first, so that short pauses are as likely as long ones. An
        // exponent of 10 gives at most 1024 microseconds, and 17 gives at most 131072.
        constexpr int kLongestExponent = 17;
        return microseconds(UpTo(1 << UpTo(kLongestExponent)));
    }

    void Act() {
        const Action& action = kActions[UpTo(std::size(kActions) - 1)];
        CZoError err;
        // Any action may fail, since the cable may be out or an earlier action may rule it out,
        // but it must then leave an error code.
        if (!action.run(m_host, m_window.Handle(), &err)) {
            EXPECT_NE(err.Code(), ZOERR_NONE) << action.name;
        }
        // Checked after a success too. This is the one error that no state of the cable excuses.
        EXPECT_NE(err.Code(), ZOERR_THREAD_STATUS) << action.name << " waited for a worker in vain";

        // A client that is busy elsewhere leaves a worker waiting in its sent message.
        if (UpTo(1)) m_window.Pump();
        std::this_thread::sleep_for(Moment());
    }

    void ActWhileTheCableMayBePulled() {
        // True for 1, 2 and 3 out of 0 to 3, so the cable is pulled in about three rounds of four.
        const bool pull = UpTo(3) != 0;
        // The moment is drawn in the capture, on the test's own thread. Drawing it inside the new
        // thread would share m_random between two threads and make the sequence depend on the
        // scheduler. The jthread joins at the end of this function, so a late pull can't hit the
        // reconnection.
        const std::jthread saboteur([this, pull, moment = Moment()] {
            std::this_thread::sleep_for(moment);
            if (pull) m_rig.Unplug();
        });
        // The count is drawn once and may be zero, which leaves only the saboteur at work on the
        // stream.
        for (int actions = UpTo(kMostActions); actions > 0; --actions) Act();
    }

    void Connect() {
        // PromptReplies waits until the rig has sent everything, so no frames may be produced
        // meanwhile. The rate is restored once the connection stands.
        m_rig.SetFrameRate(0);
        const PromptReplies promptReplies(m_rig);
        CZoError err;
        ASSERT_TRUE(ConnectTo(m_host, m_link, m_rig, &err)) << err.Parse();
        m_rig.SetFrameRate(kFrameRate);
    }

    /// Recognising takes seconds, so most rounds only open the device and keep what the host knows.
    void Reconnect(int round) {
        // Done in every round, whether or not the cable was pulled.
        m_rig.Replug();
        if (round % kRoundsPerRecognition == 0) return Connect();
        CZoError err;
        ASSERT_NE(m_host.FindConnectionSimple(&err), ZOCNX_NONE) << err.Parse();
    }

    /// Half of the rounds go on from the running stream.
    void ExpectFrames() {
        // Messages left from the round before are dropped, or an old WM_ZO_DATA_READY could pass
        // for one of the new stream.
        m_window.Pump();
        m_window.Clear();
        ASSERT_TRUE(m_host.CmdStartContPnO(m_window.Handle()));
        ASSERT_TRUE(m_window.WaitFor(WM_ZO_DATA_READY, 2));
        if (UpTo(1)) {
            ASSERT_TRUE(m_host.CmdStopContPnO());
        }
    }

    const Link m_link = std::get<Link>(GetParam());
    // The parameter is the seed, so a failing case can be run again with the same actions and
    // pauses.
    std::mt19937 m_random{static_cast<unsigned>(std::get<int>(GetParam()))};
    MessageWindow m_window;
    VirtualTracker m_tracker;
    Rig m_rig{m_link, m_tracker};
    CZoCmdIF m_host;
};

TEST_P(Reconnection, AlwaysStreamsAgainAndLeavesNothingBehind) {
    const int rounds = Scaled(80, 1000) / kSeeds;
    m_tracker.With([](TrackerState& state) { state.slots[0]->binary = 1; });
    ASSERT_NO_FATAL_FAILURE(Connect());
    // Taken once, with a connection open, as the measure for every later round. A single handle or
    // thread left behind therefore shows in the round that lost it.
    const Resources connected = HeldResources();

    for (int round = 1; round <= rounds && !HasFailure(); ++round) {
        SCOPED_TRACE(round);
        ASSERT_NO_FATAL_FAILURE(ExpectFrames());
        ActWhileTheCableMayBePulled();
        // Must succeed from whatever state the random actions left, even if one of them has
        // disconnected already.
        ASSERT_TRUE(m_host.Disconnect());
        ASSERT_NO_FATAL_FAILURE(Reconnect(round));
        // Polled, because what the old connection held may be released a little later.
        ASSERT_TRUE(Eventually([&] { return HeldResources() == connected; }))
            << HeldResources() << " in place of " << connected;
    }
    // The last reconnection has not been followed by a stream yet.
    ExpectFrames();
    std::cout << "figure: " << rounds << " rounds\n";
}

INSTANTIATE_TEST_SUITE_P(Links, Reconnection,
                         testing::Combine(testing::Values(Link::kSerial, Link::kUsb),
                                          testing::Range(0, kSeeds)),
                         [](const auto& test) {
                             // Gives names that end in Seed0 to Seed3, after the name of the link.
                             return testing::PrintToString(std::get<Link>(test.param)) + "Seed" +
                                    std::to_string(std::get<int>(test.param));
                         });

}  // namespace
}  // namespace zo::test
