// The block commands on quarter, petite and tent stitches, French knots and
// beads: where each one lands, what Copy holds, Paste, Delete, Fill and To
// Object, their undo and redo, and running out of memory.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "editing/block_commands.h"
#include "editing/block_fixture.h"
#include "editing/block_to_object.h"
#include "model/memory.h"

namespace lw {
namespace {

constexpr TBlockTransform kRotate = TBlockTransform::Rotate90;
constexpr TBlockTransform kReflectX = TBlockTransform::ReflectX;
constexpr TBlockTransform kReflectY = TBlockTransform::ReflectY;
constexpr TBlockTransform kAll[] = {kRotate, kReflectX, kReflectY};

// The block of the tables: 3 columns by 2 rows, so that a rotation carries
// cells out of it. Its closed rectangle is half-grid points 20..26 by 20..24.
constexpr TBlockRange kBlock{10, 10, 12, 11};

using TParts = std::vector<TPartAt>;

TPartCell OneStitch(int slot, uint8_t colour, bool petite = false) {
    TPartCell c{};
    c.SetSlot(slot, colour, petite);
    return c;
}

int Groups(const TUndoList& list) {
    int groups = 0;
    for (int32_t i = 0; i < list.Count(); ++i)
        groups += list.Record(i).Kind == ukSeparator;
    return groups - 1; // the list's own first separator
}

template <class Case> std::string CaseName(const ::testing::TestParamInfo<Case>& info) {
    return info.param.name;
}

// ---- where a part stitch goes ---------------------------------------------------

struct TPartCase {
    const char* name;
    TBlockTransform t;
    int32_t x, y;
    int slot;
    bool petite;
    int32_t toX, toY;
    int toSlot;
};

class BlockPartMoveTest : public BlockFixture, public ::testing::WithParamInterface<TPartCase> {};

TEST_P(BlockPartMoveTest, LandsInTheTurnedQuarterOfTheTargetCell) {
    const TPartCase& c = GetParam();
    PutPart(c.x, c.y, c.slot, 9, c.petite);
    PutPart(30, 30, psTentFall, 4); // outside the block
    const TUndoSnapshot before = Snap();
    ASSERT_EQ(TransformBlock(design, undo.get(), kBlock, c.t), TBlockResult::Done);
    const TUndoSnapshot after = Snap();
    EXPECT_EQ(PartsOf(after), (TParts{{c.toX, c.toY, OneStitch(c.toSlot, 9, c.petite)},
                                      {30, 30, OneStitch(psTentFall, 4)}}));
    EXPECT_EQ(Groups(undo->UndoList()), 1);
    ExpectOneUndoStep(before, after);
}

// Targets worked out by hand: Rotate 90 sends (10, 10) to (11, 10), (11, 10)
// to (11, 11), (12, 10) to (11, 12), (10, 11) to (10, 10), (11, 11) to
// (10, 11) and (12, 11) to (10, 12); a quarter turn clockwise takes the
// top-left quarter to the top-right, that to the bottom-right, that to the
// bottom-left and that to the top-left.
INSTANTIATE_TEST_SUITE_P(
    Table, BlockPartMoveTest,
    ::testing::Values(
        TPartCase{"RotateTopLeftQuarter", kRotate, 10, 10, qTopLeft, false, 11, 10, qTopRight},
        TPartCase{"RotateTopRightQuarter", kRotate, 12, 10, qTopRight, false, 11, 12, qBottomRight},
        TPartCase{"RotateBottomRightPetite", kRotate, 12, 11, qBottomRight, true, 10, 12,
                  qBottomLeft},
        TPartCase{"RotateBottomLeftQuarter", kRotate, 10, 11, qBottomLeft, false, 10, 10, qTopLeft},
        TPartCase{"RotateFallingTent", kRotate, 11, 10, psTentFall, false, 11, 11, psTentRise},
        TPartCase{"RotateRisingTent", kRotate, 11, 11, psTentRise, false, 10, 11, psTentFall},
        TPartCase{"ReflectXTopLeftQuarter", kReflectX, 10, 10, qTopLeft, false, 10, 11,
                  qBottomLeft},
        TPartCase{"ReflectXTopRightPetite", kReflectX, 11, 10, qTopRight, true, 11, 11,
                  qBottomRight},
        TPartCase{"ReflectXBottomLeftQuarter", kReflectX, 12, 11, qBottomLeft, false, 12, 10,
                  qTopLeft},
        TPartCase{"ReflectXBottomRightQuarter", kReflectX, 10, 11, qBottomRight, false, 10, 10,
                  qTopRight},
        TPartCase{"ReflectXFallingTent", kReflectX, 12, 10, psTentFall, false, 12, 11, psTentRise},
        TPartCase{"ReflectXRisingTent", kReflectX, 11, 11, psTentRise, false, 11, 10, psTentFall},
        TPartCase{"ReflectYTopLeftQuarter", kReflectY, 10, 10, qTopLeft, false, 12, 10, qTopRight},
        TPartCase{"ReflectYTopRightQuarter", kReflectY, 11, 11, qTopRight, false, 11, 11, qTopLeft},
        TPartCase{"ReflectYBottomLeftPetite", kReflectY, 10, 11, qBottomLeft, true, 12, 11,
                  qBottomRight},
        TPartCase{"ReflectYBottomRightQuarter", kReflectY, 12, 11, qBottomRight, false, 10, 11,
                  qBottomLeft},
        TPartCase{"ReflectYFallingTent", kReflectY, 11, 10, psTentFall, false, 11, 10, psTentRise},
        TPartCase{"ReflectYRisingTent", kReflectY, 10, 10, psTentRise, false, 12, 10, psTentFall}),
    CaseName<TPartCase>);

TEST(TransformPart, FourTurnsOrTwoMirrorsGiveTheCellBack) {
    TPartCell c{};
    c.SetSlot(qTopLeft, 1, true);
    c.SetSlot(qTopRight, 2, false);
    c.SetSlot(qBottomLeft, 3, false);
    c.SetSlot(qBottomRight, 4, true);
    c.SetSlot(psTentFall, 5, false);
    c.SetSlot(psTentRise, 6, false);
    TPartCell turned = c;
    for (int i = 0; i < 4; ++i)
        turned = TransformPart(kRotate, turned);
    EXPECT_EQ(turned, c);
    EXPECT_EQ(TransformPart(kReflectX, TransformPart(kReflectX, c)), c);
    EXPECT_EQ(TransformPart(kReflectY, TransformPart(kReflectY, c)), c);
    // Two mirrors are half a turn.
    EXPECT_EQ(TransformPart(kReflectX, TransformPart(kReflectY, c)),
              TransformPart(kRotate, TransformPart(kRotate, c)));
}

// ---- where a knot or bead goes ------------------------------------------------------

struct TPointCase {
    const char* name;
    TBlockTransform t;
    uint8_t kind;
    int32_t x, y;
    int32_t toX, toY;
};

class BlockPointMoveTest : public BlockFixture, public ::testing::WithParamInterface<TPointCase> {};

std::vector<TPointStitch> Sorted(std::vector<TPointStitch> v) {
    std::sort(v.begin(), v.end(), [](const TPointStitch& a, const TPointStitch& b) {
        return a.X < b.X || (a.X == b.X && a.Y < b.Y);
    });
    return v;
}

TEST_P(BlockPointMoveTest, MovesWithItsPoint) {
    const TPointCase& c = GetParam();
    const bool knot = c.kind == kPointKnot;
    const uint8_t size = knot ? 0 : 25;
    if (knot)
        PutKnot(c.x, c.y, 9);
    else
        PutBead(c.x, c.y, 9, size);
    // Just right of the closed rectangle, and outside the turned one too.
    PutKnot(27, 21, 3);
    PutBead(18, 18, 4);
    const TUndoSnapshot before = Snap();
    ASSERT_EQ(TransformBlock(design, undo.get(), kBlock, c.t), TBlockResult::Done);
    const TUndoSnapshot after = Snap();
    const TPointStitch moved{int16_t(c.toX), int16_t(c.toY), 9, size};
    const TPointStitch knotOutside{27, 21, 3, 0}, beadOutside{18, 18, 4, 0};
    EXPECT_EQ(after.knots, knot ? Sorted({moved, knotOutside}) : Sorted({knotOutside}));
    EXPECT_EQ(after.beads, knot ? Sorted({beadOutside}) : Sorted({moved, beadOutside}));
    const THalfPoint to = TransformPoint(c.t, kBlock, c.x, c.y);
    EXPECT_EQ(to.X, c.toX);
    EXPECT_EQ(to.Y, c.toY);
    ExpectOneUndoStep(before, after);
}

// Worked out by hand on the picture of the block: turned clockwise, the
// 3 x 2 cells become 2 x 3 cells from (10, 10), so the top-left corner
// (20, 20) goes to the top-right corner (24, 20) and the bottom-right corner
// (26, 24) to the bottom-left corner (20, 26).
INSTANTIATE_TEST_SUITE_P(
    Table, BlockPointMoveTest,
    ::testing::Values(
        TPointCase{"RotateKnotAtTheTopLeftCorner", kRotate, kPointKnot, 20, 20, 24, 20},
        TPointCase{"RotateKnotAtTheBottomRightCorner", kRotate, kPointKnot, 26, 24, 20, 26},
        TPointCase{"RotateKnotOnTheTopEdge", kRotate, kPointKnot, 23, 20, 24, 23},
        TPointCase{"RotateKnotOnTheRightBoundary", kRotate, kPointKnot, 26, 21, 23, 26},
        TPointCase{"RotateKnotAtACentre", kRotate, kPointKnot, 25, 23, 21, 25},
        TPointCase{"RotateBeadAtACentre", kRotate, kPointBead, 21, 21, 23, 21},
        TPointCase{"RotateBeadAtAnInnerCorner", kRotate, kPointBead, 24, 22, 22, 24},
        TPointCase{"ReflectXKnotAtTheTopLeftCorner", kReflectX, kPointKnot, 20, 20, 20, 24},
        TPointCase{"ReflectXKnotOnTheBottomBoundary", kReflectX, kPointKnot, 23, 24, 23, 20},
        TPointCase{"ReflectXKnotOnTheLeftEdge", kReflectX, kPointKnot, 20, 21, 20, 23},
        TPointCase{"ReflectXKnotOnTheMiddleLineStays", kReflectX, kPointKnot, 25, 22, 25, 22},
        TPointCase{"ReflectXBeadAtACentre", kReflectX, kPointBead, 25, 21, 25, 23},
        TPointCase{"ReflectXBeadAtATopCorner", kReflectX, kPointBead, 24, 20, 24, 24},
        TPointCase{"ReflectYKnotAtTheTopLeftCorner", kReflectY, kPointKnot, 20, 20, 26, 20},
        TPointCase{"ReflectYKnotOnTheRightBoundary", kReflectY, kPointKnot, 26, 23, 20, 23},
        TPointCase{"ReflectYKnotAtTheMiddleCentreStays", kReflectY, kPointKnot, 23, 21, 23, 21},
        TPointCase{"ReflectYBeadAtACentre", kReflectY, kPointBead, 21, 23, 25, 23},
        TPointCase{"ReflectYBeadAtTheBottomRightCorner", kReflectY, kPointBead, 26, 24, 20, 24}),
    CaseName<TPointCase>);

// ---- transforms, more ---------------------------------------------------------------

using BlockExtrasTest = BlockFixture;

TEST_F(BlockExtrasTest, ARotationOverwritesTheTurnedAreaOutsideTheBlock) {
    // Cell (10, 12) lies below the block, in the area it turns into; cell
    // (12, 12) in neither.
    PutPart(10, 12, qTopLeft, 5);
    PutPart(12, 12, qTopLeft, 6);
    PutKnot(21, 25, 5); // the centre of (10, 12)
    PutKnot(20, 26, 5); // the turned area's bottom-left corner
    PutKnot(25, 25, 6); // the centre of (12, 12)
    PutBead(22, 26, 5);
    ASSERT_EQ(RotateBlock(design, undo.get(), kBlock), TBlockResult::Done);
    EXPECT_EQ(PartsOf(Snap()), (TParts{{12, 12, OneStitch(qTopLeft, 6)}}));
    EXPECT_EQ(Snap().knots, (std::vector<TPointStitch>{{25, 25, 6, 0}}));
    EXPECT_TRUE(Snap().beads.empty());
}

TEST_F(BlockExtrasTest, TargetsOutsideTheDesignAreDroppedAndUndoBringsThemBack) {
    const TBlockRange b{20, 99, 22, 99}; // the last row: the rotation goes below the design
    PutPart(22, 99, qTopRight, 7);       // to (20, 101)
    PutPart(20, 99, qBottomLeft, 8);     // to (20, 99), its top-left quarter
    PutKnot(46, 200, 7);                 // the block's bottom-right corner, to (40, 204)
    PutBead(41, 199, 8);                 // the centre of (20, 99), to itself
    const TUndoSnapshot before = Snap();
    ASSERT_EQ(RotateBlock(design, undo.get(), b), TBlockResult::Done);
    EXPECT_EQ(PartsOf(Snap()), (TParts{{20, 99, OneStitch(qTopLeft, 8)}}));
    EXPECT_TRUE(Snap().knots.empty());
    EXPECT_EQ(Snap().beads, (std::vector<TPointStitch>{{41, 199, 8, 0}}));
    EXPECT_TRUE(design.Part(20, 100).IsEmpty()) << "the spare row stays empty";
    EXPECT_TRUE(undo->Undo(design));
    EXPECT_TRUE(Snap() == before);
}

// Part stitches in every slot of every cell and points on every point of a
// square block's closed rectangle, boundary included.
void Crowd(BlockFixture& f, const TBlockRange& b) {
    for (int32_t x = b.X1; x <= b.X2; ++x)
        for (int32_t y = b.Y1; y <= b.Y2; ++y)
            for (int slot = 0; slot < kPartSlots; ++slot)
                f.PutPart(x, y, slot, uint8_t(1 + (x * 7 + y * 3 + slot) % 200),
                          (x + slot) % 3 == 0);
    const THalfRange h = HalfPointsOf(b);
    for (int32_t x = h.X1; x <= h.X2; ++x)
        for (int32_t y = h.Y1; y <= h.Y2; ++y) {
            f.PutKnot(x, y, uint8_t(1 + (x * 5 + y) % 200));
            if (IsBeadPoint(x, y)) f.PutBead(x, y, uint8_t(1 + (x + y * 3) % 200), uint8_t(x % 40));
        }
}

TEST_F(BlockExtrasTest, FourRotationsOrTwoReflectionsOfASquareBlockGiveItBack) {
    const TBlockRange b{30, 40, 33, 43};
    for (TBlockTransform t : kAll) {
        Restart();
        Crowd(*this, b);
        const TUndoSnapshot before = Snap();
        const int times = t == kRotate ? 4 : 2;
        for (int i = 1; i <= times; ++i) {
            ASSERT_EQ(TransformBlock(design, undo.get(), b, t), TBlockResult::Done);
            if (i < times) {
                EXPECT_FALSE(Snap() == before);
            }
        }
        EXPECT_TRUE(Snap() == before) << int(t);
        for (int i = 0; i < times; ++i)
            EXPECT_TRUE(undo->Undo(design));
        EXPECT_TRUE(Snap() == before) << int(t);
    }
}

TEST_F(BlockExtrasTest, ATransformWithoutMemoryForTheStitchesChangesNothing) {
    Pattern(kBlock, true);
    Crowd(*this, {10, 10, 11, 11});
    const TUndoSnapshot before = Snap();
    const int64_t blocks = LiveBlockCount();
    int failures = 0;
    for (int64_t successes = 0; successes < 40; ++successes) {
        TBlockResult result;
        {
            TAllocationFailureScope fail(successes, -1);
            result = RotateBlock(design, nullptr, kBlock);
        }
        if (result == TBlockResult::Done) break;
        ++failures;
        EXPECT_EQ(result, TBlockResult::NoMemory) << successes;
        EXPECT_TRUE(Snap() == before) << successes;
        EXPECT_EQ(LiveBlockCount(), blocks) << successes;
    }
    EXPECT_GE(failures, 4) << "the tile, the cells, the part stitches and the points";
}

// ---- Copy, Paste, Cut, Delete, Fill --------------------------------------------------

// The block with stitches of every kind, and some just outside it.
void Stitches(BlockFixture& f) {
    f.PutPart(10, 10, qTopLeft, 3);
    f.PutPart(11, 10, qBottomRight, 5, true);
    f.PutPart(12, 11, psTentRise, 4);
    f.PutPart(13, 10, qTopLeft, 6); // right of the block
    f.PutKnot(20, 20, 7);           // the top-left corner
    f.PutKnot(26, 24, 8);           // the bottom-right corner, on the boundary
    f.PutKnot(27, 24, 9);           // right of the closed rectangle
    f.PutKnot(23, 19, 9);           // above it
    f.PutBead(25, 23, 1, 30);       // the centre of (12, 11)
    f.PutBead(28, 22, 2);           // right of it
}

TEST_F(BlockExtrasTest, CopyHoldsThePartStitchesAndThePointsOfTheClosedRectangle) {
    Stitches(*this);
    ASSERT_EQ(buffer->Copy(design, kBlock), TBlockResult::Done);
    EXPECT_EQ(buffer->Columns(), 3);
    EXPECT_EQ(buffer->Rows(), 2);
    ASSERT_EQ(buffer->Parts().size(), 3u);
    const struct {
        int dx, dy;
        TPartCell cell;
    } want[] = {{0, 0, OneStitch(qTopLeft, 3)},
                {1, 0, OneStitch(qBottomRight, 5, true)},
                {2, 1, OneStitch(psTentRise, 4)}};
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(buffer->Parts()[i].DX, want[i].dx) << i;
        EXPECT_EQ(buffer->Parts()[i].DY, want[i].dy) << i;
        EXPECT_EQ(buffer->Parts()[i].Cell, want[i].cell) << i;
    }
    EXPECT_EQ(std::vector<TPointStitch>(buffer->Knots().begin(), buffer->Knots().end()),
              (std::vector<TPointStitch>{{0, 0, 7, 0}, {6, 4, 8, 0}}));
    EXPECT_EQ(std::vector<TPointStitch>(buffer->Beads().begin(), buffer->Beads().end()),
              (std::vector<TPointStitch>{{5, 3, 1, 30}}));
    EXPECT_GT(buffer->Bytes(), 0u);
    // A copy of a block without them leaves none from before.
    ASSERT_EQ(buffer->Copy(design, {50, 50, 51, 51}), TBlockResult::Done);
    EXPECT_TRUE(buffer->Parts().empty());
    EXPECT_TRUE(buffer->Knots().empty());
    EXPECT_TRUE(buffer->Beads().empty());
}

TEST_F(BlockExtrasTest, PasteOverwritesThePartStitchesAndLaysTheKnotsAndBeadsOn) {
    Stitches(*this);
    ASSERT_EQ(buffer->Copy(design, kBlock), TBlockResult::Done);
    // The target at (40, 50), half-grid (80, 100).
    PutPart(40, 50, psTentFall, 9); // the buffer's top-left quarter replaces it
    PutPart(41, 51, qTopRight, 9);  // the buffer has none there: emptied
    PutPart(43, 50, qTopLeft, 9);   // right of the pasted cells: stays
    PutKnot(80, 100, 9);            // the buffer's knot replaces it
    PutKnot(82, 102, 9);            // the buffer has none there: stays
    PutBead(85, 103, 9);            // the buffer's bead replaces it
    const TUndoSnapshot before = Snap();
    ASSERT_EQ(PasteBlock(*buffer, design, undo.get(), 40, 50), TBlockResult::Done);
    const TUndoSnapshot after = Snap();
    TParts pasted = PartsOf(before);
    std::erase_if(pasted, [](const TPartAt& p) { return p.x >= 40; });
    for (const TPartAt& p : TParts{{40, 50, OneStitch(qTopLeft, 3)},
                                   {41, 50, OneStitch(qBottomRight, 5, true)},
                                   {42, 51, OneStitch(psTentRise, 4)},
                                   {43, 50, OneStitch(qTopLeft, 9)}})
        pasted.push_back(p);
    EXPECT_EQ(PartsOf(after), pasted);
    auto knots = before.knots;
    std::erase_if(knots, [](const TPointStitch& p) { return p.X >= 80; });
    knots.push_back({80, 100, 7, 0});
    knots.push_back({82, 102, 9, 0});
    knots.push_back({86, 104, 8, 0});
    EXPECT_EQ(after.knots, knots);
    auto beads = before.beads;
    std::erase_if(beads, [](const TPointStitch& p) { return p.X >= 80; });
    beads.push_back({85, 103, 1, 30});
    EXPECT_EQ(after.beads, beads);
    EXPECT_EQ(Groups(undo->UndoList()), 1);
    ExpectOneUndoStep(before, after);
}

TEST_F(BlockExtrasTest, PasteNearTheEdgeKeepsWhatFallsInsideTheDesign) {
    Stitches(*this);
    ASSERT_EQ(buffer->Copy(design, kBlock), TBlockResult::Done);
    Restart(); // an empty design, no part grid yet
    ASSERT_EQ(PasteBlock(*buffer, design, undo.get(), 148, 99), TBlockResult::Done);
    EXPECT_EQ(PartsOf(Snap()), (TParts{{148, 99, OneStitch(qTopLeft, 3)},
                                       {149, 99, OneStitch(qBottomRight, 5, true)}}));
    // (296, 198) is inside; (302, 202) and the bead's (301, 201) are not.
    EXPECT_EQ(Snap().knots, (std::vector<TPointStitch>{{296, 198, 7, 0}}));
    EXPECT_TRUE(Snap().beads.empty());
}

TEST_F(BlockExtrasTest, PasteWithoutMemoryForTheStitchesPastesNothing) {
    Stitches(*this);
    ASSERT_EQ(buffer->Copy(design, kBlock), TBlockResult::Done);
    // Failing: the part grid, room for the knots, room for the beads.
    for (int64_t successes : {0, 1, 2}) {
        SCOPED_TRACE(successes);
        Restart();
        if (successes > 0) {
            ASSERT_TRUE(design.EnsurePartGrid());
        }
        if (successes > 1) {
            ASSERT_TRUE(design.Knots.Reserve(8));
        }
        const TUndoSnapshot before = Snap();
        TBlockResult result;
        {
            TAllocationFailureScope fail(0, -1);
            result = PasteBlock(*buffer, design, undo.get(), 40, 50);
            EXPECT_GT(FailedAllocationCount(), 0);
        }
        EXPECT_EQ(result, TBlockResult::NoMemory);
        EXPECT_TRUE(Snap() == before);
        EXPECT_EQ(Groups(undo->UndoList()), 0) << "nothing recorded";
    }
}

TEST_F(BlockExtrasTest, CutTakesThemAwayInTheTwoStepsOfDeleteAndPasteBringsThemBack) {
    Stitches(*this);
    Pattern(kBlock, true);
    const TUndoSnapshot before = Snap();
    ASSERT_EQ(buffer->Copy(design, kBlock), TBlockResult::Done);
    ASSERT_EQ(DeleteBlock(design, undo.get(), kBlock), TBlockResult::Done);
    const TUndoSnapshot cut = Snap();
    EXPECT_EQ(PartsOf(cut), (TParts{{13, 10, OneStitch(qTopLeft, 6)}}));
    EXPECT_EQ(cut.knots, (std::vector<TPointStitch>{{23, 19, 9, 0}, {27, 24, 9, 0}}));
    EXPECT_EQ(cut.beads, (std::vector<TPointStitch>{{28, 22, 2, 0}}));
    EXPECT_EQ(Groups(undo->UndoList()), 2);
    // The first Undo brings back the back stitches, knots and beads.
    EXPECT_TRUE(undo->Undo(design));
    EXPECT_EQ(Snap().knots, before.knots);
    EXPECT_EQ(Snap().beads, before.beads);
    EXPECT_EQ(PartsOf(Snap()), PartsOf(cut));
    EXPECT_TRUE(undo->Undo(design));
    EXPECT_TRUE(Snap() == before);
    EXPECT_TRUE(undo->Redo(design));
    EXPECT_TRUE(undo->Redo(design));
    EXPECT_TRUE(Snap() == cut);
    // Pasting the cut block where it was puts everything back.
    ASSERT_EQ(PasteBlock(*buffer, design, undo.get(), kBlock.X1, kBlock.Y1), TBlockResult::Done);
    EXPECT_TRUE(Snap() == before);
}

TEST_F(BlockExtrasTest, FillAndToObjectLeaveThemWhereTheyAre) {
    Stitches(*this);
    Put(10, 10, 5, 5, 1); // a full cross: lifted
    Put(11, 10, 5, 0, 1); // a half stitch: stays
    const TUndoSnapshot before = Snap();
    ASSERT_NE(LiftBlockToObject(design, undo.get(), kBlock, 8), nullptr);
    EXPECT_EQ(CellText(design, 10, 10), "0/0/1");
    EXPECT_EQ(CellText(design, 11, 10), "5/0/1");
    EXPECT_EQ(PartsOf(Snap()), PartsOf(before));
    EXPECT_EQ(Snap().knots, before.knots);
    EXPECT_EQ(Snap().beads, before.beads);
    ASSERT_EQ(FillBlock(design, undo.get(), kBlock, 42), TBlockResult::Done);
    EXPECT_EQ(CellText(design, 12, 11), "42/42/0");
    EXPECT_EQ(PartsOf(Snap()), PartsOf(before));
    EXPECT_EQ(Snap().knots, before.knots);
    EXPECT_EQ(Snap().beads, before.beads);
}

TEST_F(BlockExtrasTest, CopyWithoutMemoryLeavesTheBufferEmpty) {
    Pattern({0, 0, 29, 29}, true);
    Crowd(*this, {0, 0, 29, 29});
    buffer->Clear(); // as a failed copy leaves it
    const int64_t blocks = LiveBlockCount();
    int failures = 0;
    for (int64_t successes = 0; successes < 200; ++successes) {
        TBlockResult result;
        {
            TAllocationFailureScope fail(successes, -1);
            result = buffer->Copy(design, {0, 0, 29, 29});
        }
        if (result == TBlockResult::Done) break;
        ++failures;
        EXPECT_EQ(result, TBlockResult::NoMemory) << successes;
        EXPECT_TRUE(buffer->IsEmpty()) << successes;
        EXPECT_TRUE(buffer->Parts().empty() && buffer->Knots().empty() && buffer->Beads().empty());
        EXPECT_EQ(buffer->Columns(), 0);
        EXPECT_EQ(BlockItemCount(), 0);
        EXPECT_EQ(LiveBlockCount(), blocks) << successes;
    }
    EXPECT_GE(failures, 6) << "the vectors grow several times";
    ASSERT_EQ(buffer->CellCount(), 900) << "the last plan let the copy through";
    EXPECT_EQ(buffer->Parts().size(), 900u);
}

TEST_F(BlockExtrasTest, ADesignWithoutPartStitchesNeverGetsAPartGrid) {
    Pattern({0, 0, 40, 40}, true);
    ASSERT_EQ(buffer->Copy(design, {0, 0, 20, 20}), TBlockResult::Done);
    ASSERT_EQ(PasteBlock(*buffer, design, undo.get(), 10, 10), TBlockResult::Done);
    for (TBlockTransform t : kAll)
        ASSERT_EQ(TransformBlock(design, undo.get(), {0, 0, 30, 20}, t), TBlockResult::Done);
    ASSERT_EQ(FillBlock(design, undo.get(), {0, 0, 5, 5}, 3), TBlockResult::Done);
    ASSERT_EQ(DeleteBlock(design, undo.get(), {0, 0, 5, 5}), TBlockResult::Done);
    EXPECT_EQ(design.PartGrid, nullptr);
    EXPECT_EQ(Layout(undo->UndoList()).find('?'), std::string::npos)
        << "no record but cells, masks and separators";
}

} // namespace
} // namespace lw
