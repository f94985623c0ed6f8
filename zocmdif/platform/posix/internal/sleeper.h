#pragma once

#include <poll.h>

#include <atomic>
#include <chrono>
#include <vector>

#include "zocmdif/platform/posix/internal/descriptor.h"
#include "zocmdif/platform/posix/types.h"

namespace zo::posix {

using Clock = std::chrono::steady_clock;
using Deadline = Clock::time_point;

constexpr Deadline kNever = Deadline::max();

inline Deadline DeadlineIn(DWORD ms) {
    return ms >= INFINITE ? kNever : Clock::now() + std::chrono::milliseconds(ms);
}

/// Puts one thread to sleep and lets any other wake it.
///
/// The thread calls Arm, checks what it waits for, and then sleeps; a Wake at any time after Arm ends that
/// sleep. A sleep may also end for no reason. Waking a thread that is awake costs no system call.
class Sleeper {
public:
    void Arm() { m_state = kAwake; }
    void Sleep(Deadline deadline);

    /// Sleeps until one of `fds` is ready, too, and fills in their `revents`.
    void Poll(std::vector<pollfd>& fds, Deadline deadline);

    void Wake();

private:
    enum State : int { kAwake, kWoken, kSleeping, kPolling };

    bool Enter(State state);

    std::atomic<State> m_state = kAwake;
    Descriptor m_bell;  ///< Ends a Poll. Only threads that do input or output have one.
};

}  // namespace zo::posix
