// The five stitch tools: the write rules, the records of a stroke, erasing,
// and the incremental painting of the cell faces.
#include <vector>

#include "render/cell_images.h"
#include "tools/stitch_tools.h"
#include "tools_fixture.h"

namespace lw::test {
namespace {

using Bytes = std::vector<int>;

struct TRuleCase {
    int32_t Tool;
    TStitchCell Before;
    uint8_t Colour;
    TStitchCell After;
    bool Changed;
};

Bytes BytesOf(const TStitchCell& c) {
    return {c.UpperColour, c.LowerColour, c.Diagonal};
}

const TRuleCase kRules[] = {
    {toolCross, {0, 0, 0, 0}, 3, {3, 3, 1, 0}, true},
    {toolCross, {3, 3, 1, 0}, 3, {3, 3, 1, 0}, false},
    {toolCross, {3, 3, 0, 0}, 3, {3, 3, 1, 0}, true},
    {toolCross, {2, 0, 0, 0}, 5, {5, 5, 1, 0}, true},
    {toolHalfUpperRight, {1, 1, 1, 0}, 2, {2, 1, 0, 0}, true}, // b over a cross of a
    {toolHalfUpperRight, {2, 5, 0, 0}, 2, {2, 5, 0, 0}, false},
    {toolHalfLowerLeft, {1, 1, 1, 0}, 2, {1, 2, 0, 0}, true},
    {toolHalfLowerRight, {0, 0, 0, 0}, 2, {0, 2, 1, 0}, true},
    {toolHalfLowerRight, {4, 0, 0, 0}, 2, {4, 2, 1, 0}, true},
    {toolHalfUpperLeft, {1, 3, 0, 0}, 2, {2, 3, 1, 0}, true},
    {toolHalfUpperLeft, {0, 0, 1, 0}, 7, {7, 0, 1, 0}, true},
};

TEST(StitchRules, EachToolWritesItsTriangleAndDiagonal) {
    for (const TRuleCase& c : kRules) {
        TStitchCell cell = c.Before;
        EXPECT_EQ(ApplyStitchTool(cell, c.Tool, c.Colour), c.Changed) << c.Tool;
        EXPECT_EQ(BytesOf(cell), BytesOf(c.After)) << c.Tool;
        EXPECT_EQ(cell.Reserved, 0);
    }
}

TEST(StitchRules, NominalContents) {
    const Bytes expected[] = {{6, 6, 1}, {6, 0, 0}, {0, 6, 0}, {0, 6, 1}, {6, 0, 1}};
    for (int32_t tool = toolCross; tool <= toolHalfUpperLeft; ++tool)
        EXPECT_EQ(BytesOf(NominalContent(tool, 6)), expected[tool]) << tool;
}

TEST_F(ToolsTest, APressWritesTheRuleRecordsTheCellAndSetsModified) {
    for (const TRuleCase& c : kRules) {
        D().Stitch(10, 10) = c.Before;
        D().Modified = false;
        Tool(c.Tool);
        Colour(c.Colour);
        const int32_t before = UndoCount();
        Click(10, 10);
        EXPECT_EQ(Cell(10, 10), BytesOf(c.After)) << c.Tool;
        EXPECT_TRUE(D().Modified) << "also when nothing changed";
        EXPECT_EQ(UndoCount(), before + 2) << "the separator and one cell";
        ASSERT_TRUE(Undo().Undo(D()));
        EXPECT_EQ(Cell(10, 10), BytesOf(c.Before));
    }
}

TEST_F(ToolsTest, EveryCellReachedIsRecordedAgainWhenEnteredAgain) {
    Put(1, 1, 1, 1, 1);
    Put(2, 1, 1, 1, 1);
    const int32_t before = UndoCount();
    LDown(At(1, 1));
    Move({At(1, 1).X + 1, At(1, 1).Y}); // the same cell: nothing
    Move(At(2, 1));
    Move(At(1, 1));
    LUp(At(1, 1));
    EXPECT_EQ(UndoCount(), before + 4);
}

TEST_F(ToolsTest, ADragOverEqualCellsRecordsButRepaintsNothing) {
    for (int x = 1; x <= 3; ++x)
        Put(x, 1, 1, 1, 1);
    W().Invalidate(true);
    Settle();
    const TPoint face = At(2, 1);
    W().Screen().SetPixel(face.X, face.Y, kPixelWhite); // a mark the paint would cover
    D().Modified = false;
    const int32_t before = UndoCount();
    Tool(toolCross);
    LDown(At(0, 1)); // an empty cell: painted, Modified
    D().Modified = false;
    Move(At(1, 1));
    Move(At(2, 1));
    Move(At(3, 1));
    LUp(At(3, 1));
    EXPECT_EQ(W().Screen().Pixel(face.X, face.Y), kPixelWhite);
    EXPECT_FALSE(D().Modified) << "drag steps that change nothing";
    EXPECT_EQ(UndoCount(), before + 5);
}

TEST_F(ToolsTest, TheRightButtonErasesBothTrianglesAndKeepsBackStitches) {
    Tool(toolHalfLowerLeft);
    Put(4, 4, 3, 5, 1);
    D().Back(4, 4) = bsTop | bsFall;
    D().Modified = false;
    RightClick(4, 4);
    EXPECT_EQ(Cell(4, 4), (Bytes{0, 0, 1})); // Diagonal means nothing in an empty cell
    EXPECT_EQ(D().Back(4, 4), bsTop | bsFall);
    EXPECT_TRUE(D().Modified);
    D().Modified = false;
    RightClick(4, 4); // nothing left to erase: recorded, not Modified
    EXPECT_FALSE(D().Modified);
    // Dragging erases the cells reached, Diagonal included.
    Put(5, 4, 2, 2, 1);
    Put(6, 4, 2, 0, 1);
    Stroke({{4, 4}, {5, 4}, {6, 4}}, false);
    EXPECT_EQ(Cell(5, 4), (Bytes{0, 0, 0}));
    EXPECT_EQ(Cell(6, 4), (Bytes{0, 0, 0}));
    ASSERT_TRUE(Undo().Undo(D()));
    EXPECT_EQ(Cell(5, 4), (Bytes{2, 2, 1}));
    EXPECT_EQ(Cell(6, 4), (Bytes{2, 0, 1}));
}

TEST_F(ToolsTest, ErasingReachesTheLastColumnAndNoneBeyondWithWideCells) {
    V().SetAspect(3, 1);
    W().Command(cmZoomFirst + 0); // 6 x 2 pixel cells
    W().ScrollTo(140, 0);
    Settle();
    Put(149, 0, 4, 4, 1);
    Put(150, 0, 4, 4, 1); // the extra column: never touched by a tool
    const int32_t before = UndoCount();
    RightClick(149, 0);
    RightClick(150, 0);
    EXPECT_EQ(Cell(149, 0), (Bytes{0, 0, 1}));
    EXPECT_EQ(Cell(150, 0), (Bytes{4, 4, 1}));
    EXPECT_EQ(UndoCount(), before + 3); // two separators, one cell
    D().Stitch(150, 0) = {};
}

TEST_F(ToolsTest, APressOutsideTheDesignPreparesTheToolsImage) {
    Tool(toolHalfLowerRight);
    Colour(7);
    LDown({10, 10});
    const TCellImages& cells = W().CellImages();
    EXPECT_EQ((Bytes{cells.LastUpper, cells.LastLower, cells.LastDiagonal}), (Bytes{0, 7, 1}));
    EXPECT_FALSE(D().Modified);
    Move(At(0, 1));
    LUp(At(0, 1));
    EXPECT_EQ(Cell(0, 1), (Bytes{0, 7, 1}));
}

// ---- pixels ---------------------------------------------------------------------------

// The screen after the step equals a full repaint of the design as it is
// then, and the step asked for no repaint.
class StitchPaintTest : public ToolsTest {
protected:
    void ExpectScreenIsAFreshPaint(const char* what) {
        EXPECT_FALSE(W().PaintPending()) << what << ": a stroke never asks for a repaint";
        const TBitmap drawn = W().Screen();
        W().Invalidate(true);
        Settle();
        int differing = 0;
        for (int32_t y = 0; y < drawn.Height(); ++y)
            for (int32_t x = 0; x < drawn.Width(); ++x)
                differing += drawn.Pixel(x, y) != W().Screen().Pixel(x, y);
        EXPECT_EQ(differing, 0) << what;
    }
};

TEST_F(StitchPaintTest, StrokesPaintTheSameFacesAsTheRepaint) {
    for (int zoom : {2, 5, 0}) {
        W().Command(cmZoomFirst + zoom);
        Settle();
        Put(3, 2, 4, 4, 1);
        Put(5, 2, 2, 6, 0);
        D().Back(4, 2) = bsFall | bsLeft;
        D().Back(3, 2) = bsTop;
        W().Invalidate(true);
        Settle();
        Tool(toolCross);
        Colour(9);
        Stroke({{1, 2}, {2, 2}, {3, 2}, {4, 2}, {4, 3}});
        ExpectScreenIsAFreshPaint("cross");
        Tool(toolHalfUpperRight);
        Colour(3);
        Stroke({{3, 2}, {5, 2}, {6, 2}, {6, 3}}); // two colours in a cell
        ExpectScreenIsAFreshPaint("half upper right");
        Tool(toolHalfLowerRight);
        Colour(12);
        Stroke({{7, 2}, {6, 2}, {5, 2}});
        ExpectScreenIsAFreshPaint("half lower right");
        Stroke({{1, 2}, {2, 2}, {3, 2}, {4, 2}, {4, 3}}, false);
        ExpectScreenIsAFreshPaint("erase");
        for (int32_t x = 0; x < 10; ++x)
            for (int32_t y = 0; y < 5; ++y) {
                D().Stitch(x, y) = {};
                D().Back(x, y) = 0;
            }
    }
}

// The stroke image made while entry 5 was pure white filled the gaps of
// the cross with entry 5; once 5 is coloured it is made again.
TEST_F(StitchPaintTest, AStrokeAfterAWhiteEntryIsRecolouredDrawsTheFaceARepaintDraws) {
    SetEntry(5, {255, 255, 255});
    Tool(toolCross);
    Colour(5);
    Click(2, 2);
    SetEntry(5, {200, 0, 0});
    Click(4, 2);
    EXPECT_TRUE(CellIsAsRepainted(4, 2));
    // The cross is on the fabric, not a solid square.
    EXPECT_EQ(W().Screen().Pixel(V().WindowX(4) + 3, V().WindowY(2) + 1), DesignPixel(0));
    // And back: the gaps take entry 5 again.
    SetEntry(5, {255, 255, 255});
    Click(6, 2);
    EXPECT_TRUE(CellIsAsRepainted(6, 2));
}

// The marks move after a stroke: what lay on their old lines (a back line
// across the centre column, back stitches, the bold grid crossings) comes
// back as a repaint draws it.
TEST_F(StitchPaintTest, CentreMarksMovedByAStrokePutBackWhatLayOnTheirLines) {
    D().BackLines->Append(
        std::make_unique<TBackLine>(int16_t(70), int16_t(45), int16_t(80), int16_t(55), 6));
    D().Back(74, 49) = bsRise;
    D().Back(75, 50) = bsTop;
    W().Command(cmCentreMarks);
    W().Invalidate(true);
    Settle();
    ExpectScreenIsAFreshPaint("marks shown");
    Tool(toolCross);
    Colour(9);
    Click(10, 20);
    EXPECT_NE(V().CentreX, 75);
    ExpectScreenIsAFreshPaint("marks moved");
    W().Command(cmCentreMarks); // off
    ExpectScreenIsAFreshPaint("marks off");
}

TEST_F(StitchPaintTest, AFaceIsTheImageInsideTheGridLinesWithItsBackStitchesOnTop) {
    D().Back(2, 2) = bsFall;
    Tool(toolCross);
    Colour(9);
    const TBitmap before = W().Screen();
    Click(2, 2);
    const TBitmap& s = W().Screen();
    const TBitmap* image = W().CellImages().LastCellImage();
    ASSERT_NE(image, nullptr);
    const int32_t left = V().WindowX(2), top = V().WindowY(2);
    for (int32_t dy = 0; dy < 6; ++dy)
        for (int32_t dx = 0; dx < 6; ++dx) {
            const uint8_t p = s.Pixel(left + dx, top + dy);
            if (dx == 0 || dy == 0) // the grid lines stay
                EXPECT_EQ(p, before.Pixel(left + dx, top + dy)) << dx << "," << dy;
            else if (dx == dy) // the falling back stitch
                EXPECT_EQ(p, kPixelBlack) << dx << "," << dy;
            else
                EXPECT_EQ(p, image->Pixel(dx - 1, dy - 1)) << dx << "," << dy;
        }
    // The cell right of it and the one below are as they were.
    EXPECT_EQ(s.Pixel(left + 8, top + 3), before.Pixel(left + 8, top + 3));
    EXPECT_EQ(s.Pixel(left + 3, top + 8), before.Pixel(left + 3, top + 8));
}

TEST_F(StitchPaintTest, AnErasedFaceIsFabricWithItsBackStitchesRedrawn) {
    Put(2, 2, 9, 9, 1);
    D().Back(2, 2) = bsRise;
    W().Invalidate(true);
    Settle();
    RightClick(2, 2);
    const int32_t left = V().WindowX(2), top = V().WindowY(2);
    const TBitmap& s = W().Screen();
    int black = 0, fabric = 0;
    for (int32_t dy = 1; dy < 6; ++dy)
        for (int32_t dx = 1; dx < 6; ++dx) {
            black += s.Pixel(left + dx, top + dy) == kPixelBlack;
            fabric += s.Pixel(left + dx, top + dy) == DesignPixel(0);
        }
    EXPECT_GT(black, 0);
    EXPECT_EQ(black + fabric, 25);
    ExpectScreenIsAFreshPaint("right click");
}

} // namespace
} // namespace lw::test
