#include "editing/block_commands.h"

#include <gtest/gtest.h>

#include <string>

#include "editing/block_fixture.h"
#include "model/design_ops.h"

namespace lw {
namespace {

using BlockCommandsTest = BlockFixture;

// A 3 x 2 source block at (2, 2) with masks in some cells.
void SourceBlock(BlockFixture& f) {
    f.Put(2, 2, 1, 2, 1, bsTop);
    f.Put(3, 2, 3, 3, 0);
    f.Put(4, 2, 4, 0, 1, bsLeft | bsFall);
    f.Put(2, 3, 0, 5, 0);
    f.Put(3, 3, 6, 6, 1, bsRise);
    f.Put(4, 3, 0, 0, 1);
}

TEST_F(BlockCommandsTest, PasteOverwritesColoursAndDiagonalsAndOnlyTheSetMasks) {
    SourceBlock(*this);
    ASSERT_EQ(buffer->Copy(design, {2, 2, 4, 3}), TBlockResult::Done);
    // The target holds other stitches and masks everywhere.
    for (int32_t y = 10; y <= 11; ++y)
        for (int32_t x = 20; x <= 22; ++x)
            Put(x, y, 9, 9, 0, bsTop | bsLeft | bsFall | bsRise);
    design.Modified = false;
    ASSERT_EQ(PasteBlock(*buffer, design, undo.get(), 20, 10), TBlockResult::Done);
    EXPECT_EQ(Region(design, 20, 10, 22, 11), (std::vector<std::string>{
                                                  "1/2/1:1 3/3/0:15 4/0/1:6",
                                                  "0/5/0:15 6/6/1:8 0/0/1:15",
                                              }));
    EXPECT_TRUE(design.Modified);
    // One group: the cells, then the masks of the buffer.
    EXPECT_EQ(Layout(undo->UndoList()), "SS" + std::string(6, 'c') + std::string(3, 'm'));
}

TEST_F(BlockCommandsTest, PasteNearTheEdgeWritesOnlyTheCellsInsideTheDesign) {
    SourceBlock(*this);
    ASSERT_EQ(buffer->Copy(design, {2, 2, 4, 3}), TBlockResult::Done);
    const TUndoSnapshot before = Snap();
    ASSERT_EQ(PasteBlock(*buffer, design, undo.get(), 148, 99), TBlockResult::Done);
    EXPECT_EQ(Region(design, 148, 99, 149, 99), (std::vector<std::string>{"1/2/1:1 3/3/0"}));
    // The extra column and row of the grids stay empty.
    EXPECT_EQ(CellText(design, 150, 99), "0/0/0");
    EXPECT_EQ(CellText(design, 148, 100), "0/0/0");
    EXPECT_EQ(Layout(undo->UndoList()), "SSccm");
    // Left of and above the design nothing is written either.
    ASSERT_EQ(PasteBlock(*buffer, design, undo.get(), -2, -1), TBlockResult::Done);
    EXPECT_EQ(CellText(design, 0, 0), "0/0/1") << "the buffer's last cell lands on (0, 0)";
    EXPECT_EQ(CellText(design, 1, 0), "0/0/0");
    EXPECT_TRUE(undo->Undo(design));
    EXPECT_TRUE(undo->Undo(design));
    EXPECT_TRUE(Snap() == before);
}

TEST_F(BlockCommandsTest, PasteWritesTheWholeBufferWhateverTheSizeOfTheDesign) {
    SourceBlock(*this);
    ASSERT_EQ(buffer->Copy(design, {2, 2, 4, 3}), TBlockResult::Done);
    ASSERT_TRUE(SetDesignSize(design, 2)); // 300 x 200, empty
    undo->OnDesignReplaced();
    ASSERT_EQ(PasteBlock(*buffer, design, undo.get(), 250, 180), TBlockResult::Done);
    EXPECT_EQ(Region(design, 250, 180, 252, 181), (std::vector<std::string>{
                                                      "1/2/1:1 3/3/0 4/0/1:6",
                                                      "0/5/0 6/6/1:8 0/0/1",
                                                  }));
}

TEST_F(BlockCommandsTest, PasteOfAnEmptyBufferDoesNothing) {
    const TUndoSnapshot before = Snap();
    EXPECT_EQ(PasteBlock(*buffer, design, undo.get(), 0, 0), TBlockResult::Nothing);
    buffer->Clear(); // absent counts as empty
    EXPECT_EQ(PasteBlock(*buffer, design, undo.get(), 0, 0), TBlockResult::Nothing);
    EXPECT_TRUE(Snap() == before);
    EXPECT_EQ(Layout(undo->UndoList()), "S");
}

TEST_F(BlockCommandsTest, OneUndoTakesBackAPaste) {
    Pattern({0, 0, 19, 19}, true);
    Pattern({30, 30, 60, 60}, true);
    ASSERT_EQ(buffer->Copy(design, {0, 0, 19, 19}), TBlockResult::Done);
    const TUndoSnapshot before = Snap();
    ASSERT_EQ(PasteBlock(*buffer, design, undo.get(), 35, 40), TBlockResult::Done);
    EXPECT_FALSE(Snap() == before);
    EXPECT_TRUE(undo->Undo(design));
    EXPECT_TRUE(Snap() == before);
}

TEST_F(BlockCommandsTest, DeleteEmptiesTheCellsThenClearsTheMasksInTwoGroups) {
    SourceBlock(*this);
    const TUndoSnapshot before = Snap();
    ASSERT_EQ(DeleteBlock(design, undo.get(), {2, 2, 4, 3}), TBlockResult::Done);
    // Diagonal stays; colours and masks are gone.
    EXPECT_EQ(Region(design, 2, 2, 4, 3), (std::vector<std::string>{
                                              "0/0/1 0/0/0 0/0/1",
                                              "0/0/0 0/0/1 0/0/1",
                                          }));
    EXPECT_EQ(Layout(undo->UndoList()), "SS" + std::string(6, 'c') + "S" + std::string(6, 'm'));
    // The first Undo brings back the masks only.
    EXPECT_TRUE(undo->Undo(design));
    EXPECT_EQ(Region(design, 2, 2, 4, 3), (std::vector<std::string>{
                                              "0/0/1:1 0/0/0 0/0/1:6",
                                              "0/0/0 0/0/1:8 0/0/1",
                                          }));
    EXPECT_TRUE(undo->Undo(design));
    EXPECT_TRUE(Snap() == before);
}

TEST_F(BlockCommandsTest, FillPaintsWholeCellsAndKeepsDiagonalsAndMasks) {
    SourceBlock(*this);
    const TUndoSnapshot before = Snap();
    ASSERT_EQ(FillBlock(design, undo.get(), {2, 2, 4, 3}, 42), TBlockResult::Done);
    EXPECT_EQ(Region(design, 2, 2, 4, 3), (std::vector<std::string>{
                                              "42/42/1:1 42/42/0 42/42/1:6",
                                              "42/42/0 42/42/1:8 42/42/1",
                                          }));
    EXPECT_EQ(CellText(design, 5, 2), "0/0/0") << "nothing right of the block";
    EXPECT_EQ(Layout(undo->UndoList()), "SS" + std::string(6, 'c'));
    EXPECT_TRUE(undo->Undo(design));
    EXPECT_TRUE(Snap() == before);
}

TEST_F(BlockCommandsTest, TheBlockPassWorksOnTheDesignCellsOfABlockOnly) {
    Pattern({145, 95, 149, 99}, true);
    const std::string left = CellText(design, 147, 99);
    ASSERT_EQ(FillBlock(design, undo.get(), {148, 98, 160, 110}, 7), TBlockResult::Done);
    EXPECT_EQ(Layout(undo->UndoList()), "SScccc");
    EXPECT_EQ(design.Stitch(149, 99).UpperColour, 7);
    EXPECT_EQ(CellText(design, 147, 99), left);
    EXPECT_EQ(CellText(design, 150, 99), "0/0/0");
    EXPECT_EQ(FillBlock(design, undo.get(), {150, 0, 160, 10}, 7), TBlockResult::Nothing);
    EXPECT_EQ(BlockPass(design, undo.get(), {0, 0, 1, 1}, 220), TBlockResult::Nothing)
        << "not a colour";
}

} // namespace
} // namespace lw
