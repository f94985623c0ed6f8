// Heap allocations between the wire and the client's message, with everything switched on.
#include <benchmark/benchmark.h>

#include "bench/stream.h"
#include "tests/support/allocations.h"

namespace zo::bench {
namespace {

// Two seconds of frames, 2 * 240 = 480, which is also the divisor of the final figure.
constexpr int kFrames = 2 * kFrameRate;

void Allocations(benchmark::State& state, Link link) {
    Bytes ring(kFrames * kFrameSize);
    Bytes exported(kFrameSize);
    zo::Handle pipe;
    int received = 0;
    test::MessageWindow window([&](const test::Message& message) {
        if (FrameOf(message) < 0) return;
        DWORD size = 0;
        // Every announced frame is also read back from the pipe, so the export stays in use for
        // the whole count.
        ReadFile(pipe.Get(), exported.data(), exported.size(), &size, nullptr);
        Require(size == kFrameSize, "read a frame from the pipe");
        ++received;
    });

    Sender sender(link);
    CZoCmdIF tracker;
    tracker.SetClientPnOBuffer(ring.data(), ring.size());
    Require(tracker.SetPipeExport(), "create the pipe");
    // The pipe must exist before OPEN_EXISTING can find it, so this follows SetPipeExport. The
    // window's callback holds `pipe` by reference and sees the handle set here.
    pipe.Reset(CreateFileW(tracker.PipeName(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr));
    sender.Start(tracker, window.Handle(), [&] { PredictAll(tracker); });

    for ([[maybe_unused]] auto once : state) {
        // By the first frame the threads have started, which is not what is counted.
        const auto sending = sender.Send(1 + kFrames, kFrameRate);
        PumpUntil([&] { return received > 0; });
        // Counting starts once a frame has been handled and stops when `received` passes 480, so
        // the extra frame that was sent is left out of the divisor.
        const test::AllocationCounter allocations;
        PumpUntil([&] { return received > kFrames; });
        // Read before the counter is stored, because adding an entry to `state.counters` can
        // itself allocate.
        const auto count = static_cast<double>(allocations.Count());
        state.counters["per_frame"] = count / kFrames;
    }
}

BENCHMARK_CAPTURE(Allocations, serial, Link::kSerial)->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK_CAPTURE(Allocations, usb, Link::kUsb)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
}  // namespace zo::bench
