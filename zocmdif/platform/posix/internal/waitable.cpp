#include "zocmdif/platform/posix/internal/waitable.h"

#include <algorithm>

namespace zo::posix {

WaitList::WaitList() {
    constexpr std::size_t kUsualWaiters = 4;
    m_sleepers.reserve(kUsualWaiters);
}

void WaitList::Add(std::shared_ptr<Sleeper> sleeper) {
    const std::lock_guard lock(m_mutex);
    m_sleepers.push_back(std::move(sleeper));
}

void WaitList::Remove(const std::shared_ptr<Sleeper>& sleeper) {
    const std::lock_guard lock(m_mutex);
    std::erase(m_sleepers, sleeper);
}

/// A woken thread takes the lock at once to leave the list, so it is woken outside the lock. Going from the
/// back, no entry is missed when others leave meanwhile.
void WaitList::WakeAll() {
    std::unique_lock lock(m_mutex);
    for (std::size_t left = m_sleepers.size(); left > 0; left = std::min(left - 1, m_sleepers.size())) {
        const std::shared_ptr<Sleeper> sleeper = m_sleepers[left - 1];
        lock.unlock();
        sleeper->Wake();
        if (left == 1) return;
        lock.lock();
    }
}

}  // namespace zo::posix
