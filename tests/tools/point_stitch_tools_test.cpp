// The French knot and bead tools: snapping to the nearest half-grid point
// (beads only to corners and centres), erasing, one undo group a stroke,
// undo and redo, the quick-drag walk and the repaint of the touched cells.
#include <string>
#include <vector>

#include "editing/undo_record.h"
#include "model/memory.h"
#include "tools/point_stitch_tools.h"
#include "tools_fixture.h"

namespace lw::test {
namespace {

class PointToolsTest : public FineToolsTest {
protected:
    // The client point exactly over half-grid point h.
    TPoint AtHalf(TPoint h) const { return Into(0, 0, 12 * h.X, 12 * h.Y); }
    // The points of knots or beads, in order.
    std::vector<TPoint> Points(const TPointStitches& set) const {
        std::vector<TPoint> points;
        for (const TPointStitch& s : set.All())
            points.push_back({s.X, s.Y});
        return points;
    }
};

struct TSnapCase {
    const char* Name;
    int32_t FX, FY; // pixels into cell (3, 2), 24 x 24
    TPoint Knot;    // where a knot goes
    TPoint Bead;    // where a bead goes
};

void PrintTo(const TSnapCase& c, std::ostream* os) {
    *os << c.Name;
}

class PointToolSnaps : public PointToolsTest, public ::testing::WithParamInterface<TSnapCase> {};

// The point is put where it snaps and nowhere else, taken away by the right
// button at the same place, and both steps undo and redo.
TEST_P(PointToolSnaps, PutsTheStitchAtTheNearestPointErasesAndUndoes) {
    const TSnapCase& c = GetParam();
    for (const int32_t tool : {toolKnot, toolBead}) {
        const bool knot = tool == toolKnot;
        const TPointStitches& set = knot ? D().Knots : D().Beads;
        const TPointStitches& other = knot ? D().Beads : D().Knots;
        const TPoint want = knot ? c.Knot : c.Bead;
        Tool(tool);
        Colour(11);
        D().Modified = false;
        const int32_t before = UndoCount();
        ClickAt(Into(3, 2, c.FX, c.FY));
        EXPECT_EQ(Points(set), std::vector<TPoint>{want}) << tool;
        EXPECT_EQ(set.Find(want.X, want.Y)->Colour, 11);
        EXPECT_EQ(set.Find(want.X, want.Y)->Size, 0);
        EXPECT_TRUE(other.Empty()) << tool;
        EXPECT_EQ(D().PartGrid, nullptr);
        EXPECT_TRUE(D().Modified);
        EXPECT_EQ(UndoCount(), before + 2) << "the separator and the point";

        RightClickAt(Into(3, 2, c.FX, c.FY));
        EXPECT_TRUE(set.Empty()) << tool;
        W().Command(cmUndo);
        EXPECT_EQ(Points(set), std::vector<TPoint>{want}) << tool;
        W().Command(cmUndo);
        EXPECT_TRUE(set.Empty()) << tool;
        W().Command(cmRedo);
        EXPECT_EQ(Points(set), std::vector<TPoint>{want}) << tool;
        W().Command(cmRedo);
        EXPECT_TRUE(set.Empty()) << tool;
    }
}

// Cell (3, 2) has its corners at half-grid points (6..8, 4..6) and its
// centre at (7, 5).
INSTANTIATE_TEST_SUITE_P(
    Snaps, PointToolSnaps,
    ::testing::Values(TSnapCase{"TopLeftCorner", 2, 1, {6, 4}, {6, 4}},
                      TSnapCase{"BottomRightCorner", 22, 23, {8, 6}, {8, 6}},
                      TSnapCase{"Centre", 13, 11, {7, 5}, {7, 5}},
                      // The middle of the top edge: a knot's own point; a
                      // bead goes to the centre or the corner, whichever is
                      // nearer.
                      TSnapCase{"TopEdgeMidpoint", 12, 2, {7, 4}, {7, 5}},
                      TSnapCase{"TopEdgeTowardsTheCorner", 8, 1, {7, 4}, {6, 4}},
                      TSnapCase{"LeftEdgeMidpoint", 1, 12, {6, 5}, {7, 5}},
                      TSnapCase{"RightEdgeTowardsTheCorner", 23, 17, {8, 5}, {8, 6}},
                      TSnapCase{"BottomEdgeMidpoint", 12, 23, {7, 6}, {7, 5}}),
    [](const auto& info) { return std::string(info.param.Name); });

struct TTouchCase {
    const char* Name;
    TPoint Half;
    int32_t X1, Y1, X2, Y2; // the cells it touches
};

void PrintTo(const TTouchCase& c, std::ostream* os) {
    *os << c.Name;
}

class PointToolRepaints : public PointToolsTest,
                          public ::testing::WithParamInterface<TTouchCase> {};

TEST_P(PointToolRepaints, TheCellsTouchingThePointAreRepainted) {
    const TTouchCase& c = GetParam();
    const TPointCells cells = CellsTouching(c.Half, D().DesignWidth, D().DesignHeight);
    EXPECT_EQ(cells.X1, c.X1);
    EXPECT_EQ(cells.Y1, c.Y1);
    EXPECT_EQ(cells.X2, c.X2);
    EXPECT_EQ(cells.Y2, c.Y2);
    Tool(toolKnot);
    Settle();
    W().ForgetPainted();
    ClickAt(AtHalf(c.Half));
    Settle();
    ASSERT_NE(D().Knots.Find(c.Half.X, c.Half.Y), nullptr);
    EXPECT_TRUE(Holds(W().Painted, CellsRect(c.X1, c.Y1, c.X2, c.Y2)));
    // Not the cells beyond them: the repaint is of the point's cells.
    EXPECT_FALSE(Holds(W().Painted, CellsRect(c.X1, c.Y1, c.X2 + 1, c.Y2)));
    EXPECT_FALSE(Holds(W().Painted, CellsRect(c.X1, c.Y1, c.X2, c.Y2 + 1)));
}

INSTANTIATE_TEST_SUITE_P(Points, PointToolRepaints,
                         ::testing::Values(TTouchCase{"Corner", {6, 4}, 2, 1, 3, 2},
                                           TTouchCase{"Centre", {7, 5}, 3, 2, 3, 2},
                                           TTouchCase{"TopEdge", {7, 4}, 3, 1, 3, 2},
                                           TTouchCase{"LeftEdge", {6, 5}, 2, 2, 3, 2},
                                           TTouchCase{"DesignCorner", {0, 0}, 0, 0, 0, 0}),
                         [](const auto& info) { return std::string(info.param.Name); });

// A stroke is one undo step, and a quick drag puts a knot on every
// half-grid point of the segment, a bead on every corner and centre of it.
TEST_F(PointToolsTest, AQuickDragFillsThePointsBetweenAsOneUndoStep) {
    const TPoint from{2, 2}, to{12, 6};
    std::vector<TPoint> line{from};
    WalkCells(from, to, [&](TPoint q) { line.push_back(q); });
    line.push_back(to);
    for (const int32_t tool : {toolKnot, toolBead}) {
        const bool knot = tool == toolKnot;
        const TPointStitches& set = knot ? D().Knots : D().Beads;
        Tool(tool);
        Colour(5);
        LDown(AtHalf(from));
        Move(AtHalf(to));
        LUp(AtHalf(to));
        std::vector<TPoint> want;
        for (const TPoint q : line)
            if (knot || IsBeadPoint(q.X, q.Y)) want.push_back(q);
        std::sort(want.begin(), want.end(),
                  [](TPoint a, TPoint b) { return a.X < b.X || (a.X == b.X && a.Y < b.Y); });
        EXPECT_EQ(Points(set), want) << tool;
        EXPECT_GE(want.size(), knot ? 11u : 4u);
        W().Command(cmUndo);
        EXPECT_TRUE(set.Empty()) << "one step: " << tool;
        W().Command(cmRedo);
        EXPECT_EQ(Points(set), want) << tool;

        // A right drag back along it takes them all away.
        RDown(AtHalf(to));
        Move(AtHalf(from), MK_RBUTTON);
        RUp(AtHalf(from));
        EXPECT_TRUE(set.Empty()) << tool;
    }
}

TEST_F(PointToolsTest, EachToolErasesOnlyItsOwnKind) {
    const TPoint centre = AtHalf({7, 5});
    Colour(4);
    Tool(toolKnot);
    ClickAt(centre);
    Tool(toolBead);
    ClickAt(centre);
    RightClickAt(centre);
    EXPECT_TRUE(D().Beads.Empty());
    EXPECT_NE(D().Knots.Find(7, 5), nullptr);
    ClickAt(centre);
    Tool(toolKnot);
    RightClickAt(centre);
    EXPECT_TRUE(D().Knots.Empty());
    EXPECT_NE(D().Beads.Find(7, 5), nullptr);
}

TEST_F(PointToolsTest, ABeadDrawnOverABeadOfAGivenSizeKeepsTheSize) {
    ASSERT_TRUE(D().Beads.Set({7, 5, 3, 25}));
    Tool(toolBead);
    Colour(9);
    ClickAt(AtHalf({7, 5}));
    ASSERT_NE(D().Beads.Find(7, 5), nullptr);
    EXPECT_EQ(D().Beads.Find(7, 5)->Colour, 9);
    EXPECT_EQ(D().Beads.Find(7, 5)->Size, 25);
    W().Command(cmUndo);
    EXPECT_EQ(*D().Beads.Find(7, 5), (TPointStitch{7, 5, 3, 25}));
}

// The design's right and bottom edges take knots and beads; beyond them, and
// left of or above the design, nothing is put.
TEST_F(PointToolsTest, PointsOnTheDesignsEdgesButNotBeyond) {
    W().Command(cmZoomFirst + 0); // 2-pixel cells: the whole design in view
    Settle();
    const int32_t w = D().DesignWidth, h = D().DesignHeight;
    const TViewState& v = V();
    ASSERT_EQ(v.XPos, 0);
    ASSERT_EQ(v.YPos, 0);
    ASSERT_TRUE(Dispatch()->InView({v.WindowX(w), v.WindowY(h)}));
    Tool(toolKnot);
    Colour(3);
    ClickAt({v.WindowX(w), v.WindowY(h)});
    EXPECT_EQ(Points(D().Knots), (std::vector<TPoint>{{2 * w, 2 * h}}));
    D().Modified = false;
    ClickAt({v.WindowX(w) + 3, v.WindowY(0)}); // over a cell beyond the right edge
    ClickAt({v.WindowX(0) - 3, v.WindowY(2)}); // left of column 0
    ClickAt({v.WindowX(0), -3});               // above row 0, mouse captured
    EXPECT_FALSE(D().Modified);
    EXPECT_EQ(D().Knots.Count(), 1);
}

// Insert and Delete press the buttons at the pointer, the arrows move it a
// cell: a knot stroke so reaches the edge midpoint between two centres too.
TEST_F(PointToolsTest, TheKeyboardPointerDrawsAndErasesKnots) {
    Tool(toolKnot);
    Colour(6);
    W().SetCursorPos(AtHalf({7, 5}));
    ProcessPendingEvents();
    W().KeyDown(VK_INSERT, 0);
    W().KeyDown(VK_RIGHT, 0);
    ProcessPendingEvents();
    W().KeyDown(VK_INSERT, 0);
    EXPECT_FALSE(V().MouseBusy);
    EXPECT_EQ(Points(D().Knots), (std::vector<TPoint>{{7, 5}, {8, 5}, {9, 5}}));
    W().KeyDown(VK_DELETE, 0);
    W().KeyDown(VK_DELETE, 0);
    EXPECT_EQ(Points(D().Knots), (std::vector<TPoint>{{7, 5}, {8, 5}}));
}

TEST_F(PointToolsTest, WithoutMemoryForAPointNothingChangesAndTheTitleSaysSo) {
    Tool(toolBead);
    Colour(5);
    D().Modified = false;
    {
        TAllocationFailureScope fail(0, -1);
        ClickAt(AtHalf({7, 5}));
    }
    EXPECT_EQ(W().Title(), kOutOfMemoryTitle);
    EXPECT_TRUE(D().Beads.Empty());
    EXPECT_FALSE(D().Modified);
    ClickAt(AtHalf({7, 5}));
    EXPECT_EQ(Points(D().Beads), (std::vector<TPoint>{{7, 5}}));
}

struct TMapCase {
    const char* Name;
    TPoint Pixel; // from the design's top-left corner, at 300 % (6-pixel cells)
    TPoint Knot, Bead;
};

void PrintTo(const TMapCase& c, std::ostream* os) {
    *os << c.Name;
}

class PointMapping : public ToolsTest, public ::testing::WithParamInterface<TMapCase> {};

// Left of and above the design the points go on outside it (they are never
// taken there), rather than sticking to its first row or column.
TEST_P(PointMapping, ThePointerMapsToTheNearestPointAlsoOutsideTheDesign) {
    const TMapCase& c = GetParam();
    ASSERT_EQ(V().CellWidth, 6);
    const TPoint client{V().WindowX(0) + c.Pixel.X, V().WindowY(0) + c.Pixel.Y};
    EXPECT_EQ(Dispatch()->PointToHalfPoint(client, false), c.Knot);
    EXPECT_EQ(Dispatch()->PointToHalfPoint(client, true), c.Bead);
}

INSTANTIATE_TEST_SUITE_P(
    Pixels, PointMapping,
    ::testing::Values(TMapCase{"DesignCorner", {0, 0}, {0, 0}, {0, 0}},
                      TMapCase{"JustLeftOfIt", {-1, 1}, {0, 0}, {0, 0}},
                      TMapCase{"AHalfPointLeftOfIt", {-2, 0}, {-1, 0}, {0, 0}},
                      TMapCase{"ACellLeftOfAndAboveIt", {-6, -6}, {-2, -2}, {-2, -2}},
                      TMapCase{"FarLeft", {-61, 9}, {-20, 3}, {-21, 3}},
                      TMapCase{"InsideNearACentre", {10, 14}, {3, 5}, {3, 5}}),
    [](const auto& info) { return std::string(info.param.Name); });

} // namespace
} // namespace lw::test
