// Part stitches, knots and beads through the cell writer and the history:
// Undo puts back exactly what was there, Redo what replaced it.
#include <gtest/gtest.h>

#include "editing/cell_writer.h"
#include "undo_fixture.h"

namespace lw {
namespace {

TEST(UndoExtras, PartStitchesComeBackSlotBySlot) {
    TDesign design;
    auto undo = TUndoManager::Init();
    ASSERT_NE(undo, nullptr);
    ASSERT_EQ(design.PartGrid, nullptr) << "a new design has no part grid";
    const TUndoSnapshot empty(design);

    undo->BeginGroup();
    TCellWriter writer(design, undo.get());
    EXPECT_TRUE(writer.SetPart(3, 4, qTopRight, 12, /*petite=*/false));
    EXPECT_TRUE(writer.SetPart(3, 4, qBottomLeft, 9, /*petite=*/true));
    EXPECT_TRUE(writer.SetPart(3, 4, psTentRise, 7, false));
    EXPECT_FALSE(writer.SetPart(3, 4, psTentRise, 7, false)) << "the same colour again";
    EXPECT_TRUE(design.Modified);
    const TUndoSnapshot first(design);
    EXPECT_TRUE(design.Part(3, 4).IsQuarter(qTopRight));
    EXPECT_TRUE(design.Part(3, 4).IsPetite(qBottomLeft));

    undo->BeginGroup();
    // A petite over the quarter, and the tent taken away.
    EXPECT_TRUE(writer.SetPart(3, 4, qTopRight, 5, /*petite=*/true));
    EXPECT_TRUE(writer.SetPart(3, 4, psTentRise, 0, false));
    const TUndoSnapshot second(design);

    ASSERT_TRUE(undo->Undo(design));
    EXPECT_EQ(TUndoSnapshot(design), first);
    ASSERT_TRUE(undo->Undo(design));
    EXPECT_EQ(TUndoSnapshot(design), empty);
    ASSERT_TRUE(undo->Redo(design));
    ASSERT_TRUE(undo->Redo(design));
    EXPECT_EQ(TUndoSnapshot(design), second);
}

TEST(UndoExtras, KnotsAndBeadsComeBackWithColourAndSize) {
    TDesign design;
    auto undo = TUndoManager::Init();
    ASSERT_NE(undo, nullptr);
    ASSERT_TRUE(design.Beads.Set({4, 6, 3, 25}));
    const TUndoSnapshot before(design);

    undo->BeginGroup();
    TCellWriter writer(design, undo.get());
    EXPECT_TRUE(writer.SetPoint(kPointKnot, 2 * design.DesignWidth, 0, 8)) << "the last corner";
    EXPECT_TRUE(writer.SetPoint(kPointKnot, 5, 6, 8)) << "an edge midpoint";
    EXPECT_TRUE(writer.SetPoint(kPointBead, 4, 6, 11, 30)) << "another bead over the one there";
    EXPECT_FALSE(writer.SetPoint(kPointKnot, 9, 9, 0)) << "nothing to erase";
    const TUndoSnapshot after(design);
    // The knot on the corner touches the last column's cells only.
    EXPECT_EQ(writer.ChangedCells().LastColumn, design.DesignWidth - 1);

    ASSERT_TRUE(undo->Undo(design));
    EXPECT_EQ(TUndoSnapshot(design), before);
    ASSERT_TRUE(undo->Redo(design));
    EXPECT_EQ(TUndoSnapshot(design), after);
    EXPECT_EQ(design.Beads.Find(4, 6)->Size, 30);
}

// A record that no longer fits the design means the history does not
// describe it: both lists are given up, nothing else is touched.
TEST(UndoExtras, RecordOutsideTheDesignClearsTheHistory) {
    TDesign design;
    auto undo = TUndoManager::Init();
    ASSERT_NE(undo, nullptr);
    undo->BeginGroup();
    undo->RecordPoint(kPointKnot, nullptr, 2 * design.DesignWidth + 1, 0);
    const TUndoSnapshot before(design);
    EXPECT_FALSE(undo->Undo(design));
    EXPECT_EQ(undo->UndoList().Position, 1);
    EXPECT_EQ(TUndoSnapshot(design), before);
}

} // namespace
} // namespace lw
