#pragma once

#include <chrono>
#include <thread>

namespace zo::test {

/// How long a test waits for what must happen. Only a failing test waits it out, so it suits any machine.
constexpr std::chrono::seconds kPatience{30};
constexpr unsigned long kPatienceMs = std::chrono::milliseconds(kPatience).count();

/// Asks until the condition holds. False if it never did.
template <typename Condition>
[[nodiscard]] bool Eventually(Condition condition) {
    const auto deadline = std::chrono::steady_clock::now() + kPatience;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

}  // namespace zo::test
