#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "tests/support/bytes.h"
#include "tests/support/cable.h"
#include "tests/support/device.h"

namespace zo::test {

/// A device on a cable, and everything that can go wrong between it and the host.
///
/// Two threads of its own serve the cable from construction to destruction. Whatever is sent waits in a queue
/// until the host has room for it, so sending neither blocks the test nor overruns the host. Any thread may
/// call a rig, and so may its device, except for Step.
class Rig {
public:
    using Duration = std::chrono::milliseconds;

    /// The device must outlive the rig.
    Rig(Link link, Device& device, Outlet outlet = {});

    /// A line on which nothing answers.
    explicit Rig(Link link, Outlet outlet = {});

    ~Rig();

    int Port() const { return m_cable.Port(); }
    std::wstring Path() const { return m_cable.Path(); }

    /// Lets frame periods pass at once, on the calling thread.
    void Step(int frames = 1);

    /// Lets frame periods pass by the clock, as far as the host keeps up. 0, as at the start, stops that.
    void SetFrameRate(int hertz);

    /// Sends one transfer that the device knows nothing of, even while it is silent.
    void Send(const Bytes& transfer);

    /// Waits until all that is queued has gone into the cable. Under Wine a USB host must read for that.
    [[nodiscard]] bool WaitUntilSent();

    /// All that the host has written since the start or ClearReceived.
    Bytes Received() const;
    void ClearReceived();

    /// Waits until Received holds these bytes, so many times. The device has then seen them too.
    [[nodiscard]] bool WaitFor(const Bytes& bytes, int times = 1);

    /// Runs a write of the host's, and if that succeeds waits until the device has heard so many bytes and
    /// its answer is there to be read. A read that follows cannot time out just because the machine is busy.
    bool Exchange(std::size_t size, const std::function<bool()>& write);

    /// Cuts what is sent from now on into transfers of at most this size, which is not 0.
    void Split(std::size_t size);

    /// Pauses before each transfer from now on.
    void Delay(Duration pause);

    /// Flips bits of one byte. Offset 0 is the next byte that the device or the test sends.
    void Corrupt(std::size_t offset, unsigned char bits = 0xFF);

    /// Loses bytes. Offset 0 is the next byte that the device or the test sends.
    void Drop(std::size_t offset, std::size_t count = 1);

    /// The device hears and says nothing more. What is queued still goes out, and Received still grows.
    void FallSilent();

    /// Falls silent for a while.
    void Restart(Duration downtime);

    /// Instead of the device, this noise speaks, about once a millisecond and without end.
    void Babble(const Bytes& noise = Bytes(256, '#'));

    /// Ends all the faults above.
    void Recover();

    /// Pulls the cable, whatever I/O is pending. What is queued, or sent before Replug, is lost.
    void Unplug();
    void Replug();

private:
    using Clock = std::chrono::steady_clock;
    using Lock = std::unique_lock<std::mutex>;

    struct Faults {
        std::size_t transferSize = SIZE_MAX;
        Duration pause{};
        std::map<std::size_t, std::optional<unsigned char>> damage;  // By position: bits to flip, or a loss.
        Clock::time_point silentUntil;
        Bytes noise;
    };

    struct Transfer {
        Bytes bytes;
        Duration pause;
    };

    void Listen();
    void Answer(const Bytes& request);
    void Talk();
    void WriteNext(Lock& lock);
    void TickByTheClock(Lock& lock);
    bool IsSilent() const;
    void Enqueue(const Bytes& transfer);
    Bytes Damaged(const Bytes& bytes);

    template <typename Action>
    void Change(Action action);

    Device& m_device;
    Cable m_cable;

    // Held from a call of the device until its words are queued, so that they keep their order.
    std::mutex m_deviceMutex;

    mutable std::mutex m_mutex;
    std::condition_variable m_changed;
    Bytes m_received;
    std::size_t m_answeredBytes = 0;
    std::deque<Transfer> m_queue;
    std::size_t m_position = 0;
    Faults m_faults;
    Clock::duration m_period{};
    Clock::time_point m_nextTick;
    bool m_answering = false;
    bool m_writing = false;
    bool m_plugged = true;
    bool m_ending = false;

    std::thread m_listener{&Rig::Listen, this};
    std::thread m_talker{&Rig::Talk, this};
};

}  // namespace zo::test
