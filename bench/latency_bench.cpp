// From the tracker's write to the client's window procedure, against the least that any reader could take.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <vector>

#include "bench/stream.h"

namespace zo::bench {
namespace {

constexpr int kFramesPerRound = kFrameRate;
// Eight rounds of 240 frames give each stopwatch 1920 samples.
constexpr int kRounds = 8;

/// Collects how long each frame took, in microseconds.
class Stopwatch {
public:
    HWND Window() const { return m_window.Handle(); }

    // Samples pile up over the rounds, so the target is the present size plus 240. Frame numbers
    // start again at 0 each time and overwrite `m_sent`, which is why a round must not end before
    // all its frames have been taken.
    void TimeRound(Sender& sender) {
        const std::size_t expected = m_times.size() + kFramesPerRound;
        // The hook runs on the sending thread just before the write, so a frame's start time is
        // stored before that frame can arrive.
        const auto sending =
            sender.Send(kFramesPerRound, kFrameRate, [this](int frame) { m_sent[frame] = Clock::now(); });
        PumpUntil([&] { return m_times.size() == expected; });
    }

    // Sorts the samples in place and picks one by rank: with 1920 samples, 50 gives index 960 and
    // 99 gives 1900. There must be at least one sample, and `percent` must stay below 100.
    double Percentile(int percent) {
        std::ranges::sort(m_times);
        return m_times[m_times.size() * percent / 100];
    }

private:
    void Take(const test::Message& message) {
        // The clock is read first, so that decoding the frame number does not count as latency.
        const auto now = Clock::now();
        const int frame = FrameOf(message);
        if (frame >= 0) {
            m_times.push_back(std::chrono::duration<double, std::micro>(now - m_sent[frame]).count());
        }
    }

    std::array<Clock::time_point, kFramesPerRound> m_sent;
    std::vector<double> m_times;
    // Declared last, so it is destroyed first and its callback cannot run after the arrays it
    // fills are gone.
    test::MessageWindow m_window{[this](const test::Message& message) { Take(message); }};
};

/// Opens the host's end with the system's own calls, for blocking reads.
int OpenBare(Link link, const test::Cable& cable) {
    // Keeps what follows the last backslash. Without one, `rfind` gives npos, npos + 1 wraps to 0,
    // and the whole path is the name.
    const std::wstring name = cable.Path().substr(cable.Path().rfind(L'\\') + 1);
    const std::string path =
        std::string(std::getenv("ZO_DEVICE_DIR")) + '/' + std::string(name.begin(), name.end());
    if (link == Link::kSerial) {
        const int terminal = open(path.c_str(), O_RDWR | O_NOCTTY);
        termios settings{};
        // Raw mode passes bytes on as they come, with no line buffering, echo or translation that
        // would delay or alter a binary frame.
        cfmakeraw(&settings);
        cfsetspeed(&settings, B115200);
        Require(tcsetattr(terminal, TCSANOW, &settings) == 0, "open the terminal");
        return terminal;
    }
    sockaddr_un address{AF_UNIX, {}};
    // One byte less than the array, so the zero from the initializer always ends the path.
    path.copy(address.sun_path, sizeof address.sun_path - 1);
    const int device = socket(AF_UNIX, SOCK_SEQPACKET, 0);
    Require(connect(device, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0, "open the socket");
    return device;
}

void TimeBareReader(Link link, Sender& sender, Stopwatch& stopwatch) {
    const int device = OpenBare(link, sender.Cable());
    // The posted messages carry pointers into this array and may be handled after the reader has
    // moved on, so each frame has a slot of its own that lives until the round is over.
    std::vector<std::array<unsigned char, kFrameSize>> frames(kFramesPerRound);
    std::jthread reader([&] {
        for (auto& frame : frames) {
            // A read may return part of a frame, say 200 of 544 bytes, and the loop then asks for
            // the other 344.
            for (std::size_t size = 0; size < kFrameSize;) {
                const ssize_t count = read(device, frame.data() + size, kFrameSize - size);
                Require(count > 0, "read a frame");
                size += count;
            }
            // The same message that the library posts, so both stopwatches go through the same
            // window code.
            PostMessageW(stopwatch.Window(), WM_ZO_RAWDATA_READY, kFrameSize,
                         reinterpret_cast<LPARAM>(frame.data()));
        }
    });
    stopwatch.TimeRound(sender);
    // The reader ends by itself after 240 frames. Joining it before the close keeps the descriptor
    // valid for every read.
    reader.join();
    close(device);
}

// The tracker lives for one round only, so every round opens the cable and starts the output anew.
void TimeLibrary(Sender& sender, Stopwatch& stopwatch) {
    CZoCmdIF tracker;
    sender.Start(tracker, stopwatch.Window());
    stopwatch.TimeRound(sender);
}

// The two take turns, so that a change in the machine's mood meets both.
void Latency(benchmark::State& state, Link link) {
    Sender sender(link);
    Stopwatch bare;
    Stopwatch library;
    for ([[maybe_unused]] auto round : state) {
        TimeBareReader(link, sender, bare);
        TimeLibrary(sender, library);
    }
    // Taken after the loop, over the samples of all rounds together.
    state.counters["bare_us"] = bare.Percentile(50);
    state.counters["bare_p99_us"] = bare.Percentile(99);
    state.counters["library_us"] = library.Percentile(50);
    state.counters["library_p99_us"] = library.Percentile(99);
}

BENCHMARK_CAPTURE(Latency, serial, Link::kSerial)->Iterations(kRounds)->Unit(benchmark::kSecond);
BENCHMARK_CAPTURE(Latency, usb, Link::kUsb)->Iterations(kRounds)->Unit(benchmark::kSecond);

}  // namespace
}  // namespace zo::bench
