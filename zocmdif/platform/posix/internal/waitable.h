#pragma once

#include <atomic>
#include <memory>
#include <mutex>
#include <vector>

#include "zocmdif/platform/posix/internal/object.h"
#include "zocmdif/platform/posix/internal/sleeper.h"

namespace zo::posix {

/// The threads that wait for a change of one object.
class WaitList {
public:
    WaitList();

    void Add(std::shared_ptr<Sleeper> sleeper);
    void Remove(const std::shared_ptr<Sleeper>& sleeper);
    void WakeAll();

private:
    std::mutex m_mutex;
    std::vector<std::shared_ptr<Sleeper>> m_sleepers;
};

/// An object that is signaled or not.
class Waitable : public Object {
public:
    explicit Waitable(bool manualReset) : m_manualReset(manualReset) {}

    bool IsSignaled() const { return m_signaled; }

    /// Whether a wait ends now. That uses the signal up, unless it is reset by hand.
    bool TakeSignal() { return m_manualReset ? m_signaled.load() : m_signaled.exchange(false); }

    WaitList& Waiters() { return m_waiters; }

protected:
    void Set() {
        if (!m_signaled.exchange(true)) m_waiters.WakeAll();
    }
    void Reset() { m_signaled = false; }

private:
    const bool m_manualReset;
    std::atomic<bool> m_signaled = false;
    WaitList m_waiters;
};

class Event : public Waitable {
public:
    using Waitable::Reset;
    using Waitable::Set;
    using Waitable::Waitable;
};

}  // namespace zo::posix
