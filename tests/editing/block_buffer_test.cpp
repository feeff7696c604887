#include "editing/block_buffer.h"

#include <gtest/gtest.h>

#include "editing/block_fixture.h"
#include "model/design_ops.h"
#include "model/memory.h"

namespace lw {
namespace {

using BlockBufferTest = BlockFixture;

struct TItem {
    int u, l, d, dx, dy;
    bool operator==(const TItem&) const = default;
};
struct TMaskItem {
    int m, dx, dy;
    bool operator==(const TMaskItem&) const = default;
};

std::vector<TItem> Cells(const TBlockBuffer& b) {
    std::vector<TItem> v;
    for (int32_t i = 0; i < b.CellCount(); ++i) {
        const TBlockCell& c = b.Cell(i);
        v.push_back({c.UpperColour, c.LowerColour, c.Diagonal, c.DX, c.DY});
    }
    return v;
}
std::vector<TMaskItem> Masks(const TBlockBuffer& b) {
    std::vector<TMaskItem> v;
    for (int32_t i = 0; i < b.MaskCount(); ++i)
        v.push_back({b.Mask(i).Mask, b.Mask(i).DX, b.Mask(i).DY});
    return v;
}

TEST_F(BlockBufferTest, StartsWithAnEmptyCellBufferAndNoMaskBuffer) {
    ASSERT_NE(buffer->Cells(), nullptr);
    EXPECT_EQ(buffer->Cells()->Count(), 0);
    EXPECT_EQ(buffer->Cells()->Limit(), 1);
    EXPECT_EQ(buffer->Cells()->Delta(), 1000);
    EXPECT_EQ(buffer->Masks(), nullptr);
    EXPECT_TRUE(buffer->IsEmpty());
}

TEST_F(BlockBufferTest, CopiesEveryCellInRowOrderAndOnlyTheMasksThatAreSet) {
    Put(10, 20, 1, 2, 1, bsTop);
    Put(11, 20, 3, 4, 0);
    Put(12, 20, 5, 5, 1);
    Put(10, 21, 0, 0, 1); // empty cell with a diagonal: copied as it is
    Put(11, 21, 6, 0, 0, bsFall | bsRise);
    Put(12, 21, 0, 7, 1, bsLeft);
    Put(13, 20, 9, 9, 1, bsLeft); // right of the block
    ASSERT_EQ(buffer->Copy(design, {10, 20, 12, 21}), TBlockResult::Done);
    EXPECT_EQ(Cells(*buffer), (std::vector<TItem>{{1, 2, 1, 0, 0},
                                                  {3, 4, 0, 1, 0},
                                                  {5, 5, 1, 2, 0},
                                                  {0, 0, 1, 0, 1},
                                                  {6, 0, 0, 1, 1},
                                                  {0, 7, 1, 2, 1}}));
    EXPECT_EQ(Masks(*buffer),
              (std::vector<TMaskItem>{{bsTop, 0, 0}, {bsFall | bsRise, 1, 1}, {bsLeft, 2, 1}}));
    EXPECT_EQ(buffer->Cells()->Delta(), 100);
}

TEST_F(BlockBufferTest, AOneCellBlockStartsAtLimitZeroAndGrowsOnItsFirstAppend) {
    Put(4, 4, 8, 9, 0);
    ASSERT_EQ(buffer->Copy(design, {4, 4, 4, 4}), TBlockResult::Done);
    EXPECT_EQ(Cells(*buffer), (std::vector<TItem>{{8, 9, 0, 0, 0}}));
    EXPECT_EQ(buffer->Cells()->Limit(), 100);
    EXPECT_EQ(buffer->MaskCount(), 0);
}

TEST_F(BlockBufferTest, EachCopyReplacesTheBuffer) {
    Pattern({0, 0, 9, 9}, true);
    ASSERT_EQ(buffer->Copy(design, {0, 0, 9, 9}), TBlockResult::Done);
    Put(50, 50, 3, 3, 1);
    ASSERT_EQ(buffer->Copy(design, {50, 50, 50, 50}), TBlockResult::Done);
    EXPECT_EQ(Cells(*buffer), (std::vector<TItem>{{3, 3, 1, 0, 0}}));
    EXPECT_EQ(buffer->MaskCount(), 0);
    EXPECT_EQ(BlockItemCount(), 1) << "the items of the first copy are gone";
}

TEST_F(BlockBufferTest, ABlockPartlyOutsideTheDesignCopiesTheCellsInside) {
    Put(148, 98, 1, 1, 1);
    Put(149, 99, 2, 2, 1, bsTop);
    ASSERT_EQ(buffer->Copy(design, {148, 98, 152, 103}), TBlockResult::Done);
    EXPECT_EQ(buffer->CellCount(), 4);
    EXPECT_EQ(Cells(*buffer).front(), (TItem{1, 1, 1, 0, 0}));
    EXPECT_EQ(Cells(*buffer).back(), (TItem{2, 2, 1, 1, 1}));
    EXPECT_EQ(Masks(*buffer), (std::vector<TMaskItem>{{bsTop, 1, 1}}));
    // Left of and above the design: offsets count from the first design cell.
    ASSERT_EQ(buffer->Copy(design, {-3, -2, 0, 0}), TBlockResult::Done);
    EXPECT_EQ(buffer->CellCount(), 1);
}

TEST_F(BlockBufferTest, ABlockWithNoDesignCellLeavesTheBufferAsItWas) {
    Put(1, 1, 5, 5, 1);
    ASSERT_EQ(buffer->Copy(design, {1, 1, 1, 1}), TBlockResult::Done);
    EXPECT_EQ(buffer->Copy(design, {150, 0, 155, 3}), TBlockResult::Nothing);
    EXPECT_EQ(buffer->Copy(design, {-5, 0, -1, 3}), TBlockResult::Nothing);
    EXPECT_EQ(Cells(*buffer), (std::vector<TItem>{{5, 5, 1, 0, 0}}));
}

TEST_F(BlockBufferTest, RunningOutOfMemoryLeavesTheBufferEmptyNeverPartlyFilled) {
    Pattern({0, 0, 99, 49}, true);
    buffer->Clear(); // as a failed copy leaves it
    const int64_t blocksBefore = LiveBlockCount();
    // Fail at different points: the buffers, the first slab, a later slab,
    // the growth of the cell buffer's storage.
    for (int64_t successes : {0, 1, 2, 3, 4, 10}) {
        SCOPED_TRACE(successes);
        ASSERT_EQ(buffer->Copy(design, {0, 0, 5, 5}), TBlockResult::Done);
        TBlockResult result;
        {
            TAllocationFailureScope fail(successes, -1);
            result = buffer->Copy(design, {0, 0, 99, 49});
        }
        if (result == TBlockResult::Done) continue; // this plan let the copy through
        EXPECT_EQ(result, TBlockResult::NoMemory);
        EXPECT_TRUE(buffer->IsEmpty());
        EXPECT_EQ(buffer->MaskCount(), 0);
        EXPECT_EQ(BlockItemCount(), 0);
        EXPECT_EQ(LiveBlockCount(), blocksBefore);
    }
    // And a copy afterwards works again.
    ASSERT_EQ(buffer->Copy(design, {0, 0, 99, 49}), TBlockResult::Done);
    EXPECT_EQ(buffer->CellCount(), 5000);
}

TEST_F(BlockBufferTest, SurvivesAChangeOfTheDesign) {
    Pattern({0, 0, 2, 2}, true);
    ASSERT_EQ(buffer->Copy(design, {0, 0, 2, 2}), TBlockResult::Done);
    const std::vector<TItem> copied = Cells(*buffer);
    ASSERT_TRUE(SetDesignSize(design, 6)); // 1200 x 800, grids replaced
    EXPECT_EQ(Cells(*buffer), copied);
}

TEST_F(BlockBufferTest, ItemsTakeSixteenBytesOfPooledSlots) {
    Pattern({0, 0, 99, 99}, false);
    ASSERT_EQ(buffer->Copy(design, {0, 0, 99, 99}), TBlockResult::Done);
    EXPECT_EQ(BlockItemCount(), 10000);
    // 10,000 slots of 16 bytes fill three 64 KiB slabs.
    EXPECT_EQ(BlockItemPoolBytes(), 3u * TSlotPool::kSlabBytes);
    buffer->Clear();
    EXPECT_EQ(BlockItemPoolBytes(), 0u);
}

} // namespace
} // namespace lw
