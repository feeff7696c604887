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

TEST(CellWriter, WorksWithoutAHistory) {
    TDesign design;
    TCellWriter writer(design, nullptr);
    EXPECT_TRUE(writer.SetCell(0, 0, {1, 1, 1, 0}));
    EXPECT_TRUE(design.Modified);
    EXPECT_EQ(design.Stitch(0, 0).UpperColour, 1);
}

} // namespace
} // namespace lw
