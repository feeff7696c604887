#include "model/cell_array.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>

#include "model/memory.h"

namespace lw {
namespace {

struct TSizeCase {
    uint16_t elemSize;
    int32_t count1, count2;
    bool compact;
};

class CellArraySizes : public ::testing::TestWithParam<TSizeCase> {};

TEST_P(CellArraySizes, KindZeroFillAndAddressing) {
    const TSizeCase c = GetParam();
    auto array = NewCellArray(c.elemSize, c.count1, c.count2);
    ASSERT_NE(array, nullptr);
    EXPECT_EQ(array->IsCompact(), c.compact);
    const size_t bytes = size_t{c.elemSize} * c.count1 * c.count2;
    EXPECT_EQ(array->ByteSize(), bytes);
    EXPECT_EQ(array->ElemSize(), c.elemSize);
    EXPECT_EQ(array->Count1(), c.count1);
    EXPECT_EQ(array->Count2(), c.count2);

    const uint8_t* data = array->Data();
    size_t nonZero = 0;
    for (size_t i = 0; i < bytes; ++i)
        nonZero += data[i] != 0;
    EXPECT_EQ(nonZero, 0u);

    // Element (i, j) at elemSize * (i * count2 + j), second index fastest.
    const int32_t is[] = {0, 1, c.count1 / 2, c.count1 - 1};
    const int32_t js[] = {0, 1, c.count2 / 2, c.count2 - 1};
    for (int32_t i : is)
        for (int32_t j : js) {
            if (i >= c.count1 || j >= c.count2) continue;
            EXPECT_EQ(array->At(i, j) - data, ptrdiff_t(c.elemSize) * (ptrdiff_t(i) * c.count2 + j))
                << i << "," << j;
        }
}

INSTANTIATE_TEST_SUITE_P(
    Thresholds, CellArraySizes,
    ::testing::Values(TSizeCase{4, 151, 101, true},   // 61,004: smallest stitch grid
                      TSizeCase{4, 301, 201, false},  // 242,004
                      TSizeCase{1, 301, 201, true},   // 60,501: back grid at 300 x 200
                      TSizeCase{1, 601, 401, false},  // 241,001
                      TSizeCase{1, 255, 257, true},   // exactly 65,535
                      TSizeCase{1, 256, 256, false},  // exactly 65,536
                      TSizeCase{5, 13107, 1, true},   // 65,535 with 5-byte elements
                      TSizeCase{4, 1, 16384, false},  // 65,536 with 4-byte elements
                      TSizeCase{4, 1201, 801, false}, // largest grid, 3,848,004
                      TSizeCase{4, 801, 1201, false}),
    [](const ::testing::TestParamInfo<TSizeCase>& info) {
        const TSizeCase& c = info.param;
        return "Bytes" + std::to_string(c.elemSize) + "Of" + std::to_string(c.count1) + "x" +
               std::to_string(c.count2);
    });

TEST(CellArray, NeighboursAreAdjacent) {
    auto array = NewCellArray(4, 151, 101);
    ASSERT_NE(array, nullptr);
    for (int32_t i = 0; i < 150; ++i) {
        EXPECT_EQ(array->At(i, 1), array->At(i, 0) + 4);
        EXPECT_EQ(array->At(i, 100), array->At(i, 99) + 4);
        EXPECT_EQ(array->At(i + 1, 0), array->At(i, 100) + 4);
    }
}

TEST(CellArray, EveryElementHasItsOwnBytes) {
    // Write a distinct value into every element through At, then read the
    // block linearly: any overlap or gap in the addressing shows up.
    auto array = NewCellArray(4, 301, 201);
    ASSERT_NE(array, nullptr);
    for (int32_t i = 0; i < 301; ++i)
        for (int32_t j = 0; j < 201; ++j) {
            const uint32_t v = uint32_t(i) << 16 | uint32_t(j);
            std::memcpy(array->At(i, j), &v, 4);
        }
    const uint8_t* p = array->Data();
    for (int32_t i = 0; i < 301; ++i)
        for (int32_t j = 0; j < 201; ++j, p += 4) {
            uint32_t v;
            std::memcpy(&v, p, 4);
            ASSERT_EQ(v, uint32_t(i) << 16 | uint32_t(j)) << i << "," << j;
        }
}

TEST(CellArray, InvalidRequestsYieldNone) {
    EXPECT_EQ(NewCellArray(0, 10, 10), nullptr);
    EXPECT_EQ(NewCellArray(4, -1, 10), nullptr);
    EXPECT_EQ(NewCellArray(4, 10, -1), nullptr);
    // A 32-bit product would wrap; the request is refused instead.
    EXPECT_EQ(NewCellArray(65535, INT32_MAX, INT32_MAX), nullptr);
}

struct TFailCase {
    const char* name;
    uint16_t elemSize;
    int32_t count1, count2;
    int64_t failures; // allocations that fail from now on
    bool created;     // whether an array results
    bool compact;     // its kind, when created
};

class CellArrayAllocationFailure : public ::testing::TestWithParam<TFailCase> {};

TEST_P(CellArrayAllocationFailure, YieldsNoneAndLeaksNothing) {
    const TFailCase c = GetParam();
    const int64_t live = LiveBlockCount();
    {
        TAllocationFailureScope scope(0, c.failures);
        auto array = NewCellArray(c.elemSize, c.count1, c.count2);
        ASSERT_EQ(array != nullptr, c.created);
        if (array) {
            EXPECT_EQ(array->IsCompact(), c.compact);
            EXPECT_EQ(*array->At(c.count1 - 1, c.count2 - 1), 0);
            EXPECT_EQ(LiveBlockCount(), live + 1);
        } else {
            EXPECT_EQ(LiveBlockCount(), live);
        }
    }
    EXPECT_EQ(LiveBlockCount(), live);
}

INSTANTIATE_TEST_SUITE_P(Cases, CellArrayAllocationFailure,
                         ::testing::Values(
                             // A compact size whose compact block cannot be had falls back to the
                             // large kind; only when both fail is there no array.
                             TFailCase{"compact_falls_back_to_large", 4, 151, 101, 1, true, false},
                             TFailCase{"compact_and_large_fail", 4, 151, 101, 2, false, false},
                             TFailCase{"large_fails", 4, 1201, 801, 1, false, false},
                             TFailCase{"large_fails_always", 1, 1201, 801, -1, false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(CellArray, DoneReleasesTheBlock) {
    const int64_t live = LiveBlockCount();
    auto array = NewCellArray(4, 1201, 801);
    ASSERT_NE(array, nullptr);
    EXPECT_EQ(LiveBlockCount(), live + 1);
    array.reset();
    EXPECT_EQ(LiveBlockCount(), live);
}

} // namespace
} // namespace lw
