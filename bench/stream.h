// What the benchmarks share: a tracker's stream of numbered frames, and a client that takes it.
#pragma once

#include <chrono>
#include <functional>
#include <thread>

#include "tests/support/cable.h"
#include "tests/support/message_window.h"
#include "zocmdif/zocmdif.h"

namespace zo::bench {

using Clock = std::chrono::steady_clock;
using test::Bytes;
using test::Link;

inline constexpr int kStations = 16;
inline constexpr int kFrameRate = 240;
inline constexpr unsigned long kRecordSize = 34;  ///< Each station's share of a `test::NumberedFrame`.
inline constexpr unsigned long kFrameSize = kStations * kRecordSize;

/// Ends the run when something that a figure rests on did not happen.
void Require(bool happened, const char* what);

/// Handles the calling thread's messages until the condition holds, as a client's message loop does.
void PumpUntil(const std::function<bool()>& condition);

/// A CORVANE with 16 sensors, as if it had been recognised and pulled.
void AssumeFullTracker(CZoDevConfig& config);

/// Has every station predicted 50 ms ahead.
void PredictAll(CZoCmdIF& tracker);

/// The device's end of a cable. It ignores what the host says.
class Sender {
public:
    explicit Sender(Link link);
    ~Sender();

    const test::Cable& Cable() const { return m_cable; }

    /// Has the interface open this cable and start raw continuous output to the window.
    void Start(
        CZoCmdIF& tracker, HWND window, const std::function<void()>& prepare = [] {});

    /// Sends frames 0 to `count` - 1 at that rate, calling `before(frame)` just before each write.
    [[nodiscard]] std::jthread Send(
        int count, double rate, std::function<void(int)> before = [](int) {});

private:
    Link m_link;
    test::Cable m_cable;
    std::jthread m_listener;
};

/// The number of the frame that a `WM_ZO_RAWDATA_READY` announces, or -1 for any other message.
int FrameOf(const test::Message& message);

}  // namespace zo::bench
