// TCellWriter: record, write, Modified and the box of changed cells, with and
// without an undo history.
#include <gtest/gtest.h>

#include "editing/cell_writer.h"

namespace lw {
namespace {

TEST(CellWriter, RecordsWritesAndMarksOnlyChanges) {
    TDesign design;
    auto undo = TUndoManager::Init();
    ASSERT_NE(undo, nullptr);
    design.Stitch(3, 4) = {7, 7, 1, 0};
    TCellWriter writer(design, undo.get());

    EXPECT_FALSE(writer.SetCell(3, 4, {7, 7, 1, 0})) << "the same bytes";
    EXPECT_FALSE(design.Modified);
    EXPECT_TRUE(writer.ChangedCells().Empty());
    EXPECT_EQ(undo->UndoList().Position, 2) << "recorded all the same";

    EXPECT_TRUE(writer.SetCell(3, 4, {2, 5, 0, 0}));
    EXPECT_TRUE(writer.SetMask(10, 1, bsTop | bsRise));
    EXPECT_FALSE(writer.SetMask(0, 0, 0));
    EXPECT_TRUE(design.Modified);
    EXPECT_EQ(design.Stitch(3, 4).UpperColour, 2);
    EXPECT_EQ(design.Stitch(3, 4).LowerColour, 5);
    EXPECT_EQ(design.Stitch(3, 4).Diagonal, 0);
    EXPECT_EQ(design.Back(10, 1), bsTop | bsRise);
    const TChangedCells& box = writer.ChangedCells();
    EXPECT_EQ(box.FirstColumn, 3);
    EXPECT_EQ(box.LastColumn, 10);
    EXPECT_EQ(box.FirstRow, 1);
    EXPECT_EQ(box.LastRow, 4);

    ASSERT_TRUE(undo->Undo(design));
    EXPECT_EQ(design.Stitch(3, 4).UpperColour, 7);
    EXPECT_EQ(design.Stitch(3, 4).Diagonal, 1);
    EXPECT_EQ(design.Back(10, 1), 0);
}

// A line writes and records like SetCell one cell after the other; the box
// holds only the cells that changed.
TEST(CellWriter, LineRecordsEveryCellAndBoxesTheChangedOnes) {
    TDesign design;
    auto undo = TUndoManager::Init();
    ASSERT_NE(undo, nullptr);
    design.Stitch(5, 2) = {4, 4, 1, 0};
    design.Stitch(5, 3) = {4, 4, 0, 0};
    TCellWriter writer(design, undo.get());
    const auto four = [](const TStitchCell& c, int32_t) {
        return TStitchCell{4, 4, c.Diagonal, 0};
    };

    EXPECT_FALSE(writer.SetLine(&design.Stitch(5, 2), 1, 5, 2, 0, 1, 2, four));
    EXPECT_FALSE(design.Modified);
    EXPECT_TRUE(writer.ChangedCells().Empty());
    EXPECT_EQ(undo->UndoList().Position, 3) << "both recorded";

    // Rows 1..5 of column 5: rows 2 and 3 hold colour 4 already.
    EXPECT_TRUE(writer.SetLine(&design.Stitch(5, 1), 1, 5, 1, 0, 1, 5, four));
    EXPECT_TRUE(design.Modified);
    EXPECT_EQ(undo->UndoList().Position, 8);
    for (int32_t y = 1; y <= 5; ++y)
        EXPECT_EQ(design.Stitch(5, y).UpperColour, 4) << "row " << y;
    EXPECT_EQ(design.Stitch(5, 2).Diagonal, 1) << "the value comes from the cell";
    EXPECT_EQ(design.Stitch(5, 6).UpperColour, 0) << "the line ends after its count";

    // Along a row the cells lie one grid column apart.
    const std::ptrdiff_t column = design.StitchColumn(1) - design.StitchColumn(0);
    design.Modified = false;
    EXPECT_TRUE(writer.SetLine(&design.Stitch(7, 9), column, 7, 9, 1, 0, 3, four));
    EXPECT_EQ(design.Stitch(9, 9).LowerColour, 4);
    EXPECT_EQ(design.Stitch(10, 9).LowerColour, 0);
    const TChangedCells& box = writer.ChangedCells();
    EXPECT_EQ(box.FirstColumn, 5);
    EXPECT_EQ(box.LastColumn, 9);
    EXPECT_EQ(box.FirstRow, 1);
    EXPECT_EQ(box.LastRow, 9);

    ASSERT_TRUE(undo->Undo(design));
    EXPECT_EQ(design.Stitch(5, 1).UpperColour, 0);
    EXPECT_EQ(design.Stitch(5, 2).UpperColour, 4);
    EXPECT_EQ(design.Stitch(8, 9).UpperColour, 0);
}

TEST(CellWriter, WorksWithoutAHistory) {
    TDesign design;
    TCellWriter writer(design, nullptr);
    EXPECT_TRUE(writer.SetCell(0, 0, {1, 1, 1, 0}));
    EXPECT_TRUE(design.Modified);
    EXPECT_EQ(design.Stitch(0, 0).UpperColour, 1);
}

} // namespace
} // namespace lw
