// The back-stitch tools and the back-line tool, driven through the design
// window's mouse handlers on the offscreen platform.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/display.h"
#include "render/back_lines.h"
#include "tools/back_stitch_tools.h"
#include "tools/tools_fixture.h"

namespace lw::test {
namespace {

class BackStitchToolsTest : public ToolsTest {
protected:
    using Pixels = std::vector<uint8_t>;
    // Where two screens differ, for the failure message; empty when alike.
    std::string Differences(const Pixels& a, const Pixels& b) const {
        if (a.size() != b.size()) return "sizes differ";
        const int32_t w = window_->Screen().Width();
        std::string out;
        int count = 0;
        for (size_t i = 0; i < a.size(); ++i) {
            if (a[i] == b[i]) continue;
            if (++count <= 8)
                out += "(" + std::to_string(int32_t(i) % w) + "," + std::to_string(int32_t(i) / w) +
                       "): " + std::to_string(a[i]) + " vs " + std::to_string(b[i]) + "; ";
        }
        if (count > 8) out += std::to_string(count) + " pixels";
        return out;
    }

    Pixels Snapshot() const {
        const TBitmap& s = window_->Screen();
        Pixels v;
        v.reserve(size_t(s.Width()) * size_t(s.Height()));
        for (int32_t y = 0; y < s.Height(); ++y)
            for (int32_t x = 0; x < s.Width(); ++x)
                v.push_back(s.Pixel(x, y));
        return v;
    }
    // What a full repaint of the window shows now.
    Pixels Repainted() {
        W().Invalidate(true);
        Settle();
        return Snapshot();
    }
    // Where the screen as it is now differs from a full repaint.
    std::string DifferencesFromRepaint() {
        const Pixels now = Snapshot();
        return Differences(now, Repainted());
    }
    // The client point of grid point (x, y).
    TPoint Grid(int32_t x, int32_t y) const { return {V().WindowX(x), V().WindowY(y)}; }
    void Zoom(int level) {
        W().UserMessage(um_SelectCommand, 200 + level, 0);
        Settle();
    }
    // A left drag of the back-line tool through grid points.
    void DrawLine(const std::vector<TPoint>& points) {
        Tool(toolBackLine);
        LDown(Grid(points.front().X, points.front().Y));
        for (size_t i = 1; i < points.size(); ++i)
            Move(Grid(points[i].X, points[i].Y));
        LUp(Grid(points.back().X, points.back().Y));
    }
    int32_t Lines() const { return window_->Design().BackLines->Count(); }
    const TBackLine& Line(int32_t i) { return D().BackLineAt(i); }
    uint8_t Px(int32_t x, int32_t y) const { return window_->Screen().Pixel(x, y); }
    TViewState& V() const { return window_->View(); }
};

// ---- back stitches -----------------------------------------------------------

TEST_F(BackStitchToolsTest, EachToolSetsItsOwnStrokeAndTheRightButtonClearsAll) {
    struct Case {
        int32_t tool;
        uint8_t before;
        bool left;
        uint8_t after;
    };
    const Case cases[] = {
        {toolBackTop, 0, true, bsTop},
        {toolBackLeft, 0, true, bsLeft},
        {toolBackFall, 0, true, bsFall},
        {toolBackRise, 0, true, bsRise},
        {toolBackTop, bsRise | bsLeft, true, bsRise | bsLeft | bsTop},
        {toolBackRise, bsRise, true, bsRise}, // already there: unchanged
        {toolBackTop, bsTop | bsFall, false, 0},
        {toolBackFall, bsTop | bsFall, false, 0},
        {toolBackLeft, 15, false, 0},
        {toolBackRise, 0, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "tool " << c.tool << " mask " << int(c.before)
                                        << (c.left ? " left" : " right"));
        D().Back(4, 3) = c.before;
        D().Modified = false;
        Tool(c.tool);
        const int32_t records = UndoCount();
        c.left ? Click(4, 3) : RightClick(4, 3);
        EXPECT_EQ(D().Back(4, 3), c.after);
        EXPECT_EQ(D().Modified, c.after != c.before);
        // A separator and the mask as it was.
        ASSERT_EQ(UndoCount(), records + 2);
        const TUndoRecord& r = Undo().UndoList().Record(records + 1);
        EXPECT_EQ(r.Kind, ukMask);
        EXPECT_EQ(r.V0, c.before);
        EXPECT_EQ(r.X, 4);
        EXPECT_EQ(r.Y, 3);
        // The neighbours are untouched.
        EXPECT_EQ(D().Back(3, 3), 0);
        EXPECT_EQ(D().Back(4, 2), 0);
    }
}

TEST_F(BackStitchToolsTest, PressingTwiceWritesOneMoreRecordAndLeavesTheMask) {
    Tool(toolBackFall);
    Click(2, 2);
    const int32_t records = UndoCount();
    Click(2, 2);
    EXPECT_EQ(D().Back(2, 2), bsFall);
    EXPECT_EQ(UndoCount(), records + 2);
    ASSERT_TRUE(Undo().Undo(D()));
    EXPECT_EQ(D().Back(2, 2), bsFall);
    ASSERT_TRUE(Undo().Undo(D()));
    EXPECT_EQ(D().Back(2, 2), 0);
}

TEST_F(BackStitchToolsTest, ADragSetsOrClearsEveryCellReachedInOneGroup) {
    Tool(toolBackLeft);
    Stroke({{1, 5}, {2, 5}, {3, 5}, {3, 6}});
    for (TPoint c : {TPoint{1, 5}, {2, 5}, {3, 5}, {3, 6}})
        EXPECT_EQ(D().Back(c.X, c.Y), bsLeft);
    D().Back(2, 5) |= bsRise;

    Tool(toolBackTop); // any of the four clears all strokes
    Stroke({{1, 5}, {2, 5}}, false);
    EXPECT_EQ(D().Back(1, 5), 0);
    EXPECT_EQ(D().Back(2, 5), 0);
    EXPECT_EQ(D().Back(3, 5), bsLeft);

    ASSERT_TRUE(Undo().Undo(D())); // the right drag
    EXPECT_EQ(D().Back(1, 5), bsLeft);
    EXPECT_EQ(D().Back(2, 5), bsLeft | bsRise);
    ASSERT_TRUE(Undo().Undo(D())); // the whole left drag at once
    for (TPoint c : {TPoint{1, 5}, {2, 5}, {3, 5}, {3, 6}})
        EXPECT_EQ(D().Back(c.X, c.Y), 0);
    ASSERT_TRUE(Undo().Redo(D()));
    ASSERT_TRUE(Undo().Redo(D()));
    EXPECT_EQ(D().Back(1, 5), 0);
    EXPECT_EQ(D().Back(3, 6), bsLeft);
}

TEST_F(BackStitchToolsTest, PressesOutsideTheDesignChangeNothingButStillOpenAGroup) {
    Tool(toolBackTop);
    const int32_t records = UndoCount();
    D().Modified = false;
    LDown({5, 5}); // left of column 0
    LUp({5, 5});
    RDown({5, 5});
    RUp({5, 5});
    EXPECT_FALSE(D().Modified);
    EXPECT_EQ(UndoCount(), records + 2); // two separators
}

TEST_F(BackStitchToolsTest, StrokesOnTheScreenAreWhatTheRepaintDraws) {
    Put(6, 4, 3, 3, 1);
    Put(7, 4, 5, 0, 0);
    Put(9, 4, 2, 2, 1);
    struct Case {
        int zoom;
        bool grid, blocks;
    };
    const Case cases[] = {{2, true, false}, {0, true, false},  {3, true, true},
                          {5, true, false}, {4, false, false}, {1, false, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "zoom " << c.zoom << (c.grid ? " grid" : " no grid")
                                        << (c.blocks ? " blocks" : " crosses"));
        Zoom(c.zoom);
        if (V().GridVisible != c.grid) W().Command(cmGrid);
        W().Command(c.blocks ? cmBlocks : cmCrosses);
        Settle();
        // Every stroke, over empty and stitched cells, and up to column
        // boundary 10 (a bold grid line).
        const std::vector<TPoint> cells{{5, 4}, {6, 4}, {7, 4}, {8, 4}, {9, 4}, {9, 5}};
        for (int32_t tool = toolBackTop; tool <= toolBackRise; ++tool) {
            Tool(tool);
            Stroke(cells);
        }
        const Pixels drawn = Snapshot();
        EXPECT_EQ(Differences(drawn, Repainted()), "");
        // Clearing paints the faces again from the stitches.
        // Two strokes, so that cell 8 keeps its strokes (a drag from 7 to 9
        // would clear it on the way).
        Tool(toolBackLeft);
        Stroke({{5, 4}, {6, 4}, {7, 4}}, false);
        Stroke({{9, 4}}, false);
        EXPECT_EQ(D().Back(6, 4), 0);
        EXPECT_EQ(D().Back(8, 4), 15);
        const Pixels cleared = Snapshot();
        EXPECT_EQ(Differences(cleared, Repainted()), "");
        EXPECT_NE(cleared, drawn);
        Tool(toolBackRise);
        RightClick(8, 4);
        RightClick(9, 5);
        EXPECT_EQ(DifferencesFromRepaint(), "");
    }
}

TEST_F(BackStitchToolsTest, ClearingInSymbolViewShowsTheSymbolAgain) {
    Put(3, 3, 4, 4, 1);
    Put(4, 3, 7, 7, 1);
    D().Back(3, 3) = 15;
    D().Back(4, 3) = bsRise;
    W().SetSymbolView(true);
    Settle();
    Tool(toolBackTop);
    Stroke({{3, 3}, {4, 3}}, false); // the right button leaves symbol view on
    ASSERT_TRUE(V().SymbolView);
    EXPECT_EQ(D().Back(3, 3), 0);
    // A symbol is black on white, a cell image holds only design entries.
    int white = 0;
    for (int32_t y = 1; y < V().CellHeight; ++y)
        for (int32_t x = 1; x < V().CellWidth; ++x)
            white += Px(V().WindowX(3) + x, V().WindowY(3) + y) == kPixelWhite;
    EXPECT_GT(white, 0);
    EXPECT_EQ(DifferencesFromRepaint(), "");
}

TEST_F(BackStitchToolsTest, ClearingACellWithoutStrokesKeepsWhatLiesOverIt) {
    Colour(5);
    DrawLine({{2, 3}, {9, 3}}); // along the top of row 3
    Settle();
    const Pixels before = Snapshot();
    Tool(toolBackRise);
    Stroke({{4, 3}, {5, 3}, {4, 2}}, false);
    EXPECT_EQ(Differences(Snapshot(), before), "");
}

TEST_F(BackStitchToolsTest, StrokeWidthsFollowTheZoom) {
    // At 1200 % (cells of 24) a back stitch is 4 pixels wide: bsTop of the
    // cell at (48, 24) covers rows 26..29.
    Zoom(5);
    ASSERT_EQ(V().CellWidth, 24);
    Tool(toolBackTop);
    Click(1, 1);
    for (int32_t y = 24; y < 48; ++y)
        EXPECT_EQ(Px(48 + 12, y) == kPixelBlack, y >= 26 && y <= 29) << y;
    // At 100 % (cells of 2) one pixel.
    Zoom(0);
    ASSERT_EQ(V().CellWidth, 2);
    Tool(toolBackTop);
    Click(20, 20);
    const int32_t left = V().WindowX(20), top = V().WindowY(20);
    EXPECT_EQ(Px(left + 1, top + 1), kPixelBlack);
    EXPECT_NE(Px(left + 1, top + 2), kPixelBlack);
}

// ---- back lines --------------------------------------------------------------

TEST_F(BackStitchToolsTest, ALineIsMadeAndTheRubberBandLeavesTheScreenIntact) {
    Put(3, 3, 4, 4, 1);
    D().Back(4, 4) = bsFall | bsTop;
    W().Invalidate(true);
    Settle();
    const Pixels before = Snapshot();
    Colour(6);
    Tool(toolBackLine);
    LDown({V().WindowX(2) + 1, V().WindowY(2) - 2}); // the nearest grid point is (2, 2)
    ASSERT_NE(Dispatch()->Handler(toolBackLine), nullptr);
    const auto& tool = static_cast<const TBackLineTool&>(*Dispatch()->Handler(toolBackLine));
    ASSERT_TRUE(tool.CurrentLine());
    EXPECT_EQ(tool.CurrentLine()->X1, 2);
    EXPECT_EQ(tool.CurrentLine()->X2, -1);

    // The band shows in the current colour along its points, over cells,
    // grid lines and back stitches.
    for (TPoint p : {TPoint{9, 3}, {4, 9}, {7, 7}, {12, 6}}) {
        Move(Grid(p.X, p.Y));
        const TMarqueeEdge& band = tool.RubberBand();
        ASSERT_GT(band.Length, 0);
        EXPECT_EQ(band.X2, V().WindowX(p.X));
        for (int32_t i = 1; i <= band.Length; ++i) {
            const TPoint q = band.PointAt(i);
            EXPECT_EQ(Px(q.X, q.Y), DesignPixel(6));
        }
    }
    EXPECT_EQ(Lines(), 0);
    const int32_t records = UndoCount();
    D().Modified = false;
    LUp(Grid(12, 6));

    ASSERT_EQ(Lines(), 1);
    EXPECT_EQ(Line(0).X1, 2);
    EXPECT_EQ(Line(0).Y1, 2);
    EXPECT_EQ(Line(0).X2, 12);
    EXPECT_EQ(Line(0).Y2, 6);
    EXPECT_EQ(Line(0).Colour, 6);
    EXPECT_TRUE(D().Modified);
    EXPECT_FALSE(tool.CurrentLine());
    // A group of its own: a separator and the added line.
    ASSERT_EQ(UndoCount(), records + 2);
    const TUndoRecord& r = Undo().UndoList().Record(records + 1);
    EXPECT_EQ(r.Kind, ukLine);
    EXPECT_EQ(r.V2, 0);

    // The screen is the old one with the line drawn on it: no band pixel is
    // left.
    TBitmap expected(W().Screen().Width(), W().Screen().Height(), 0);
    for (int32_t y = 0; y < expected.Height(); ++y)
        for (int32_t x = 0; x < expected.Width(); ++x)
            expected.SetPixel(x, y, before[size_t(y) * size_t(expected.Width()) + size_t(x)]);
    TDeviceContext dc(expected, DisplayColourTable());
    DrawBackLine(dc, V(), Line(0));
    Pixels expectedPixels;
    for (int32_t y = 0; y < expected.Height(); ++y)
        for (int32_t x = 0; x < expected.Width(); ++x)
            expectedPixels.push_back(expected.Pixel(x, y));
    EXPECT_EQ(Differences(Snapshot(), expectedPixels), "");
    EXPECT_EQ(DifferencesFromRepaint(), "");
}

TEST_F(BackStitchToolsTest, NoLineWithoutAnEndPointOrBackAtTheStart) {
    const Pixels before = Snapshot();
    const int32_t records = UndoCount();
    D().Modified = false;
    DrawLine({{3, 3}});                         // press and release only
    DrawLine({{3, 3}, {8, 5}, {9, 9}, {3, 3}}); // back at the start
    EXPECT_EQ(Lines(), 0);
    EXPECT_EQ(UndoCount(), records);
    EXPECT_FALSE(D().Modified);
    EXPECT_EQ(Differences(Snapshot(), before), "");
}

TEST_F(BackStitchToolsTest, LinesStartClampedIntoTheDesign) {
    // Left of the design: column 0; below it: row DesignHeight.
    const int32_t below = V().WindowY(D().DesignHeight) + 3 * V().CellHeight;
    ASSERT_LT(below, W().Screen().Height() - 40);
    Tool(toolBackLine);
    LDown({2, below});
    Move(Grid(5, 90));
    LUp(Grid(5, 90));
    ASSERT_EQ(Lines(), 1);
    EXPECT_EQ(Line(0).X1, 0);
    EXPECT_EQ(Line(0).Y1, D().DesignHeight);
    // The band follows only over grid points of the design: a move below it
    // leaves the end where it was.
    LDown(Grid(10, 10));
    Move(Grid(20, 30));
    Move({V().WindowX(20), below});
    LUp({V().WindowX(20), below});
    ASSERT_EQ(Lines(), 2);
    EXPECT_EQ(Line(1).X2, 20);
    EXPECT_EQ(Line(1).Y2, 30);
    // The last grid line of the design is a valid end.
    DrawLine({{10, 10}, {10, D().DesignHeight}});
    ASSERT_EQ(Lines(), 3);
    EXPECT_EQ(Line(2).Y2, D().DesignHeight);
}

TEST_F(BackStitchToolsTest, ARightClickDeletesTheFirstLineHitAndUndoRedoFollow) {
    Colour(3);
    DrawLine({{2, 10}, {20, 10}}); // y = 60
    Colour(4);
    DrawLine({{2, 11}, {20, 11}}); // y = 66
    ASSERT_EQ(Lines(), 2);
    Settle();
    const Pixels withBoth = Snapshot();

    Tool(toolBackLine);
    const int32_t records = UndoCount();
    D().Modified = false;
    RDown({V().WindowX(8), V().WindowY(10) + 3}); // between the two
    RUp({V().WindowX(8), V().WindowY(10) + 3});
    ASSERT_EQ(Lines(), 1);
    EXPECT_EQ(Line(0).Colour, 4);
    EXPECT_TRUE(D().Modified);
    ASSERT_EQ(UndoCount(), records + 2);
    const TUndoRecord& r = Undo().UndoList().Record(records + 1);
    EXPECT_EQ(r.Kind, ukLine);
    EXPECT_EQ(r.V0, 3);
    EXPECT_EQ(r.V2, 1);
    EXPECT_EQ(r.X, 2);
    ASSERT_NE(r.Line(), nullptr);
    EXPECT_EQ(r.Line()->Y2, 10);
    // The invalidated rectangle's repaint removes the line from the screen.
    Settle();
    for (int32_t x = V().WindowX(2); x < V().WindowX(20); ++x)
        EXPECT_NE(Px(x, V().WindowY(10)), DesignPixel(3)) << x;
    const Pixels withSecond = Snapshot();
    EXPECT_EQ(Differences(withSecond, Repainted()), "");

    // A click far from both deletes nothing and records nothing.
    const int32_t after = UndoCount();
    RDown({V().WindowX(8), V().WindowY(30)});
    RUp({V().WindowX(8), V().WindowY(30)});
    EXPECT_EQ(Lines(), 1);
    EXPECT_EQ(UndoCount(), after);

    ASSERT_TRUE(Undo().Undo(D())); // the deleted line comes back, at the end
    ASSERT_EQ(Lines(), 2);
    EXPECT_EQ(Line(1).Colour, 3);
    EXPECT_EQ(Line(1).Y1, 10);
    EXPECT_EQ(Differences(Repainted(), withBoth), "");
    ASSERT_TRUE(Undo().Redo(D()));
    ASSERT_EQ(Lines(), 1);
    EXPECT_EQ(Line(0).Colour, 4);
    EXPECT_EQ(Differences(Repainted(), withSecond), "");
    ASSERT_TRUE(Undo().Undo(D()));
    ASSERT_TRUE(Undo().Undo(D())); // the second line's addition
    ASSERT_EQ(Lines(), 1);
    EXPECT_EQ(Line(0).Colour, 3);
}

TEST_F(BackStitchToolsTest, ADeletedWideLineLeavesNoPixelBehind) {
    Zoom(5); // cells of 24: lines 6 pixels wide
    ASSERT_EQ(BackLinePenWidth(V()), 6);
    Colour(7);
    DrawLine({{1, 2}, {4, 2}}); // y = 48, x = 48 .. 120
    ASSERT_EQ(Lines(), 1);
    for (int32_t y = 40; y < 56; ++y)
        EXPECT_EQ(Px(80, y) == DesignPixel(7), y >= 46 && y <= 51) << y;
    Tool(toolBackLine);
    RDown({80, 50});
    RUp({80, 50});
    ASSERT_EQ(Lines(), 0);
    Settle();
    for (int32_t y = 0; y < 120; ++y)
        for (int32_t x = 0; x < 160; ++x)
            ASSERT_NE(Px(x, y), DesignPixel(7)) << x << "," << y;

    // At 100 % a line is one pixel wide.
    Zoom(0);
    DrawLine({{10, 10}, {20, 10}});
    const int32_t y = V().WindowY(10), x = V().WindowX(15);
    EXPECT_EQ(Px(x, y), DesignPixel(7));
    EXPECT_NE(Px(x, y - 1), DesignPixel(7));
    EXPECT_NE(Px(x, y + 1), DesignPixel(7));
}

} // namespace
} // namespace lw::test
