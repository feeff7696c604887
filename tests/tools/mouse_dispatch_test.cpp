// The mouse dispatch: pointer to cell and grid point, the visible area, the
// press state machine with both buttons, capture, the stroke's undo group,
// and the common release steps.
#include <memory>
#include <string>
#include <vector>

#include "tools_fixture.h"
#include "view/info_window.h"
#include "view/keyboard_pointer.h"

namespace lw::test {
namespace {

struct TPointCase {
    TPoint Client;
    TPoint Cell;
    TPoint GridPoint;
};

TEST_F(ToolsTest, PointsMapToTheCellUnderThemAndTheNearestGridPoint) {
    // 300 %: cells of 6 x 6, column 0 at x 24.
    const TPointCase unscrolled[] = {
        {{28, 10}, {0, 1}, {1, 2}},
        {{30, 13}, {1, 2}, {1, 2}},
        {{24, 0}, {0, 0}, {0, 0}},
        {{26, 2}, {0, 0}, {0, 0}},
        {{27, 3}, {0, 0}, {1, 1}},     // exactly half-way: the right and lower line
        {{23, 0}, {-1, 0}, {0, 0}},    // the strip left of column 0
        {{20, 0}, {-1, 0}, {-1, 0}},   // nearer to the line left of the design
        {{-5, -1}, {-5, -1}, {-5, 0}}, // captured, left of and above the client area
        {{24 + 6 * 150, 6 * 100}, {150, 100}, {150, 100}},
    };
    for (const TPointCase& c : unscrolled) {
        EXPECT_EQ(Dispatch()->PointToCell(c.Client), c.Cell) << c.Client.X << "," << c.Client.Y;
        EXPECT_EQ(Dispatch()->PointToGridPoint(c.Client), c.GridPoint)
            << c.Client.X << "," << c.Client.Y;
    }
    W().ScrollTo(10, 5);
    EXPECT_EQ(Dispatch()->PointToCell({28, 10}), (TPoint{10, 6}));
    EXPECT_EQ(Dispatch()->PointToGridPoint({28, 10}), (TPoint{11, 7}));
    EXPECT_EQ(Dispatch()->PointToCell({20, 0}), (TPoint{9, 5}));
    // Wide cells (aspect 3 : 1 at 100 %): 6 x 2 pixels.
    W().ScrollTo(0, 0);
    V().SetAspect(3, 1);
    V().SetZoom(0);
    ASSERT_EQ(V().CellWidth, 6);
    ASSERT_EQ(V().CellHeight, 2);
    EXPECT_EQ(Dispatch()->PointToCell({30, 5}), (TPoint{1, 2}));
    EXPECT_EQ(Dispatch()->PointToGridPoint({30, 5}), (TPoint{1, 3}));
}

TEST_F(ToolsTest, InViewIsTheClientAreaWithoutThePaletteStrip) {
    const TRect c = W().ClientRect();
    const int32_t lastRowAbove = (c.Height() - kPaletteStripSize) / 6 * 6 - 1;
    ASSERT_TRUE(W().PaletteShown);
    ASSERT_FALSE(W().PaletteVertical);
    EXPECT_TRUE(Dispatch()->InView({100, lastRowAbove}));
    EXPECT_FALSE(Dispatch()->InView({100, c.Height() - 1})); // over the strip
    EXPECT_TRUE(Dispatch()->InView({c.Width() - 1, 100}));
    EXPECT_FALSE(Dispatch()->InView({-1, 100}));
    EXPECT_FALSE(Dispatch()->InView({100, -1}));
    EXPECT_FALSE(Dispatch()->InView({c.Width() + 6, 100}));

    W().Command(cmPaletteVert);
    EXPECT_FALSE(Dispatch()->InView({c.Width() - 1, 100}));
    EXPECT_TRUE(Dispatch()->InView({100, c.Height() - 1}));
    W().Command(cmPaletteHide);
    EXPECT_TRUE(Dispatch()->InView({c.Width() - 1, c.Height() - 1}));
}

TEST_F(ToolsTest, LeftStrokeIgnoresTheRightButtonUntilItsOwnRelease) {
    Put(3, 3, 5, 5, 1);
    EXPECT_FALSE(W().HasCapture());
    LDown(At(2, 2));
    EXPECT_TRUE(V().MouseBusy && V().LeftDown && !V().RightDown);
    EXPECT_FALSE(Dispatch()->EraseMode());
    EXPECT_TRUE(W().HasCapture());
    EXPECT_NE(Dispatch()->StrokeDC(), nullptr);

    RDown(At(3, 3)); // ignored: no erase
    EXPECT_EQ(Cell(3, 3), (std::vector<int>{5, 5, 1}));
    EXPECT_FALSE(V().RightDown);
    RUp(At(3, 3)); // the stroke goes on
    EXPECT_TRUE(V().MouseBusy);
    EXPECT_TRUE(W().HasCapture());

    Move(At(4, 2));
    EXPECT_EQ(Cell(4, 2), (std::vector<int>{1, 1, 1}));
    LUp(At(4, 2));
    EXPECT_FALSE(V().MouseBusy || V().LeftDown || V().RightDown);
    EXPECT_FALSE(W().HasCapture());
    EXPECT_EQ(Dispatch()->StrokeDC(), nullptr);
    Move(At(5, 2), 0); // no button: nothing drawn
    EXPECT_EQ(Cell(5, 2), (std::vector<int>{0, 0, 0}));
}

TEST_F(ToolsTest, RightStrokeIgnoresTheLeftButtonUntilItsOwnRelease) {
    for (int x = 2; x <= 4; ++x)
        Put(x, 2, 5, 5, 1);
    RDown(At(2, 2));
    EXPECT_TRUE(V().MouseBusy && V().RightDown && !V().LeftDown);
    EXPECT_TRUE(Dispatch()->EraseMode());
    EXPECT_EQ(Cell(2, 2), (std::vector<int>{0, 0, 1})); // the press keeps Diagonal
    LDown(At(6, 6));                                    // ignored
    EXPECT_EQ(Cell(6, 6), (std::vector<int>{0, 0, 0}));
    LUp(At(6, 6));
    EXPECT_TRUE(V().MouseBusy && V().RightDown);
    EXPECT_TRUE(W().HasCapture());
    Move(At(3, 2), MK_RBUTTON);
    EXPECT_EQ(Cell(3, 2), (std::vector<int>{0, 0, 0})); // the drag clears Diagonal too
    RUp(At(3, 2));
    EXPECT_FALSE(V().MouseBusy || V().RightDown);
    EXPECT_FALSE(W().HasCapture());
    EXPECT_EQ(Cell(4, 2), (std::vector<int>{5, 5, 1}));
}

TEST_F(ToolsTest, PressOutsideTheDesignThenDragInPaintsOneUndoGroup) {
    const int32_t before = UndoCount();
    LDown({12, At(0, 5).Y});            // the strip left of column 0
    EXPECT_EQ(UndoCount(), before + 1); // the stroke's separator
    Move(At(0, 5));
    Move(At(1, 5));
    Move({At(1, 5).X, -40}); // above the client area while captured
    LUp({At(1, 5).X, -40});
    EXPECT_EQ(Cell(0, 5), (std::vector<int>{1, 1, 1}));
    EXPECT_EQ(Cell(1, 5), (std::vector<int>{1, 1, 1}));
    EXPECT_EQ(Dispatch()->StrokeBox(), (TCellRange{-2, -7, 1, 5}));
    ASSERT_TRUE(Undo().Undo(D()));
    EXPECT_EQ(Cell(0, 5), (std::vector<int>{0, 0, 0}));
    EXPECT_EQ(Cell(1, 5), (std::vector<int>{0, 0, 0}));
}

TEST_F(ToolsTest, ADragPaintsOnlyWhileThePointerIsInView) {
    W().Command(cmSizeFirst + 7); // 800 x 1200: the design is taller than the window
    Settle();
    const int32_t strip = W().ClientRect().Height() - 1; // over the palette strip
    const int32_t rowUnderStrip = Dispatch()->PointToCell({0, strip}).Y;
    ASSERT_LT(rowUnderStrip, D().DesignHeight);
    LDown(At(0, 0));
    Move({At(2, 0).X, strip});
    EXPECT_EQ(Cell(2, rowUnderStrip), (std::vector<int>{0, 0, 0}));
    Move(At(3, 0));
    LUp(At(3, 0));
    EXPECT_EQ(Cell(3, 0), (std::vector<int>{1, 1, 1}));
    // The box still took in the point under the strip.
    EXPECT_EQ(Dispatch()->StrokeBox().LastRow, rowUnderStrip);
}

TEST_F(ToolsTest, TheClickThatEndsTheSymbolViewOnlyEndsIt) {
    Put(1, 1, 2, 2, 1);
    W().SetSymbolView(true);
    Settle();
    RDown(At(1, 1));
    RUp(At(1, 1));
    EXPECT_TRUE(V().SymbolView); // only the left button ends it
    EXPECT_EQ(Cell(1, 1), (std::vector<int>{0, 0, 1})) << "the right button erased";
    Tool(toolCross);
    Colour(3);
    D().Modified = false;
    const int32_t records = UndoCount();
    LDown(At(2, 2));
    EXPECT_FALSE(V().SymbolView);
    EXPECT_FALSE(W().IsMenuItemChecked(cmPreviewSymbols));
    EXPECT_TRUE(W().PaintPending());
    EXPECT_FALSE(V().MouseBusy) << "no stroke begins";
    Move(At(3, 2));
    LUp(At(3, 2));
    EXPECT_EQ(Cell(2, 2), (std::vector<int>{0, 0, 0}));
    EXPECT_EQ(Cell(3, 2), (std::vector<int>{0, 0, 0}));
    EXPECT_FALSE(D().Modified);
    EXPECT_EQ(UndoCount(), records);
    Click(4, 2); // the next click draws
    EXPECT_EQ(Cell(4, 2), (std::vector<int>{3, 3, 1}));
}

TEST(WalkCells, VisitsTheCellsStrictlyBetween) {
    struct TCase {
        TPoint From, To;
        std::vector<TPoint> Between;
    };
    const TCase cases[] = {
        {{0, 0}, {0, 0}, {}},
        {{0, 0}, {1, 1}, {}},
        {{0, 0}, {4, 0}, {{1, 0}, {2, 0}, {3, 0}}},
        {{3, 5}, {3, 1}, {{3, 4}, {3, 3}, {3, 2}}},
        {{0, 0}, {3, 3}, {{1, 1}, {2, 2}}},
        {{0, 0}, {6, 2}, {{1, 0}, {2, 1}, {3, 1}, {4, 1}, {5, 2}}},
        {{-2, 0}, {2, -1}, {{-1, 0}, {0, -1}, {1, -1}}},
    };
    for (const TCase& c : cases) {
        std::vector<TPoint> seen;
        WalkCells(c.From, c.To, [&](TPoint q) { seen.push_back(q); });
        EXPECT_EQ(seen, c.Between)
            << c.From.X << "," << c.From.Y << " to " << c.To.X << "," << c.To.Y;
    }
}

// A quick drag leaves no gaps: every cell on the segment between two pointer
// positions is stitched and recorded, the left and the right button alike.
TEST_F(ToolsTest, AQuickDragStitchesEveryCellAlongTheSegment) {
    Tool(toolCross);
    Colour(4);
    const int32_t before = UndoCount();
    LDown(At(2, 2));
    Move(At(10, 6));
    LUp(At(10, 6));
    std::vector<TPoint> line{{2, 2}};
    WalkCells({2, 2}, {10, 6}, [&](TPoint q) { line.push_back(q); });
    line.push_back({10, 6});
    for (const TPoint q : line)
        EXPECT_EQ(Cell(q.X, q.Y), (std::vector<int>{4, 4, 1})) << q.X << "," << q.Y;
    EXPECT_EQ(UndoCount(), before + 1 + static_cast<int32_t>(line.size()));
    // The faces were painted as for cells entered one by one.
    const TBitmap drawn = W().Screen();
    W().Invalidate(true);
    Settle();
    EXPECT_EQ(W().Screen(), drawn);

    RDown(At(10, 2));
    Move(At(2, 2)); // back along row 2
    RUp(At(2, 2));
    for (int32_t x = 2; x <= 10; ++x)
        EXPECT_EQ(Cell(x, 2), (std::vector<int>{0, 0, 0})) << x;
}

TEST_F(ToolsTest, TheInfoWindowShowsNoPositionForAPointerOutsideTheClientArea) {
    Move(At(0, 99), 0);
    LDown(At(0, 99));
    EXPECT_EQ(InfoLine1(W().InfoWindow().Values), " X:    0  Y:    0");
    Move({-50, -50});
    EXPECT_EQ(InfoLine1(W().InfoWindow().Values), " X:----  Y:----");
    LUp({-50, -50});
}

struct TReleaseCase {
    int32_t Tool;
    bool Left;
    int BackLineDraws;
};

TEST_F(ToolsTest, ReleasesDrawTheBackLinesAgainForTheRightTools) {
    int draws = 0;
    W().Painter().Hooks.DrawBackLines = [&](TDeviceContext&) { ++draws; };
    const TReleaseCase cases[] = {
        {toolCross, true, 1},     {toolCross, false, 1},   {toolHalfLowerLeft, false, 1},
        {toolBackTop, true, 1},   {toolBackTop, false, 0}, {toolBackLine, true, 0},
        {toolBackLine, false, 0}, {toolBlock, true, 1},    {toolFlood, true, 1},
        {toolFlood, false, 0},    {toolSelect, true, 1},   {toolUndo, true, 1},
        {toolUndo, false, 0},
    };
    for (const TReleaseCase& c : cases) {
        Tool(c.Tool);
        draws = 0;
        c.Left ? Click(4, 4) : RightClick(4, 4);
        EXPECT_EQ(draws, c.BackLineDraws) << c.Tool << (c.Left ? " left" : " right");
    }
}

// The tools whose strokes are one undo group each: the stitch and
// back-stitch tools, and the part and point stitch tools after Undo.
bool IsStrokeToolNumber(int32_t tool) {
    return tool <= toolBackRise || tool >= toolQuarter;
}

TEST_F(ToolsTest, OnlyTheStrokeToolsOpenAGroupAtThePress) {
    for (int32_t tool = 0; tool < kToolCount; ++tool) {
        if (tool == toolFlood || tool == toolUndo) continue; // their presses are their own
        Tool(tool);
        const int32_t before = UndoCount();
        auto press = [&] {
            LDown({12, 300}); // outside the design: no tool changes anything
            LUp({12, 300});
        };
        if (tool == toolText || tool == toolBitmap) {
            // The object tools ask for their text or picture wherever they
            // are released.
            TModalScript script;
            if (tool == toolText)
                script.Dialog("TEXTIN", IDCANCEL);
            else
                script.OpenFile(std::nullopt);
            EXPECT_EQ(Scripted(script, press), "");
        } else {
            press();
        }
        EXPECT_EQ(UndoCount(), before + (IsStrokeToolNumber(tool) ? 1 : 0)) << tool;
    }
}

TEST_F(ToolsTest, SlotsWithoutHandlersRunOnlyTheSharedSteps) {
    for (int32_t tool = 0; tool < kToolCount; ++tool) {
        Dispatch()->Register(tool, nullptr);
        Tool(tool);
        const int32_t before = UndoCount();
        LDown(At(3, 3));
        EXPECT_TRUE(W().HasCapture());
        Move(At(4, 4));
        LUp(At(4, 4));
        RDown(At(3, 3));
        RUp(At(3, 3));
        EXPECT_FALSE(W().HasCapture());
        EXPECT_EQ(UndoCount(), before + (IsStrokeToolNumber(tool) ? 2 : 0)) << tool;
        EXPECT_EQ(Cell(3, 3), (std::vector<int>{0, 0, 0}));
        EXPECT_FALSE(D().Modified);
    }
}

// A handler that notes the calls it gets.
class TNotingHandler : public TToolHandler {
public:
    explicit TNotingHandler(std::vector<std::string>& log) : log_(log) {}
    void LeftPress(TMouseDispatch&, TPoint p, TPoint) override { Note("press", p); }
    void RightPress(TMouseDispatch&, TPoint p, TPoint) override { Note("rpress", p); }
    void Step(TMouseDispatch&, TPoint p, TPoint) override { Note("step", p); }
    void LeftDrag(TMouseDispatch&, TPoint p, TPoint) override { Note("drag", p); }
    void LeftRelease(TMouseDispatch&) override { log_.push_back("release"); }
    void RightRelease(TMouseDispatch&) override { log_.push_back("rrelease"); }
    void Hover(TMouseDispatch&, TPoint) override { log_.push_back("hover"); }
    void DoubleClick(TMouseDispatch&, TPoint) override { log_.push_back("double"); }
    void ColourPicked(TMouseDispatch&) override { log_.push_back("colour"); }

private:
    void Note(const char* what, TPoint p) {
        log_.push_back(std::string(what) + " " + std::to_string(p.X) + "," + std::to_string(p.Y));
    }
    std::vector<std::string>& log_;
};

TEST_F(ToolsTest, RegisteredHandlersGetTheirStepsWithTheSlotsMapping) {
    std::vector<std::string> log;
    Dispatch()->Register(toolSelect, std::make_unique<TNotingHandler>(log));
    Dispatch()->Register(toolBackLine, std::make_unique<TNotingHandler>(log));
    using Log = std::vector<std::string>;

    W().ScrollTo(140, 90);
    Tool(toolSelect);
    Move(At(142, 92), 0);
    LDown(At(142, 92));
    Move(At(142, 92));  // same cell: no step, the drag all the same
    Move(At(143, 92));  // another cell
    Move(At(150, 100)); // a grid point of the design (select accepts it)
    Move(At(151, 100)); // outside: nothing
    LUp(At(151, 100));
    W().LButtonDblClk(At(142, 92), 0);
    W().SendMessage(um_ColourPicked, 5, 0);
    EXPECT_EQ(log, (Log{"hover", "press 142,92", "drag 142,92", "step 143,92", "drag 143,92",
                        "step 150,100", "drag 150,100", "release", "double", "colour"}));

    log.clear();
    W().ScrollTo(0, 0);
    Tool(toolBackLine); // grid points on the press and the moves, cells on a right press
    LDown({28, 10});
    Move({30, 13});
    LUp({30, 13});
    RDown({28, 10});
    Move({28, 10}, MK_RBUTTON);
    RUp({28, 10});
    EXPECT_EQ(log, (Log{"press 1,2", "drag 1,2", "release", "rpress 0,1", "step 1,2", "rrelease"}));
}

TEST_F(ToolsTest, RedrawObjectsOverDrawsTheObjectsThatMeetTheCellsInOrder) {
    struct TPlace {
        int32_t X, Y, W, H;
    };
    const TPlace places[] = {
        {9, 5, 2, 2}, // starts right of the box
        {3, 0, 2, 5}, // its X + W and Y + H reach the box's corner
        {0, 6, 10, 1},
        {8, 5, 1, 1},
    };
    for (const TPlace& p : places) {
        auto o = std::make_unique<TDesignObject>();
        o->X = p.X, o->Y = p.Y, o->W = p.W, o->H = p.H;
        ASSERT_NE(D().DesignObjects->Append(std::move(o)), nullptr);
    }
    std::vector<std::string> drawn;
    Dispatch()->DrawObject = [&](TDeviceContext&, const TCellRange& r, TDesignObject& o) {
        drawn.push_back(std::to_string(o.X) + "," + std::to_string(o.Y) + " in " +
                        std::to_string(r.FirstColumn) + "," + std::to_string(r.FirstRow) + ".." +
                        std::to_string(r.LastColumn) + "," + std::to_string(r.LastRow));
    };
    Stroke({{5, 5}, {6, 5}, {7, 5}, {8, 5}});
    EXPECT_EQ(drawn, (std::vector<std::string>{"3,0 in 5,5..8,5", "8,5 in 5,5..8,5"}));
}

} // namespace
} // namespace lw::test

namespace lw::test {
namespace {

TEST_F(ToolsTest, TheKeyboardDrawsAndErasesAStrokeAsTheMouseDoes) {
    W().SetCursorPos(At(2, 2));
    ProcessPendingEvents();
    W().KeyDown(VK_INSERT, 0); // the left button goes down
    EXPECT_TRUE(V().MouseBusy && V().LeftDown);
    W().KeyDown(VK_RIGHT, 0);
    ProcessPendingEvents(); // the pointer's move arrives
    W().KeyDown(VK_DOWN, 0);
    ProcessPendingEvents();
    W().KeyDown(VK_INSERT, 0); // and up again
    EXPECT_FALSE(V().MouseBusy);
    EXPECT_EQ(Cell(2, 2), (std::vector<int>{1, 1, 1}));
    EXPECT_EQ(Cell(3, 2), (std::vector<int>{1, 1, 1}));
    EXPECT_EQ(Cell(3, 3), (std::vector<int>{1, 1, 1}));

    W().KeyDown(VK_DELETE, 0); // the right button erases
    W().KeyDown(VK_UP, 0);
    ProcessPendingEvents();
    W().KeyDown(VK_DELETE, 0);
    EXPECT_FALSE(V().MouseBusy);
    EXPECT_FALSE(W().HasCapture());
    EXPECT_EQ(Cell(3, 3), (std::vector<int>{0, 0, 1}));
    EXPECT_EQ(Cell(3, 2), (std::vector<int>{0, 0, 0}));
    EXPECT_EQ(Cell(2, 2), (std::vector<int>{1, 1, 1}));
}

} // namespace
} // namespace lw::test
