#pragma once

#include <cstddef>
#include <utility>

namespace zo::test {

/// While one lives, the allocations of its thread are the test's own and are not counted. A Rig marks its
/// threads so, and whatever it does for a caller of Step or Send.
class Uncounted {
public:
    Uncounted() = default;
    Uncounted(const Uncounted&) = delete;
    Uncounted& operator=(const Uncounted&) = delete;
    ~Uncounted() { Active() = m_wasActive; }

    static bool& Active() {
        thread_local bool active = false;
        return active;
    }

private:
    const bool m_wasActive = std::exchange(Active(), true);
};

/// Counts the calls of operator new from its construction on, in the library and the test alike; under a
/// sanitizer also those of malloc. Linux only: a program cannot replace the operator new of a DLL.
class AllocationCounter {
public:
    enum Scope { kAllThreads, kThisThread };

    explicit AllocationCounter(Scope scope = kAllThreads) : m_scope(scope), m_start(Total(scope)) {}

    std::size_t Count() const { return Total(m_scope) - m_start; }

private:
    static std::size_t Total(Scope scope);

    const Scope m_scope;
    const std::size_t m_start;
};

}  // namespace zo::test
