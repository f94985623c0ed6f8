/*
 * Runs a device against a cable with two threads: one reads what the host writes and hands it to
 * the device, the other drains a queue of transfers into the cable and ticks the device when a
 * frame is due. They share state under m_mutex, and waiting methods sleep on m_changed until it
 * fits. Damage, splitting and pauses are fixed when a transfer enters the queue, so later changes
 * leave queued ones alone. Where both locks are needed, m_deviceMutex comes first.
 */
#include "tests/support/rig.h"

#include <algorithm>
#include <utility>

#include "tests/support/allocations.h"
#include "tests/support/wait.h"

namespace zo::test {
namespace {

constexpr Rig::Duration kBabblePause{1};

// Keeps no state, so all rigs without a device can share it.
class MuteDevice : public Device {
    std::vector<Bytes> Receive(const Bytes&) override { return {}; }
} muteDevice;

// Counts without overlap: "aa" is found twice in "aaaaa". An empty part counts as 0.
int Occurrences(const Bytes& part, const Bytes& whole) {
    int count = 0;
    for (auto from = whole.begin(); !part.empty(); from += std::ssize(part), ++count) {
        from = std::search(from, whole.end(), part.begin(), part.end());
        if (from == whole.end()) break;
    }
    return count;
}

}  // namespace

// Takes m_mutex itself, so a caller that already holds it would deadlock.
template <typename Action>
void Rig::Change(Action action) {
    const Lock lock(m_mutex);
    action();
    m_changed.notify_all();
}

Rig::Rig(Link link, Device& device, Outlet outlet) : m_device(device), m_cable(link, std::move(outlet)) {}

Rig::Rig(Link link, Outlet outlet) : Rig(link, muteDevice, std::move(outlet)) {}

Rig::~Rig() {
    // Set before unplugging, so that the listener, once its read gives up, leaves its loop instead
    // of waiting for a replug.
    Change([&] { m_ending = true; });
    Unplug();
    m_listener.join();
    m_talker.join();
}

void Rig::Step(int frames) {
    const Uncounted uncounted;
    for (int i = 0; i < frames; ++i) {
        // The device is called with this lock held, also in Answer, so a device that called Step
        // would block itself.
        const Lock lock(m_deviceMutex);
        if (!IsSilent()) Send(m_device.Tick());
    }
}

void Rig::SetFrameRate(int hertz) {
    Change([&] {
        // 50 Hz gives a period of 20 ms. Change wakes the talker, which may be waiting for an
        // older due time or for none.
        m_period = hertz > 0 ? Clock::duration(std::chrono::seconds(1)) / hertz : Clock::duration::zero();
        m_nextTick = Clock::now() + m_period;
    });
}

void Rig::Send(const Bytes& transfer) {
    const Uncounted uncounted;
    if (!transfer.empty()) Change([&] { Enqueue(transfer); });
}

bool Rig::WaitUntilSent() {
    Lock lock(m_mutex);
    // WriteNext takes a transfer off the queue before writing it, so an empty queue alone does not
    // mean that all is sent.
    return m_changed.wait_for(lock, kPatience, [&] { return m_queue.empty() && !m_writing; });
}

Bytes Rig::Received() const {
    const Lock lock(m_mutex);
    return m_received;
}

void Rig::ClearReceived() {
    Change([&] { m_received.clear(); });
}

bool Rig::WaitFor(const Bytes& bytes, int times) {
    // Answer records a request before the device gets it, hence the wait for m_answering to end.
    const auto hasArrived = [&] { return !m_answering && Occurrences(bytes, m_received) >= times; };
    Lock lock(m_mutex);
    return m_changed.wait_for(lock, kPatience, hasArrived);
}

bool Rig::Exchange(std::size_t size, const std::function<bool()>& write) {
    Lock lock(m_mutex);
    // Read before the write, because the answer may come before write returns. With 12 bytes
    // answered and a size of 5, the target is 17.
    const std::size_t target = m_answeredBytes + size;
    lock.unlock();
    if (!write()) return false;

    const auto isReadable = [&] {
        // Noise keeps refilling the queue, so waiting for it to empty could take the whole
        // patience.
        if (!m_faults.noise.empty()) return true;
        return m_writing ? !m_cable.HoldsUnreadBytes() : m_queue.empty();
    };
    lock.lock();
    m_changed.wait_for(lock, kPatience,
                       [&] { return !m_plugged || (m_answeredBytes >= target && isReadable()); });
    // True even after a timeout or an unplugging: the result only tells whether the write
    // succeeded.
    return true;
}

void Rig::Split(std::size_t size) {
    Change([&] { m_faults.transferSize = size; });
}

void Rig::Delay(Duration pause) {
    Change([&] { m_faults.pause = pause; });
}

void Rig::Corrupt(std::size_t offset, unsigned char bits) {
    // Positions count bytes since construction: after 10 bytes, offset 2 damages position 12.
    // Bytes already in the queue are past.
    Change([&] { m_faults.damage[m_position + offset] = bits; });
}

void Rig::Drop(std::size_t offset, std::size_t count) {
    Change([&] {
        for (std::size_t i = 0; i < count; ++i) m_faults.damage[m_position + offset + i] = std::nullopt;
    });
}

void Rig::FallSilent() {
    Change([&] { m_faults.silentUntil = Clock::time_point::max(); });
}

void Rig::Restart(Duration downtime) {
    Change([&] { m_faults.silentUntil = Clock::now() + downtime; });
}

void Rig::Babble(const Bytes& noise) {
    Change([&] { m_faults.noise = noise; });
}

void Rig::Recover() {
    // m_position is not a fault and runs on, so later offsets still count from the next byte.
    Change([&] { m_faults = {}; });
}

void Rig::Unplug() {
    Change([&] {
        // Cleared before the cable is pulled, so that Enqueue refuses new transfers and the talker
        // finds none left to write.
        m_plugged = false;
        m_queue.clear();
    });
    m_cable.Unplug();
    // A transfer that is already on its way must not turn up after Replug.
    Lock lock(m_mutex);
    m_changed.wait(lock, [&] { return !m_writing; });
}

void Rig::Replug() {
    m_cable.Replug();
    // Only after the cable is back, since this lets the listener read again.
    Change([&] { m_plugged = true; });
}

void Rig::Listen() {
    const Uncounted uncounted;
    for (Lock lock(m_mutex); !m_ending; lock.lock()) {
        m_changed.wait(lock, [&] { return m_plugged || m_ending; });
        lock.unlock();
        if (const Bytes request = m_cable.Read(); !request.empty()) Answer(request);
    }
}

void Rig::Answer(const Bytes& request) {
    const Lock lock(m_deviceMutex);
    // Recorded first, so that a host that has its answer finds its request in Received.
    Change([&] {
        m_received += request;
        m_answering = true;
    });
    if (!IsSilent()) {
        // Send takes m_mutex, which is therefore not held here. A silent device skips this, but
        // its request still counts as answered below.
        for (const Bytes& transfer : m_device.Receive(request)) Send(transfer);
    }
    Change([&] {
        m_answeredBytes += request.size();
        m_answering = false;
    });
}

void Rig::Talk() {
    const Uncounted uncounted;
    for (Lock lock(m_mutex); !m_ending;) {
        // The queue goes first, so noise and ticks are added only once it is empty. A slow host
        // thus holds back frames instead of piling them up.
        if (!m_queue.empty()) {
            WriteNext(lock);
        } else if (m_plugged && !m_faults.noise.empty()) {
            // Bypasses Enqueue, so noise is neither split nor damaged and does not move
            // m_position.
            m_queue.push_back({m_faults.noise, kBabblePause});
        } else if (m_period == Clock::duration::zero()) {
            m_changed.wait(lock);
        } else if (const Clock::time_point due = m_nextTick; Clock::now() < due) {
            m_changed.wait_until(lock, due);
        } else {
            TickByTheClock(lock);
        }
    }
}

void Rig::WriteNext(Lock& lock) {
    const Transfer transfer = std::move(m_queue.front());
    m_queue.pop_front();
    m_writing = true;
    m_changed.notify_all();
    const auto isUnplugged = [&] { return !m_plugged; };
    // Unplugging cuts the pause short, and the transfer is then dropped unwritten.
    if (transfer.pause == Duration::zero() || !m_changed.wait_for(lock, transfer.pause, isUnplugged)) {
        lock.unlock();
        m_cable.Write(transfer.bytes);
        lock.lock();
    }
    m_writing = false;
    m_changed.notify_all();
}

// With a period of 20 ms, a tick due at 0 but handled at 100 sets the next to 100, then 120: two
// ticks, not six.
void Rig::TickByTheClock(Lock& lock) {
    // Periods that were missed are not made up for in a burst.
    m_nextTick = std::max(m_nextTick + m_period, Clock::now());
    // Step locks m_deviceMutex and then m_mutex. Keeping m_mutex here would deadlock.
    lock.unlock();
    Step();
    lock.lock();
}

bool Rig::IsSilent() const {
    const Lock lock(m_mutex);
    return Clock::now() < m_faults.silentUntil || !m_faults.noise.empty();
}

// Needs m_mutex held. With a transferSize of 4, 10 bytes become transfers of 4, 4 and 2, and a
// transfer whose bytes are all lost queues nothing.
void Rig::Enqueue(const Bytes& transfer) {
    if (!m_plugged) return;
    const Bytes bytes = Damaged(transfer);
    for (auto from = bytes.begin(); from != bytes.end();) {
        const auto to = from + std::min<std::size_t>(m_faults.transferSize, bytes.end() - from);
        m_queue.push_back({Bytes(from, to), m_faults.pause});
        from = to;
    }
}

Bytes Rig::Damaged(const Bytes& bytes) {
    Bytes result;
    result.reserve(bytes.size());
    for (const unsigned char byte : bytes) {
        // Lost bytes advance the position too, so a loss does not shift damage planned further on.
        const auto damage = m_faults.damage.find(m_position++);
        if (damage == m_faults.damage.end()) {
            result.push_back(byte);
        } else if (damage->second) {
            result.push_back(byte ^ *damage->second);
        }
    }
    return result;
}

}  // namespace zo::test
