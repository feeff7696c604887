#include "model/memory.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace lw {
namespace {

// Runs `attempts` allocations under a plan and returns which succeeded.
std::vector<bool> Outcomes(int64_t successes, int64_t failures, int attempts) {
    std::vector<bool> result;
    TAllocationFailureScope scope(successes, failures);
    for (int i = 0; i < attempts; ++i) {
        void* p = AllocZeroed(16);
        result.push_back(p != nullptr);
        Release(p);
    }
    return result;
}

TEST(AllocationHook, Plans) {
    struct TCase {
        int64_t successes, failures;
        std::vector<bool> expected;
    };
    const TCase cases[] = {
        {0, 2, {false, false, true, true, true}},   // the next 2 fail
        {2, -1, {true, true, false, false, false}}, // everything after 2 successes
        {1, 1, {true, false, true, true, true}},
        {0, 0, {true, true, true, true, true}}, // no plan
    };
    for (const TCase& c : cases)
        EXPECT_EQ(Outcomes(c.successes, c.failures, 5), c.expected)
            << c.successes << " then " << c.failures;
    void* after = AllocZeroed(1);
    EXPECT_NE(after, nullptr) << "the scope clears the plan";
    Release(after);
}

TEST(AllocationHook, CountsFailuresAndLiveBlocks) {
    const int64_t live = LiveBlockCount();
    TAllocationFailureScope scope(1, 2);
    void* a = AllocZeroed(8);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(AllocZeroed(8), nullptr);
    EXPECT_EQ(ReallocZeroTail(a, 8, 64), nullptr);
    EXPECT_EQ(FailedAllocationCount(), 2);
    EXPECT_EQ(LiveBlockCount(), live + 1);
    Release(a);
    EXPECT_EQ(LiveBlockCount(), live);
}

TEST(Memory, AllocZeroedIsZero) {
    auto* p = static_cast<unsigned char*>(AllocZeroed(100000));
    ASSERT_NE(p, nullptr);
    size_t nonZero = 0;
    for (size_t i = 0; i < 100000; ++i)
        nonZero += p[i] != 0;
    EXPECT_EQ(nonZero, 0u);
    Release(p);
    void* empty = AllocZeroed(0);
    EXPECT_NE(empty, nullptr);
    Release(empty);
    Release(nullptr);
}

TEST(Memory, ReallocKeepsContentAndZeroesTheTail) {
    auto* p = static_cast<unsigned char*>(AllocZeroed(8));
    ASSERT_NE(p, nullptr);
    std::memset(p, 0xAB, 8);
    auto* q = static_cast<unsigned char*>(ReallocZeroTail(p, 8, 1 << 20));
    ASSERT_NE(q, nullptr);
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(q[i], 0xAB);
    size_t nonZero = 0;
    for (size_t i = 8; i < (1 << 20); ++i)
        nonZero += q[i] != 0;
    EXPECT_EQ(nonZero, 0u);
    Release(q);
}

TEST(Memory, FailedReallocLeavesTheBlock) {
    auto* p = static_cast<unsigned char*>(AllocZeroed(8));
    ASSERT_NE(p, nullptr);
    std::memset(p, 0x5A, 8);
    {
        TAllocationFailureScope scope(0, 1);
        EXPECT_EQ(ReallocZeroTail(p, 8, 4096), nullptr);
    }
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(p[i], 0x5A);
    Release(p);
}

} // namespace
} // namespace lw
