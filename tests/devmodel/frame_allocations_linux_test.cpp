/*
 * Checks that one frame can be simulated, written, read and assigned without touching the heap,
 * with 16 sensors that report every item.
 */
#include <gtest/gtest.h>

#include "tests/devmodel/config_samples.h"
#include "tests/support/allocations.h"
#include "zocmdif/devmodel/zoframesim.h"

namespace zo::test {
namespace {

TEST(FrameAllocations, SimulatingWritingReadingAndAssigningAllocateNothing) {
    CZoDevConfig config = SensorsReporting(16, kEveryItem);
    CZoSysFrameEx simulated;
    CZoSysFrame frame;
    CZoSysFrame copy;
    Bytes memory(8192);

    // Starts after the objects above have allocated their storage, so only the work on frames is
    // counted.
    const AllocationCounter allocations(AllocationCounter::kThisThread);
    CZoStreamBuf buf(memory.data(), memory.size(), ZOSTREAM_WRITE);
    ASSERT_TRUE(simulated.Simulate(config, 0, 1) && simulated.ToRaw(buf, config));
    buf.SetupG();
    ASSERT_TRUE(frame.Extract(memory.data(), buf.in_avail(), config, 1));
    copy = frame;
    // The first read went through the memory directly, so the buffer still has the whole frame.
    ASSERT_TRUE(frame.Extract(buf, config, 1));
    EXPECT_EQ(allocations.Count(), 0U);
    EXPECT_EQ(copy.StaCount() + frame.StaCount(), 32);
}

}  // namespace
}  // namespace zo::test
