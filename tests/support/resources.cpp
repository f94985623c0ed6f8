/*
 * Divides the processor time spent during a sleep by the time really elapsed: 250 ms spent over
 * 500 ms gives 0.5.
 */
#include "tests/support/resources.h"

#include <thread>

namespace zo::test {

double BusyCores(std::chrono::milliseconds span) {
    const auto start = std::chrono::steady_clock::now();
    const auto spentBefore = ProcessorTime();
    std::this_thread::sleep_for(span);
    const std::chrono::duration<double> spent = ProcessorTime() - spentBefore;
    return spent / (std::chrono::steady_clock::now() - start);
}

}  // namespace zo::test
