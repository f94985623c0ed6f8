// The processor time that one frame costs: predicting all its stations, and decoding it.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "bench/stream.h"
#include "tests/support/tracker_frames.h"

namespace zo::bench {
namespace {

// The using-declaration makes the inherited member callable from here, so prediction can be timed
// on plain bytes without a link or a thread.
struct PredictingTracker : CZoCmdIF {
    using CZoCmdIF::ApplyHostPrediction;
};

/// One second of swaying, which joins up with itself.
std::vector<Bytes> SwayingFrames() {
    std::vector<Bytes> frames(kFrameRate);
    for (int number = 0; number < kFrameRate; ++number) {
        for (int station = 1; station <= kStations; ++station) {
            // 240 frames span one full turn, so frame 240 would equal frame 0 and the wrap-around
            // in the timed loop makes no jump. Adding the station number shifts each station by
            // one radian.
            const auto sway = static_cast<float>(std::sin(CZoMath::TWOPI * number / kFrameRate + station));
            const test::Sample sample = {{{1, 2, 3}, {40 * sway, 20 * sway, -10 * sway}}};
            const Bytes payload =
                test::StationPayload({test::kItemPosition, test::kItemAngles, test::kItemLineEnd}, sample);
            test::operator+=(frames[number], test::Record("CV", station, 'C', payload));
        }
    }
    return frames;
}

void PredictAndDecode(benchmark::State& state) {
    PredictingTracker tracker;
    // Simulation has to be chosen before Connect, which then needs no device.
    tracker.Sim(TRUE);
    Require(tracker.Connect(ZOCNX_USB), "connect in simulation");
    AssumeFullTracker(tracker.DevConfig());
    PredictAll(tracker);

    const std::vector<Bytes> frames = SwayingFrames();
    Bytes frame;
    CZoSysFrame decoded;
    unsigned long number = 0;
    for ([[maybe_unused]] auto each : state) {
        // Prediction is handed this buffer and Extract then decodes the same bytes, so each pass
        // takes a fresh copy and the stored frames stay as built. The copy is part of the measured
        // time.
        frame = frames[number++ % frames.size()];
        tracker.ApplyHostPrediction(frame.data(), frame.size());
        decoded.Extract(frame.data(), frame.size(), tracker.DevConfig(), number);
    }
    // Checked once, on the last frame decoded, to keep the check out of the timed loop.
    Require(decoded.StaCount() == kStations, "decode every station");
}

BENCHMARK(PredictAndDecode)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace zo::bench
