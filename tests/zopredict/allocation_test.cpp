/*
 * Shows that a prediction step needs no heap memory, by counting the calls of operator new before
 * and after it.
 */
#include <gtest/gtest.h>

#include <cstddef>

#include "tests/zopredict/motion.h"

namespace {
// One counter for each thread, so allocations made by other threads cannot disturb the comparison.
thread_local std::size_t allocations = 0;
}

// The linker sends this program's calls of operator new through here.
void* RealNew(std::size_t size) __asm__("__real_" ZO_OPERATOR_NEW);
void* CountingNew(std::size_t size) __asm__("__wrap_" ZO_OPERATOR_NEW);

void* CountingNew(std::size_t size) {
    ++allocations;
    return RealNew(size);
}

namespace zo::test {
namespace {

TEST(Predict, AStepAllocatesNothing) {
    ASSERT_GT(allocations, 0u) << "the test program itself allocates, so the counter is not in use";
    CZoPredict predictor = Predictor();
    // Taken once the predictor exists, so what its construction allocates does not count.
    const std::size_t before = allocations;
    Follow(predictor, Sway, 0, 10);
    Predict(predictor, Angles{10, 20, 30});
    EXPECT_EQ(allocations, before);
}

}  // namespace
}  // namespace zo::test
