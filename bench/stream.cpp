/*
 * Plays the tracker at one end of a cable and helps a benchmark act as the client at the other.
 * For the library, Start connects the interface and begins output, and only then should Send write
 * its numbered frames from a thread of its own. The resulting messages are dispatched by PumpUntil
 * on the client's thread, and FrameOf recovers each number from the bytes. A setup step or write
 * that fails aborts the process through Require, so no figure comes from a broken run.
 */
#include "bench/stream.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "tests/support/allocations.h"
#include "tests/support/tracker_frames.h"

namespace zo::bench {
namespace {

// One bit per station: 16 stations give 0xFFFF.
constexpr unsigned long kAllStations = (1UL << kStations) - 1;

}  // namespace

void Require(bool happened, const char* what) {
    if (happened) return;
    std::fprintf(stderr, "The benchmark could not %s.\n", what);
    std::abort();
}

void PumpUntil(const std::function<bool()>& condition) {
    // The condition is tested again only after a message, so something handled on this thread has
    // to make it true. WM_QUIT or an error also ends the loop.
    MSG message;
    while (!condition() && GetMessageW(&message, nullptr, 0, 0) > 0) DispatchMessageW(&message);
}

void AssumeFullTracker(CZoDevConfig& config) {
    const _BINWHOAMI_STRUCT who = {kStations, ZOTRK_CORVANE, 0, {}};
    config.SetBinWhoAmI(&who);
    config.SetStationMap(kAllStations);
}

void PredictAll(CZoCmdIF& tracker) {
    constexpr int kHorizonMs = 50;
    Require(tracker.EnableHostPrediction(kAllStations, kHorizonMs), "switch prediction on");
}

Sender::Sender(Link link) : m_link(link), m_cable(link) {
    m_listener = std::jthread([this] {
        const test::Uncounted ours;
        while (!m_cable.Read().empty()) continue;
    });
}

// Unplugging ends the listener's Read with an empty result. The members are destroyed after this
// body, and joining the listener would otherwise never finish.
Sender::~Sender() { m_cable.Unplug(); }

void Sender::Start(CZoCmdIF& tracker, HWND window, const std::function<void()>& prepare) {
    Require(tracker.FindConnectionSimple() == (m_link == Link::kUsb ? ZOCNX_USB : ZOCNX_SERIAL),
            "open the cable");
    AssumeFullTracker(tracker.DevConfig());
    prepare();
    Require(tracker.CmdStartContPnORaw(window), "start continuous output");

    // Reading begins once the window has been told of the start, which is a sent message.
    MSG message;
    MsgWaitForMultipleObjects(0, nullptr, FALSE, INFINITE, QS_SENDMESSAGE);
    // Looking into the queue delivers the waiting sent message, while PM_NOREMOVE leaves posted
    // ones for PumpUntil.
    PeekMessageW(&message, nullptr, 0, 0, PM_NOREMOVE);
}

std::jthread Sender::Send(int count, double rate, std::function<void(int)> before) {
    return std::jthread([this, count, rate, before = std::move(before)] {
        const test::Uncounted ours;
        const auto start = Clock::now();
        for (int number = 0; number < count; ++number) {
            const Bytes frame = test::NumberedFrame(number, kStations);
            // Deadlines count from the start, so one late write does not shift the rest: at 240 a
            // second, frame 0 is due after 1/240 s and frame 239 after one second. The frame is
            // built before the wait, which keeps that work out of the timing.
            std::this_thread::sleep_until(start + std::chrono::duration<double>((number + 1) / rate));
            before(number);
            Require(m_cable.Write(frame), "write a frame");
        }
    });
}

int FrameOf(const test::Message& message) {
    if (message.id != WM_ZO_RAWDATA_READY) return -1;
    Require(message.wParam == kFrameSize, "receive a whole frame");
    float x = 0;
    // The number travels as the first float after the first record's header. It is copied because
    // that address need not be aligned for a float.
    std::memcpy(&x, reinterpret_cast<const unsigned char*>(message.lParam) + kHeaderSize, sizeof x);
    return static_cast<int>(x);
}

}  // namespace zo::bench
