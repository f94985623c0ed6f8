// What the whole process holds and spends, the test's own rigs included.
#pragma once

#include <chrono>
#include <ostream>

namespace zo::test {

struct Resources {
    int threads = 0;
    /// Win32 handles, and on Linux descriptors too. Under Wine auto-reset events are left out, because any
    /// std::mutex makes one when it is first contended.
    int handles = 0;

    bool operator==(const Resources&) const = default;
};

inline std::ostream& operator<<(std::ostream& out, const Resources& held) {
    return out << held.threads << " threads and " << held.handles << " handles";
}

/// A thread is counted a little beyond its end, and a USB cable lets go a little after the host, so compare
/// with Eventually. Runtimes keep some of what they make on first use: count after one round of the work.
Resources HeldResources();

/// Processor time of all threads so far. Under Wine it lacks what the Wine server does for the process.
std::chrono::nanoseconds ProcessorTime();

/// Sleeps, and returns how many cores the process kept busy meanwhile: near 0 when idle, up to 1 for each
/// thread that spins.
double BusyCores(std::chrono::milliseconds span = std::chrono::milliseconds(500));

}  // namespace zo::test
