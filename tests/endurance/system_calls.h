// The test program defines the system's calls for reading and writing itself, ahead of the platform layer. So
// the library is the real one from there on up. Of each class here one object lives at a time, and no worker
// of the library may run when it comes or goes.
#pragma once

#include <atomic>
#include <optional>
#include <ostream>

#include "tests/support/rig.h"

namespace zo::test {

/// While it lives, a write returns only when the rig has answered, so that no load on the machine makes a
/// reply late. The rig must not send more than the cable holds.
class PromptReplies {
public:
    explicit PromptReplies(Rig& rig);
    ~PromptReplies();
};

enum class Failure {
    kRefused,  ///< One call fails at once.
    kBroken,   ///< One transfer is accepted and fails in the end. What it has read is lost.
    kGone,     ///< This call and all after it fail at once.
};

std::ostream& operator<<(std::ostream& out, Failure failure);

/// While it lives, the Nth read or write that the library starts fails.
class FailingDevice {
public:
    /// Transfers count from 1.
    FailingDevice(Failure failure, int nth);
    ~FailingDevice();

    bool HasFailed() const { return m_transfers >= m_nth; }

    /// No more transfers fail.
    void Repair() { m_repaired = true; }

    /// For the system's calls: counts a transfer, and says how it is to fail.
    std::optional<Failure> Count();

private:
    const Failure m_failure;
    const int m_nth;
    std::atomic<int> m_transfers = 0;
    std::atomic<bool> m_repaired = false;
};

}  // namespace zo::test
