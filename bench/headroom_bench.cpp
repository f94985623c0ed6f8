// The highest frame rate that a link keeps up with.
#include <benchmark/benchmark.h>

#include "bench/stream.h"

namespace zo::bench {
namespace {

constexpr int kRingFrames = 4096;
constexpr double kRateStep = 1.25;

// The cables hold a sender back instead of dropping bytes, so a link that cannot keep up shows as a late end.
constexpr std::chrono::duration<double> kTrial{0.5};
constexpr double kAllowedLateness = 1.05;

/// Whether every frame came in order and in time, with no error or overflow.
bool KeepsUp(Link link, double rate) {
    const int count = static_cast<int>(rate * kTrial.count());
    int next = 0;
    bool flawless = true;
    test::MessageWindow window([&](const test::Message& message) {
        const int frame = FrameOf(message);
        if (message.id == WM_ZO_RAWDATA_ERROR || (frame >= 0 && frame != next++)) flawless = false;
    });

    Bytes ring(kRingFrames * kFrameSize);
    Sender sender(link);
    CZoCmdIF tracker;
    tracker.SetClientPnOBuffer(ring.data(), ring.size());
    sender.Start(tracker, window.Handle());

    const auto start = Clock::now();
    const auto sending = sender.Send(count, rate);
    PumpUntil([&] { return next == count || !flawless; });
    return flawless && Clock::now() - start < kTrial * kAllowedLateness;
}

void Headroom(benchmark::State& state, Link link) {
    double rate = 0;
    for ([[maybe_unused]] auto once : state) {
        for (double tried = kFrameRate; KeepsUp(link, tried); tried *= kRateStep) rate = tried;
    }
    state.counters["frames_per_second"] = rate;
}

BENCHMARK_CAPTURE(Headroom, serial, Link::kSerial)->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK_CAPTURE(Headroom, usb, Link::kUsb)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
}  // namespace zo::bench
