// The block tool and the Block menu through the design window: the marquee
// drag and release, the outline on the screen, the block's end, and the
// menu commands with their undo groups.
#include <functional>
#include <string>
#include <vector>

#include "editing/block_buffer.h"
#include "editing/undo_fixture.h"
#include "model/memory.h"
#include "tools/block_tool.h"
#include "tools_fixture.h"
#include "view/block_menu.h"
#include "view/file_commands.h"
#include "view/wheel_and_keys.h"

namespace lw::test {
namespace {

using Bytes = std::vector<int>;

class BlockToolTest : public ToolsTest {
protected:
    void SetUp() override {
        ToolsTest::SetUp();
        Tool(toolBlock);
        Settle();
    }

    // A drag from the middle of cell `from` to the middle of cell `to`.
    void DragCells(TPoint from, TPoint to) { DragPoints(At(from.X, from.Y), At(to.X, to.Y)); }
    void DragPoints(TPoint press, TPoint release) {
        LDown(press);
        if (!(release == press)) Move(release);
        LUp(release);
    }

    uint8_t Px(int32_t x, int32_t y) const { return window_->Screen().Pixel(x, y); }

    // Whether every pixel the marquee draws for these corners is black: the
    // edges run from their start corner (excluded) to their end corner.
    bool OutlineDrawn(const TRect& r) const {
        for (int32_t x = r.Left + 1; x <= r.Right; ++x)
            if (Px(x, r.Top) != kPixelBlack || Px(x, r.Bottom) != kPixelBlack) return false;
        for (int32_t y = r.Top + 1; y <= r.Bottom; ++y)
            if (Px(r.Left, y) != kPixelBlack || Px(r.Right, y) != kPixelBlack) return false;
        return true;
    }

    bool BlockMenuEnabled(int32_t command) const { return window_->IsMenuItemEnabled(command); }

    TBlockRange Cells() { return BlockCellsOf(W()); }
};

TEST_F(BlockToolTest, DraggingMarksTheCellsBetweenPressAndReleaseOnePixelInsideTheGrid) {
    const TBitmap before = W().Screen();
    DragCells({3, 4}, {6, 7});
    EXPECT_TRUE(W().BlockDefined);
    // Design pixels: column c starts at 6c; the outline lies inside the lines.
    EXPECT_EQ(W().BlockRect.Left, 3 * 6 + 1);
    EXPECT_EQ(W().BlockRect.Top, 4 * 6 + 1);
    EXPECT_EQ(W().BlockRect.Right, 7 * 6 - 1);
    EXPECT_EQ(W().BlockRect.Bottom, 8 * 6 - 1);
    EXPECT_EQ(Cells(), (TBlockRange{3, 4, 6, 7}));
    // Window pixels: column 3 starts at 24 + 18.
    EXPECT_TRUE(OutlineDrawn({43, 25, 65, 47}));
    EXPECT_EQ(Px(43, 25), before.Pixel(43, 25)) << "the first corner is no point of an edge";
    EXPECT_EQ(Px(50, 30), before.Pixel(50, 30)) << "inside the block nothing is drawn";
}

TEST_F(BlockToolTest, TheWheelDuringADragScrollsNothingAndAFillCoversTheRowsShown) {
    LDown(At(3, 4));
    Move(At(6, 10));
    W().MouseWheel(At(6, 10), -kWheelNotch, false, MK_LBUTTON);
    W().MouseWheel(At(6, 10), -kWheelNotch, false, MK_LBUTTON | MK_SHIFT);
    EXPECT_EQ(V().YPos, 0);
    EXPECT_EQ(V().XPos, 0);
    Move(At(6, 12));
    LUp(At(6, 12));
    EXPECT_EQ(Cells(), (TBlockRange{3, 4, 6, 12}));
    Colour(5);
    W().Command(cmBlockFill);
    for (int32_t y = 0; y < 20; ++y)
        for (int32_t x = 0; x < 10; ++x) {
            const bool inside = x >= 3 && x <= 6 && y >= 4 && y <= 12;
            EXPECT_EQ(D().Stitch(x, y).UpperColour, inside ? 5 : 0) << x << "," << y;
        }
    // Without a held button the wheel scrolls again.
    W().MouseWheel(At(6, 10), -kWheelNotch, false, 0);
    EXPECT_EQ(V().YPos, kWheelLines);
}

TEST_F(BlockToolTest, ReleaseSnapsThePressCornerBackAndTheOtherToTheNearestLine) {
    struct TCase {
        const char* what;
        TPoint press, release; // client points
        TBlockRange cells;
    };
    // Column c spans window x 24 + 6c .. 29 + 6c, row r spans 6r .. 6r + 5.
    const TCase cases[] = {
        {"a click marks the clicked cell", {45, 27}, {45, 27}, {3, 4, 3, 4}},
        {"left to right includes the pressed cell", {45, 27}, {63, 27}, {3, 4, 6, 4}},
        {"half a cell into the last cell includes it", {45, 27}, {57, 27}, {3, 4, 5, 4}},
        {"less than half a cell into it does not", {45, 27}, {56, 27}, {3, 4, 4, 4}},
        {"right to left ends at the pressed cell's left edge", {62, 27}, {44, 27}, {3, 4, 5, 4}},
        {"up: ends at the pressed cell's top edge", {45, 45}, {45, 26}, {3, 4, 3, 6}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.what);
        DragPoints(c.press, c.release);
        ASSERT_TRUE(W().BlockDefined);
        EXPECT_EQ(Cells(), c.cells);
    }
}

TEST_F(BlockToolTest, TheOutlineFollowsThePointerAndLeavesNoTrail) {
    const TBitmap before = W().Screen();
    LDown(At(3, 4));
    Move(At(9, 9));
    const TRect big{45, 27, 24 + 54 + 3, 54 + 3};
    EXPECT_TRUE(OutlineDrawn(big)) << "raw pointer pixels while dragging";
    Move(At(5, 5));
    EXPECT_TRUE(OutlineDrawn({45, 27, 57, 33}));
    for (int32_t x = 58; x <= big.Right; ++x)
        ASSERT_EQ(Px(x, big.Top), before.Pixel(x, big.Top)) << x;
    for (int32_t y = 34; y <= big.Bottom; ++y)
        ASSERT_EQ(Px(big.Right, y), before.Pixel(big.Right, y)) << y;
    // Outside the design the outline stays where it was.
    Move({2000, 2000});
    EXPECT_TRUE(OutlineDrawn({45, 27, 57, 33}));
    LUp({2000, 2000});
    EXPECT_EQ(Cells(), (TBlockRange{3, 4, 5, 5}));
}

TEST_F(BlockToolTest, ANewPressTakesTheOldOutlineAwayAndTheBlockStaysUntilTheRelease) {
    const TBitmap before = W().Screen();
    DragCells({3, 4}, {6, 7});
    LDown(At(20, 10));
    EXPECT_TRUE(W().BlockDefined);
    EXPECT_TRUE(W().Screen() == before) << "the old outline is gone at the press";
    LUp(At(20, 10));
    EXPECT_EQ(Cells(), (TBlockRange{20, 10, 20, 10}));
}

TEST_F(BlockToolTest, EndingTheBlockPutsTheScreenBack) {
    const TBitmap before = W().Screen();
    struct TCase {
        const char* what;
        std::function<void()> end;
    };
    const TCase cases[] = {
        {"another tool", [this] { Tool(toolCross); }},
        {"Define", [this] { W().ChooseMenuItem(cmBlockDefine); }},
        {"scrolling", [this] { W().UserScroll(SB_VERT, SB_LINEDOWN); }},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.what);
        Tool(toolBlock);
        V().YPos = 0;
        W().UpdateScroller();
        W().Invalidate(true);
        Settle();
        DragCells({3, 4}, {6, 7});
        ASSERT_TRUE(W().BlockDefined);
        c.end();
        EXPECT_FALSE(W().BlockDefined);
        for (int32_t command = cmBlockCut; command <= cmBlockToObject; ++command)
            EXPECT_FALSE(BlockMenuEnabled(command)) << command;
        EXPECT_TRUE(BlockMenuEnabled(cmBlockDefine));
        if (V().YPos == 0) {
            EXPECT_TRUE(W().Screen() == before) << "before any repaint";
        }
        Settle();
        EXPECT_FALSE(OutlineDrawn({43, 19, 65, 41})) << "no outline after the repaint";
        EXPECT_FALSE(OutlineDrawn({43, 25, 65, 47}));
    }
    EXPECT_EQ(W().CurrentTool, toolBlock) << "Define selects the block tool";
    EXPECT_TRUE(W().IsMenuItemChecked(cmToolFirst + toolBlock));
}

TEST_F(BlockToolTest, ZoomingEndsTheBlock) {
    DragCells({3, 4}, {6, 7});
    W().ChooseMenuItem(cmZoomFirst + 4);
    EXPECT_FALSE(W().BlockDefined);
    Settle();
    EXPECT_FALSE(W().BlockOutline()->Shown());
}

TEST_F(BlockToolTest, ThePaintDrawsTheOutlineOfADefinedBlockAgain) {
    DragCells({3, 4}, {6, 7});
    W().Invalidate(true);
    Settle();
    EXPECT_TRUE(OutlineDrawn({43, 25, 65, 47}));
    // And taking it away afterwards still gives the repainted screen.
    W().EndBlock();
    const TBitmap ended = W().Screen();
    W().Invalidate(true);
    Settle();
    EXPECT_TRUE(W().Screen() == ended);
}

TEST_F(BlockToolTest, TheRightButtonDoesNothing) {
    DragCells({3, 4}, {6, 7});
    const TBitmap marked = W().Screen();
    RightClick(10, 10);
    EXPECT_TRUE(W().BlockDefined);
    EXPECT_EQ(Cells(), (TBlockRange{3, 4, 6, 7}));
    EXPECT_TRUE(W().Screen() == marked);
}

// ---- the Block menu ----------------------------------------------------------

TEST_F(BlockToolTest, TheMenuFollowsTheBlockAndPasteTheBuffer) {
    for (int32_t command = cmBlockCut; command <= cmBlockToObject; ++command)
        EXPECT_FALSE(BlockMenuEnabled(command)) << "at start " << command;
    Click(3, 4);
    for (int32_t command = cmBlockCut; command <= cmBlockToObject; ++command)
        EXPECT_EQ(BlockMenuEnabled(command), command != cmBlockPaste) << command;
    EXPECT_FALSE(W().ChooseMenuItem(cmBlockPaste));
    ASSERT_TRUE(W().ChooseMenuItem(cmBlockCopy));
    EXPECT_TRUE(W().BlockDefined) << "Copy keeps the block";
    for (int32_t command = cmBlockCut; command <= cmBlockToObject; ++command)
        EXPECT_TRUE(BlockMenuEnabled(command)) << "after Copy " << command;
    Click(8, 8);
    EXPECT_TRUE(BlockMenuEnabled(cmBlockPaste)) << "a new block with a full buffer";
}

TEST_F(BlockToolTest, CopyAndPasteThroughTheMenu) {
    Put(3, 4, 1, 2, 1);
    Put(4, 4, 3, 3, 0);
    Put(3, 5, 0, 5, 0);
    Put(4, 5, 6, 6, 1);
    D().Back(4, 5) = bsFall;
    DragCells({3, 4}, {4, 5});
    D().Modified = false;
    const std::string history = Layout(Undo().UndoList());
    ASSERT_TRUE(W().ChooseMenuItem(cmBlockCopy));
    EXPECT_EQ(Layout(Undo().UndoList()), history) << "Copy records nothing";
    EXPECT_TRUE(D().Modified) << "Copy sets Modified too";
    EXPECT_EQ(W().BlockBuffer().CellCount(), 4);
    EXPECT_EQ(W().BlockBuffer().MaskCount(), 1);

    const TUndoSnapshot before(D());
    Click(20, 10); // a one-cell block: the pasted area is the buffer's
    ASSERT_TRUE(W().ChooseMenuItem(cmBlockPaste));
    EXPECT_FALSE(W().BlockDefined);
    EXPECT_TRUE(W().PaintPending());
    EXPECT_EQ(Cell(20, 10), (Bytes{1, 2, 1}));
    EXPECT_EQ(Cell(21, 10), (Bytes{3, 3, 0}));
    EXPECT_EQ(Cell(20, 11), (Bytes{0, 5, 0}));
    EXPECT_EQ(Cell(21, 11), (Bytes{6, 6, 1}));
    EXPECT_EQ(D().Back(21, 11), bsFall);
    ASSERT_TRUE(Undo().Undo(D()));
    EXPECT_TRUE(TUndoSnapshot(D()) == before) << "one Undo takes the Paste back";
}

TEST_F(BlockToolTest, CutIsCopyThenDeleteAndDeleteTakesTwoUndos) {
    Put(3, 4, 7, 7, 1);
    Put(4, 4, 8, 0, 0);
    D().Back(3, 4) = bsTop | bsLeft;
    const TUndoSnapshot before(D());
    DragCells({3, 4}, {4, 4});
    ASSERT_TRUE(W().ChooseMenuItem(cmBlockCut));
    EXPECT_FALSE(W().BlockDefined);
    EXPECT_EQ(W().BlockBuffer().CellCount(), 2);
    EXPECT_EQ(Cell(3, 4), (Bytes{0, 0, 1})) << "Diagonal stays";
    EXPECT_EQ(Cell(4, 4), (Bytes{0, 0, 0}));
    EXPECT_EQ(D().Back(3, 4), 0);
    ASSERT_TRUE(Undo().Undo(D()));
    EXPECT_EQ(D().Back(3, 4), bsTop | bsLeft) << "the first Undo brings the masks back";
    EXPECT_EQ(Cell(3, 4), (Bytes{0, 0, 1}));
    ASSERT_TRUE(Undo().Undo(D()));
    EXPECT_TRUE(TUndoSnapshot(D()) == before);
}

TEST_F(BlockToolTest, FillPaintsTheBlockInTheCurrentColour) {
    Put(3, 4, 7, 0, 0);
    D().Back(3, 4) = bsRise;
    DragCells({3, 4}, {4, 4});
    Colour(12);
    ASSERT_TRUE(W().ChooseMenuItem(cmBlockFill));
    EXPECT_FALSE(W().BlockDefined);
    EXPECT_EQ(Cell(3, 4), (Bytes{12, 12, 0}));
    EXPECT_EQ(Cell(4, 4), (Bytes{12, 12, 0}));
    EXPECT_EQ(D().Back(3, 4), bsRise);
    Settle();
    // The filled cells are on the screen: a full repaint changes nothing.
    W().Invalidate(true);
    const TBitmap drawn = W().Screen();
    Settle();
    EXPECT_TRUE(W().Screen() == drawn) << "what the command drew is what a paint draws";
}

TEST_F(BlockToolTest, DeleteRepaintsTheStrokesThatReachedOverTheBlocksEdges) {
    W().ChooseMenuItem(cmZoomFirst + 5); // 1200 %: strokes 4 pixels wide
    Tool(toolBlock);
    Settle();
    for (int32_t x = 2; x <= 4; ++x)
        D().Back(x, 3) = bsTop | bsLeft | bsFall | bsRise;
    W().Invalidate(true);
    Settle();
    DragCells({2, 3}, {4, 3});
    ASSERT_TRUE(W().ChooseMenuItem(cmBlockDelete));
    Settle();
    const TBitmap deleted = W().Screen();
    W().Invalidate(true);
    Settle();
    EXPECT_TRUE(W().Screen() == deleted) << "no piece of a stroke is left on the screen";
}

TEST_F(BlockToolTest, RotateAndReflectAreOneUndoEachAndEndTheBlock) {
    for (int32_t command : {cmBlockRotate, cmBlockReflectX, cmBlockReflectY}) {
        SCOPED_TRACE(command);
        for (int32_t y = 4; y <= 5; ++y)
            for (int32_t x = 3; x <= 5; ++x)
                Put(x, y, uint8_t(1 + x + 10 * y), uint8_t(2 + x), uint8_t(x % 2));
        D().Back(3, 4) = bsTop;
        const TUndoSnapshot before(D());
        Tool(toolBlock);
        DragCells({3, 4}, {5, 5});
        ASSERT_TRUE(W().ChooseMenuItem(command));
        EXPECT_FALSE(W().BlockDefined);
        EXPECT_FALSE(TUndoSnapshot(D()) == before);
        ASSERT_TRUE(Undo().Undo(D()));
        EXPECT_TRUE(TUndoSnapshot(D()) == before);
    }
    // Reflect Y of the first row: the left-to-right mirror.
    Tool(toolBlock);
    DragCells({3, 4}, {5, 4});
    ASSERT_TRUE(W().ChooseMenuItem(cmBlockReflectY));
    EXPECT_EQ(Cell(3, 4), (Bytes{1 + 5 + 40, 2 + 5, 0}));
    EXPECT_EQ(Cell(5, 4), (Bytes{1 + 3 + 40, 2 + 3, 0}));
}

TEST_F(BlockToolTest, CopyRefusesWhileOutOfMemoryIsShown) {
    Put(3, 4, 7, 7, 1);
    Click(3, 4);
    W().ShowOutOfMemory();
    ASSERT_TRUE(W().ChooseMenuItem(cmBlockCopy));
    EXPECT_TRUE(W().BlockBuffer().IsEmpty());
    W().Invalidate(true);
    Settle(); // the next paint clears the state
    ASSERT_TRUE(W().ChooseMenuItem(cmBlockCopy));
    EXPECT_EQ(W().BlockBuffer().CellCount(), 1);
}

TEST_F(BlockToolTest, RunningOutOfMemoryShowsItAndChangesNothing) {
    for (int32_t y = 4; y <= 9; ++y)
        for (int32_t x = 3; x <= 9; ++x)
            Put(x, y, uint8_t(x + y), uint8_t(x), 1);
    DragCells({3, 4}, {9, 9});
    const TUndoSnapshot before(D());
    {
        TAllocationFailureScope fail(0, -1);
        ASSERT_TRUE(W().ChooseMenuItem(cmBlockRotate));
    }
    EXPECT_EQ(W().Title(), kOutOfMemoryTitle);
    EXPECT_TRUE(TUndoSnapshot(D()) == before);
    EXPECT_TRUE(W().BlockDefined) << "the block stays marked";
    W().Invalidate(true);
    Settle();
    EXPECT_EQ(W().Title(), "Lindwell - Untitled");
    {
        TAllocationFailureScope fail(0, -1);
        ASSERT_TRUE(W().ChooseMenuItem(cmBlockCopy));
    }
    EXPECT_EQ(W().Title(), kOutOfMemoryTitle);
    EXPECT_TRUE(W().BlockBuffer().IsEmpty()) << "no partial buffer";
    EXPECT_FALSE(BlockMenuEnabled(cmBlockPaste));
    EXPECT_TRUE(W().BlockDefined);
}

TEST_F(BlockToolTest, TheBufferSurvivesNewAndPastesByOffsetIntoTheNewDesign) {
    Put(3, 4, 7, 7, 1);
    Put(4, 4, 9, 9, 1);
    DragCells({3, 4}, {4, 4});
    ASSERT_TRUE(W().ChooseMenuItem(cmBlockCopy));
    D().Modified = false;
    ASSERT_TRUE(W().ChooseMenuItem(cmNew));
    ASSERT_TRUE(W().ChooseMenuItem(cmSizeFirst + 2)); // 300 x 200
    EXPECT_EQ(W().BlockBuffer().CellCount(), 2);
    Tool(toolBlock);
    Settle();
    Click(10, 12);
    ASSERT_TRUE(W().ChooseMenuItem(cmBlockPaste));
    EXPECT_EQ(Cell(10, 12), (Bytes{7, 7, 1}));
    EXPECT_EQ(Cell(11, 12), (Bytes{9, 9, 1}));
    EXPECT_EQ(Cell(3, 4), (Bytes{0, 0, 0}));
}

TEST_F(BlockToolTest, CutAndPasteCarryQuartersKnotsAndBeadsAndAFailedPasteIsShown) {
    ASSERT_TRUE(D().EnsurePartGrid());
    D().PartColumn(3)[4].SetSlot(qTopLeft, 5, true);
    ASSERT_TRUE(D().Knots.Set({6, 8, 7, 0}));  // the block's top-left corner
    ASSERT_TRUE(D().Beads.Set({9, 9, 2, 30})); // the centre of (4, 4)
    DragCells({3, 4}, {4, 4});
    ASSERT_TRUE(W().ChooseMenuItem(cmBlockCut));
    EXPECT_TRUE(D().Part(3, 4).IsEmpty());
    EXPECT_TRUE(D().Knots.Empty());
    EXPECT_TRUE(D().Beads.Empty());
    D().Modified = false;
    ASSERT_TRUE(W().ChooseMenuItem(cmNew)); // no part grid any more
    Tool(toolBlock);
    Settle();
    Click(20, 10);
    {
        TAllocationFailureScope fail(0, -1);
        ASSERT_TRUE(W().ChooseMenuItem(cmBlockPaste));
    }
    EXPECT_EQ(W().Title(), kOutOfMemoryTitle);
    EXPECT_TRUE(D().Knots.Empty()) << "nothing is pasted";
    EXPECT_EQ(Cell(20, 10), (Bytes{0, 0, 0}));
    W().Invalidate(true);
    Settle();
    Click(20, 10);
    ASSERT_TRUE(W().ChooseMenuItem(cmBlockPaste));
    EXPECT_TRUE(D().Part(20, 10).IsPetite(qTopLeft));
    ASSERT_NE(D().Knots.Find(40, 20), nullptr);
    ASSERT_NE(D().Beads.Find(43, 21), nullptr);
    EXPECT_EQ(D().Beads.Find(43, 21)->Size, 30);
    ASSERT_TRUE(Undo().Undo(D()));
    EXPECT_TRUE(D().Part(20, 10).IsEmpty());
    EXPECT_TRUE(D().Knots.Empty());
    EXPECT_TRUE(D().Beads.Empty());
}

TEST(ObjectAtTest, FindsTheLastObjectWhoseCellsIncludeTheFarEdges) {
    TDesign design;
    ASSERT_TRUE(design.IsValid());
    auto add = [&](int32_t x, int32_t y, int32_t w, int32_t h) {
        auto o = std::make_unique<TDesignObject>();
        o->X = x;
        o->Y = y;
        o->W = w;
        o->H = h;
        ASSERT_NE(design.DesignObjects->Append(std::move(o)), nullptr);
    };
    add(10, 10, 5, 3);
    add(12, 11, 2, 2);
    EXPECT_EQ(ObjectAt(design, 10, 10), 0);
    EXPECT_EQ(ObjectAt(design, 15, 13), 0) << "the column right and the row below count";
    EXPECT_EQ(ObjectAt(design, 16, 13), -1);
    EXPECT_EQ(ObjectAt(design, 13, 12), 1) << "the later object wins";
    EXPECT_EQ(ObjectAt(design, 9, 10), -1);
}

} // namespace
} // namespace lw::test
