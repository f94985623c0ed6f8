#include "zocmdif/platform/posix/internal/sleeper.h"

#include <linux/futex.h>
#include <sys/eventfd.h>
#include <sys/syscall.h>

#include <algorithm>

namespace zo::posix {
namespace {

/// How often a thread looks up if the process has no descriptor left for its bell.
constexpr DWORD kPollWithoutBellMs = 2;

/// The time that is left, in the form that system calls take.
class Timeout {
public:
    explicit Timeout(Deadline deadline) : m_endless(deadline == kNever) {
        if (m_endless) return;
        const std::chrono::nanoseconds left = std::max(deadline - Clock::now(), Clock::duration::zero());
        const auto seconds = std::chrono::floor<std::chrono::seconds>(left);
        m_left = {seconds.count(), (left - seconds).count()};
    }

    const timespec* Get() const { return m_endless ? nullptr : &m_left; }

private:
    bool m_endless;
    timespec m_left{};
};

}  // namespace

void Sleeper::Sleep(Deadline deadline) {
    if (Clock::now() >= deadline || !Enter(kSleeping)) return;
    syscall(SYS_futex, &m_state, FUTEX_WAIT_PRIVATE, kSleeping, Timeout(deadline).Get());
    Arm();
}

void Sleeper::Poll(std::vector<pollfd>& fds, Deadline deadline) {
    if (!m_bell) {
        if (Descriptor bell{eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)}) m_bell = std::move(bell);
    }
    if (!m_bell) {
        deadline = std::min(deadline, DeadlineIn(kPollWithoutBellMs));
    } else if (!Enter(kPolling)) {
        deadline = Clock::now();
    }

    fds.push_back({m_bell.Get(), POLLIN, 0});
    ppoll(fds.data(), fds.size(), Timeout(deadline).Get(), nullptr);
    Arm();
    if (eventfd_t rings = 0; fds.back().revents) eventfd_read(m_bell.Get(), &rings);
    fds.pop_back();
}

void Sleeper::Wake() {
    switch (m_state.exchange(kWoken)) {
        case kSleeping: syscall(SYS_futex, &m_state, FUTEX_WAKE_PRIVATE, 1); break;
        case kPolling: eventfd_write(m_bell.Get(), 1); break;
        default: break;
    }
}

bool Sleeper::Enter(State state) {
    State expected = kAwake;
    return m_state.compare_exchange_strong(expected, state);
}

}  // namespace zo::posix
