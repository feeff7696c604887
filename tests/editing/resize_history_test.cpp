// A size change as one step of the history, with the part stitches, knots
// and beads it cuts counted and brought back by Undo.
#include "editing/resize_history.h"

#include <gtest/gtest.h>

#include "editing/block_fixture.h"

namespace lw {
namespace {

using ResizeHistoryTest = BlockFixture;

// 150 x 100 to 100 x 150 (preset 1): columns 100.. go, points right of
// half-grid column 200 go, those on it stay.
void Extras(BlockFixture& f) {
    f.PutPart(120, 5, qTopLeft, 3);
    f.PutPart(120, 5, psTentFall, 4);
    f.PutPart(140, 90, qTopRight, 6, true);
    f.PutPart(99, 5, qBottomRight, 5); // the last column that stays
    f.PutKnot(201, 10, 7);
    f.PutKnot(250, 3, 7);
    f.PutKnot(200, 10, 8); // on the new right edge
    f.PutBead(241, 41, 9, 20);
    f.PutBead(199, 199, 9); // far down: the design grows to 150 rows
}

TEST_F(ResizeHistoryTest, TheLossCountsEachPartStitchKnotAndBeadOutside) {
    Extras(*this);
    Put(130, 2, 5, 5, 1);
    const TResizeLoss loss = ResizeLoss(design, 1);
    EXPECT_EQ(loss.Stitches, 1);
    EXPECT_EQ(loss.PartStitches, 3) << "two in one cell count twice";
    EXPECT_EQ(loss.Knots, 2);
    EXPECT_EQ(loss.Beads, 1);
    EXPECT_EQ(loss.BackLines, 0);
    EXPECT_FALSE(loss.Empty());
    EXPECT_TRUE(ResizeLoss(design, 2).Empty()) << "300 x 200 keeps everything";
}

TEST_F(ResizeHistoryTest, UndoOfACuttingShrinkBringsThemBackAndRedoCutsThemAgain) {
    Extras(*this);
    Put(130, 2, 5, 5, 1);
    const TUndoSnapshot before = Snap();
    ASSERT_TRUE(ResizeDesignRecorded(design, undo.get(), 1));
    ASSERT_EQ(design.DesignWidth, 100);
    TPartCell kept{};
    kept.SetSlot(qBottomRight, 5, false);
    const TUndoSnapshot after = Snap();
    EXPECT_EQ(PartsOf(after), (std::vector<TPartAt>{{99, 5, kept}}));
    EXPECT_EQ(after.knots, (std::vector<TPointStitch>{{200, 10, 8, 0}}));
    EXPECT_EQ(after.beads, (std::vector<TPointStitch>{{199, 199, 9, 0}}));

    ASSERT_TRUE(undo->Undo(design));
    ASSERT_EQ(design.DesignWidth, 150);
    EXPECT_TRUE(Snap() == before);
    ASSERT_TRUE(undo->Redo(design));
    ASSERT_EQ(design.DesignWidth, 100);
    EXPECT_TRUE(Snap() == after);
    ASSERT_TRUE(undo->Undo(design));
    EXPECT_TRUE(Snap() == before);
}

} // namespace
} // namespace lw
