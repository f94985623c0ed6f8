// Values that several threads use, inside records that can still be copied.
#pragma once

#include <atomic>

#include "zocmdif/platform/win32.h"

namespace zo {

/// An atomic word whose copy is a load and a store.
template <class T>
class SharedWord : public std::atomic<T> {
public:
    constexpr SharedWord(T value = {}) noexcept : std::atomic<T>(value) {}
    SharedWord(const SharedWord& other) noexcept : std::atomic<T>(other.load()) {}
    SharedWord& operator=(const SharedWord& other) noexcept { return *this = other.load(); }
    SharedWord& operator=(T value) noexcept {
        this->store(value);
        return *this;
    }
};

/// A small plain value behind a lock of its own, so that nobody sees it half written.
template <class T>
class SharedValue {
public:
    explicit SharedValue(const T& value = {}) : m_value(value) {}
    SharedValue(const SharedValue& other) : m_value(other.Load()) {}
    SharedValue& operator=(const SharedValue& other) {
        if (this != &other) Update([copy = other.Load()](T& value) { value = copy; });
        return *this;
    }

    T Load() const {
        AcquireSRWLockExclusive(&m_lock);
        const T copy = m_value;
        ReleaseSRWLockExclusive(&m_lock);
        return copy;
    }

    /// Calls `change(T&)` under the lock. It must neither throw nor use this object.
    template <class Change>
    void Update(const Change& change) {
        AcquireSRWLockExclusive(&m_lock);
        change(m_value);
        ReleaseSRWLockExclusive(&m_lock);
    }

private:
    mutable SRWLOCK m_lock = SRWLOCK_INIT;
    T m_value;
};

}  // namespace zo
