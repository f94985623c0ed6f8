/*
 * Checks the counter against allocations whose number is known, made by two threads in lockstep,
 * and then against one library call.
 */
#include "tests/support/allocations.h"

#include <gtest/gtest.h>

#include <latch>
#include <thread>

#include "zocmdif/platform/win32.h"

namespace zo::test {
namespace {

void Allocate() {
    // Volatile keeps the compiler from eliding the new and delete pair, as the language allows.
    char* volatile block = new char[100];
    delete[] block;
}

TEST(AllocationCounter, TellsThreadsApartAndLeavesOutTheTestsOwn) {
    std::latch ready(1), go(1), done(1), counted(1);
    const std::jthread other([&] {
        ready.count_down();
        go.wait();
        Allocate();
        const Uncounted uncounted;
        Allocate();
        done.count_down();
        counted.wait();
    });
    // Starting a thread may itself allocate, so the counters begin once it runs.
    ready.wait();
    const AllocationCounter all;
    const AllocationCounter mine(AllocationCounter::kThisThread);
    go.count_down();
    Allocate();
    done.wait();

    // One from each thread; the other's second falls under its Uncounted.
    EXPECT_EQ(all.Count(), 2U);
    EXPECT_EQ(mine.Count(), 1U);
    counted.count_down();
}

TEST(AllocationCounter, SeesIntoTheLibrary) {
    const AllocationCounter counter;
    CloseHandle(CreateEventW(nullptr, TRUE, FALSE, nullptr));
    EXPECT_GT(counter.Count(), 0U);
}

}  // namespace
}  // namespace zo::test
