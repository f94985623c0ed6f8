/*
 * Maps handles to shared objects in two process-wide tables. Find gives the caller a share, so an
 * object in use survives Close, which only removes the entry and calls OnClose.
 */
#include "zocmdif/platform/posix/internal/object.h"

#include <atomic>
#include <mutex>

namespace zo::posix {
namespace {

HANDLE NewHandle() {
    constexpr ULONG_PTR kFirst = 0x10000;
    constexpr ULONG_PTR kStep = 4;
    static std::atomic<ULONG_PTR> next = kFirst;
    // Only uniqueness matters, so relaxed order is enough. All tables draw on this counter:
    // 0x10000, 0x10004, 0x10008 and so on.
    return reinterpret_cast<HANDLE>(next.fetch_add(kStep, std::memory_order_relaxed));
}

}  // namespace

HANDLE HandleTable::Add(std::shared_ptr<Object> object) {
    const std::lock_guard lock(m_mutex);
    return m_objects.emplace(NewHandle(), std::move(object)).first->first;
}

bool HandleTable::Close(HANDLE handle) {
    std::unique_lock lock(m_mutex);
    const auto entry = m_objects.extract(handle);
    // OnClose runs without the lock, so it may use the table itself. Of two threads closing the
    // same handle, only one gets the entry.
    lock.unlock();

    if (entry) entry.mapped()->OnClose();
    return !entry.empty();
}

std::size_t HandleTable::Size() const {
    const std::shared_lock lock(m_mutex);
    return m_objects.size();
}

std::shared_ptr<Object> HandleTable::FindObject(HANDLE handle) const {
    const std::shared_lock lock(m_mutex);
    const auto found = m_objects.find(handle);
    return found == m_objects.end() ? nullptr : found->second;
}

HandleTable& Handles() {
    static auto* const table = new HandleTable;
    return *table;
}

HandleTable& Windows() {
    static auto* const table = new HandleTable;
    return *table;
}

}  // namespace zo::posix
