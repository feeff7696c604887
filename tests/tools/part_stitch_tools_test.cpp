// The quarter, petite and tent tools: the quarter under the pointer, the
// right button erasing only the tool's own stitch, one undo group a stroke,
// undo and redo, the quick-drag walk over quarters and the repaint of the
// changed cells.
#include <string>
#include <vector>

#include "model/memory.h"
#include "tools/part_stitch_tools.h"
#include "tools_fixture.h"

namespace lw::test {
namespace {

class PartToolsTest : public FineToolsTest {
protected:
    // The client point in the middle of quarter point q (TPointKind::Quarter).
    TPoint AtQuarter(TPoint q) const {
        return Into(q.X >> 1, q.Y >> 1, 6 + 12 * (q.X & 1), 6 + 12 * (q.Y & 1));
    }
    TPartCell Part(int32_t x, int32_t y) const { return window_->Design().Part(x, y); }
};

struct TPlaceCase {
    const char* Name;
    int32_t Tool;
    int32_t FX, FY; // pixels into the 24 x 24 cell
    int Slot;
};

void PrintTo(const TPlaceCase& c, std::ostream* os) {
    *os << c.Name;
}

class PartToolPlaces : public PartToolsTest, public ::testing::WithParamInterface<TPlaceCase> {};

// Each press puts the tool's stitch in its slot of cell (5, 4), and nothing
// else anywhere; the right button takes it away; both are one undo step,
// undone and redone through the Undo and Redo commands.
TEST_P(PartToolPlaces, SetsItsSlotErasesItAndUndoes) {
    const TPlaceCase& c = GetParam();
    Put(5, 4, 3, 3, 1);
    Tool(c.Tool);
    Colour(9);
    D().Modified = false;
    const int32_t before = UndoCount();
    W().ForgetPainted();
    ClickAt(Into(5, 4, c.FX, c.FY));
    Settle();
    TPartCell want{};
    want.SetSlot(c.Slot, 9, c.Tool == toolPetite);
    EXPECT_EQ(Part(5, 4), want);
    EXPECT_EQ(Cell(5, 4), (std::vector<int>{3, 3, 1})) << "the triangles stay";
    EXPECT_TRUE(Part(5, 3).IsEmpty() && Part(4, 4).IsEmpty() && Part(6, 4).IsEmpty());
    EXPECT_TRUE(D().Modified);
    EXPECT_EQ(UndoCount(), before + 2) << "the separator and the slot";
    EXPECT_TRUE(Holds(W().Painted, CellsRect(5, 4, 5, 4)));

    RightClickAt(Into(5, 4, c.FX, c.FY));
    EXPECT_TRUE(Part(5, 4).IsEmpty());
    EXPECT_EQ(Cell(5, 4), (std::vector<int>{3, 3, 1}));
    EXPECT_EQ(UndoCount(), before + 4);

    W().Command(cmUndo); // the erase
    EXPECT_EQ(Part(5, 4), want);
    W().Command(cmUndo); // the stitch
    EXPECT_TRUE(Part(5, 4).IsEmpty());
    EXPECT_EQ(Cell(5, 4), (std::vector<int>{3, 3, 1}));
    W().Command(cmRedo);
    EXPECT_EQ(Part(5, 4), want);
    W().Command(cmRedo);
    EXPECT_TRUE(Part(5, 4).IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Places, PartToolPlaces,
    ::testing::Values(TPlaceCase{"QuarterTopLeft", toolQuarter, 2, 3, qTopLeft},
                      TPlaceCase{"QuarterTopRight", toolQuarter, 20, 1, qTopRight},
                      TPlaceCase{"QuarterBottomLeft", toolQuarter, 11, 12, qBottomLeft},
                      TPlaceCase{"QuarterBottomRight", toolQuarter, 23, 23, qBottomRight},
                      // Half-way across goes to the right and lower quarter.
                      TPlaceCase{"QuarterAtTheCentre", toolQuarter, 12, 12, qBottomRight},
                      TPlaceCase{"QuarterLeftOfTheCentre", toolQuarter, 11, 11, qTopLeft},
                      TPlaceCase{"PetiteTopLeft", toolPetite, 5, 5, qTopLeft},
                      TPlaceCase{"PetiteTopRight", toolPetite, 18, 6, qTopRight},
                      TPlaceCase{"PetiteBottomLeft", toolPetite, 6, 18, qBottomLeft},
                      TPlaceCase{"PetiteBottomRight", toolPetite, 13, 13, qBottomRight},
                      TPlaceCase{"TentFallAnywhere", toolTentFall, 20, 3, psTentFall},
                      TPlaceCase{"TentRiseAnywhere", toolTentRise, 3, 20, psTentRise}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST_F(PartToolsTest, EachToolErasesOnlyItsOwnStitch) {
    const TPoint topLeft = Into(5, 4, 4, 4);
    Colour(6);
    Tool(toolPetite);
    ClickAt(topLeft);
    Tool(toolQuarter);
    RightClickAt(topLeft); // a petite is not the quarter tool's
    EXPECT_TRUE(Part(5, 4).IsPetite(qTopLeft));
    ClickAt(topLeft); // but a quarter stitch replaces it
    EXPECT_TRUE(Part(5, 4).IsQuarter(qTopLeft));
    Tool(toolPetite);
    RightClickAt(topLeft);
    EXPECT_TRUE(Part(5, 4).IsQuarter(qTopLeft));
    Tool(toolQuarter);
    RightClickAt(topLeft);
    EXPECT_TRUE(Part(5, 4).IsEmpty());

    // Both diagonals cross in one cell; each tool erases its own.
    Tool(toolTentFall);
    ClickAt(topLeft);
    Colour(8);
    Tool(toolTentRise);
    ClickAt(topLeft);
    EXPECT_EQ(Part(5, 4).TentFall, 6);
    EXPECT_EQ(Part(5, 4).TentRise, 8);
    RightClickAt(topLeft);
    EXPECT_EQ(Part(5, 4).TentFall, 6);
    EXPECT_EQ(Part(5, 4).TentRise, 0);
}

TEST_F(PartToolsTest, TheyLeaveCrossesAloneAndCrossToolsLeaveThem) {
    Colour(5);
    Tool(toolQuarter);
    ClickAt(Into(2, 2, 3, 3));
    Tool(toolCross);
    Colour(7);
    Click(2, 2);
    RightClick(2, 2);
    EXPECT_EQ(Cell(2, 2), (std::vector<int>{0, 0, 1}));
    EXPECT_TRUE(Part(2, 2).IsQuarter(qTopLeft));
    EXPECT_EQ(Part(2, 2).Quarter[qTopLeft], 5);
}

// A stroke over several quarters, in and across cells, is one undo step;
// Undo takes all of it away, Redo puts all of it back.
TEST_F(PartToolsTest, AStrokeIsOneUndoStep) {
    Tool(toolQuarter);
    Colour(4);
    const std::vector<TPoint> quarters = {{4, 4}, {5, 4}, {5, 5}, {6, 5}, {7, 5}};
    LDown(AtQuarter(quarters[0]));
    for (size_t i = 1; i < quarters.size(); ++i)
        Move(AtQuarter(quarters[i]));
    LUp(AtQuarter(quarters.back()));
    const auto set = [&](TPoint q) {
        const TPartPlace at = PartPlaceOf(toolQuarter, q);
        return Part(at.Cell.X, at.Cell.Y).SlotColour(at.Slot) == 4;
    };
    for (const TPoint q : quarters)
        EXPECT_TRUE(set(q)) << q.X << "," << q.Y;
    EXPECT_EQ(Part(2, 2).Quarter[qBottomLeft], 0) << "not reached";
    W().Command(cmUndo);
    for (const TPoint q : quarters)
        EXPECT_FALSE(set(q)) << q.X << "," << q.Y;
    W().Command(cmRedo);
    for (const TPoint q : quarters)
        EXPECT_TRUE(set(q)) << q.X << "," << q.Y;
    W().Command(cmUndo);
    W().Command(cmUndo); // nothing before the stroke: the design stays empty
    EXPECT_TRUE(Part(3, 2).IsEmpty());
}

// A quick drag leaves no quarter out: every quarter on the segment between
// two pointer positions gets a stitch, and a right drag erases them again.
TEST_F(PartToolsTest, AQuickDragFillsEveryQuarterAlongTheSegment) {
    Tool(toolPetite);
    Colour(2);
    const TPoint from{4, 4}, to{13, 8};
    LDown(AtQuarter(from));
    Move(AtQuarter(to));
    LUp(AtQuarter(to));
    std::vector<TPoint> line{from};
    WalkCells(from, to, [&](TPoint q) { line.push_back(q); });
    line.push_back(to);
    ASSERT_EQ(line.size(), 10u);
    int32_t petites = 0;
    for (int32_t x = 0; x < 10; ++x)
        for (int32_t y = 0; y < 10; ++y)
            for (int q = 0; q < 4; ++q)
                petites += Part(x, y).IsPetite(q);
    EXPECT_EQ(petites, 10);
    for (const TPoint q : line) {
        const TPartPlace at = PartPlaceOf(toolPetite, q);
        EXPECT_TRUE(Part(at.Cell.X, at.Cell.Y).IsPetite(at.Slot)) << q.X << "," << q.Y;
    }
    RDown(AtQuarter(to));
    Move(AtQuarter(from), MK_RBUTTON);
    RUp(AtQuarter(from));
    for (const TPoint q : line) {
        const TPartPlace at = PartPlaceOf(toolPetite, q);
        EXPECT_FALSE(Part(at.Cell.X, at.Cell.Y).IsPetite(at.Slot)) << q.X << "," << q.Y;
    }
}

TEST_F(PartToolsTest, ATentDragWalksCellsAndRepaintsThem) {
    Tool(toolTentRise);
    Colour(3);
    W().ForgetPainted();
    LDown(At(1, 1));
    Move(At(6, 1));
    LUp(At(6, 1));
    Settle();
    for (int32_t x = 1; x <= 6; ++x)
        EXPECT_EQ(Part(x, 1).TentRise, 3) << x;
    EXPECT_EQ(Part(0, 1).TentRise, 0);
    EXPECT_EQ(Part(7, 1).TentRise, 0);
    EXPECT_TRUE(Holds(W().Painted, CellsRect(1, 1, 6, 1)));
}

TEST_F(PartToolsTest, PressesOutsideTheDesignChangeNothing) {
    Tool(toolQuarter);
    D().Modified = false;
    ClickAt({V().GridMargin - 3, 10}); // left of column 0
    Tool(toolTentFall);
    ClickAt(At(D().DesignWidth, 2));
    RightClickAt(At(D().DesignWidth, 2));
    EXPECT_FALSE(D().Modified);
    EXPECT_EQ(D().PartGrid, nullptr) << "no grid made for nothing";
}

TEST_F(PartToolsTest, ARightDragOverAnEmptyDesignMakesNoGrid) {
    Tool(toolTentFall);
    RDown(At(1, 1));
    Move(At(4, 3), MK_RBUTTON);
    RUp(At(4, 3));
    EXPECT_EQ(D().PartGrid, nullptr);
    EXPECT_FALSE(D().Modified);
}

// The first part stitch of a design makes its part grid: without memory for
// it the stroke changes nothing and says so in the title.
TEST_F(PartToolsTest, WithoutMemoryForThePartGridNothingChangesAndTheTitleSaysSo) {
    Tool(toolQuarter);
    Colour(5);
    D().Modified = false;
    {
        TAllocationFailureScope fail(0, -1);
        ClickAt(Into(2, 2, 3, 3));
    }
    EXPECT_EQ(W().Title(), kOutOfMemoryTitle);
    EXPECT_EQ(D().PartGrid, nullptr);
    EXPECT_FALSE(D().Modified);
    ClickAt(Into(2, 2, 3, 3)); // memory is back
    EXPECT_TRUE(Part(2, 2).IsQuarter(qTopLeft));
}

} // namespace
} // namespace lw::test
