// Runs the benchmarks and ends with the figures that matter, each a ratio within this one run.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <map>
#include <string>

#include "bench/stream.h"

namespace {

/// Prints as usual, and keeps the results as "benchmark/counter".
class Results : public benchmark::ConsoleReporter {
public:
    // OO_None turns off the colours and the tabular layout of the counters.
    Results() : ConsoleReporter(OO_None) {}

    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            // The bare function name leaves out suffixes such as the iteration count, so keys stay
            // simple: "Latency/usb/bare_us".
            const std::string& name = run.run_name.function_name;
            // The accumulated time is in seconds whatever unit the benchmark prints in, so this is
            // seconds per iteration.
            m_values[name + "/seconds"] = run.real_accumulated_time / static_cast<double>(run.iterations);
            for (const auto& [counter, value] : run.counters) m_values[name + '/' + counter] = value;
        }
    }

    /// Not a number for a benchmark that was filtered out.
    double operator[](const std::string& name) const {
        // A lookup with `find` works on a const map and adds no entry for a missing name.
        const auto found = m_values.find(name);
        return found == m_values.end() ? std::numeric_limits<double>::quiet_NaN() : found->second;
    }

private:
    std::map<std::string, double> m_values;
};

void Print(const std::string& name, double value) {
    // A missing result is not a number, and stays so through the arithmetic before it gets here,
    // so its line is left out.
    if (!std::isnan(value)) std::printf("%s %.4g\n", name.c_str(), value);
}

void PrintLatency(const Results& results, const std::string& figure, const std::string& percentile) {
    for (const std::string link : {"serial", "usb"}) {
        const std::string run = "Latency/" + link;
        // "latency_ratio_usb", for example, is library_us over bare_us: 1 would mean that the
        // library is as quick as the bare reader.
        Print(figure + link, results[run + "/library" + percentile] / results[run + "/bare" + percentile]);
    }
}

}  // namespace

int main(int argc, char** argv) {
    using zo::bench::kFrameRate;
    // Takes the library's own flags, such as the filter, out of the arguments.
    benchmark::Initialize(&argc, argv);
    Results results;
    benchmark::RunSpecifiedBenchmarks(&results);

    std::puts("");
    PrintLatency(results, "latency_p99_ratio_", "_p99_us");
    PrintLatency(results, "latency_ratio_", "_us");
    // The share of one second spent on 240 frames: 100 microseconds a frame would give 2.4
    // percent.
    Print("frame_budget_percent", 100 * results["PredictAndDecode/seconds"] * kFrameRate);
    // The slower link decides. If it kept up with 300 frames a second, the figure would be 300 /
    // 240 = 1.25.
    Print("headroom",
          std::min(results["Headroom/serial/frames_per_second"], results["Headroom/usb/frames_per_second"]) /
              kFrameRate);
    // Here the link that allocates more decides.
    Print("allocations_per_frame",
          std::max(results["Allocations/serial/per_frame"], results["Allocations/usb/per_frame"]));
}
