/*
 * Checks rotation and reflection of a block on a design's two grids, the stitch cells and the
 * back-stroke masks. A case places cells or strokes, runs RotateBlock, ReflectBlock or
 * TransformBlock, and compares cells, strokes or whole snapshots. Expected values come from
 * hand-written tables, from symmetry (four turns or two reflections give the start back) and from
 * StepByStep, a plain cell-by-cell model whose undo records must match as well. The default design
 * is 150 by 100, and its grids hold one extra column and row that do not belong to it, so several
 * cases sit at those edges.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "editing/block_commands.h"
#include "editing/block_fixture.h"
#include "model/memory.h"

namespace lw {
namespace {

using BlockTransformTest = BlockFixture;

constexpr TBlockTransform kRotate = TBlockTransform::Rotate90;
constexpr TBlockTransform kReflectX = TBlockTransform::ReflectX;
constexpr TBlockTransform kReflectY = TBlockTransform::ReflectY;
constexpr TBlockTransform kAll[] = {kRotate, kReflectX, kReflectY};

// Gives a readable label for SCOPED_TRACE, so a failure inside a table loop tells which transform
// was running.
const char* Name(TBlockTransform t) {
    switch (t) {
    case TBlockTransform::Rotate90:
        return "Rotate 90";
    case TBlockTransform::ReflectX:
        return "Reflect X";
    case TBlockTransform::ReflectY:
        return "Reflect Y";
    }
    // Reached only by a value outside the three enumerators; without it such a value would run off
    // the end of a non-void function, which is undefined.
    return "?";
}

// Pins the mapping alone, without a design. The rotation gives tx = X1 + (Y2 - y) and ty = Y1 + (x
// - X1): cell (12, 20) goes to 10 + 1 = 11 and 20 + 2 = 22. The 3 by 2 block thus lands on 2
// columns and 3 rows with the same top left corner. Reflect X mirrors the rows, y to Y1 + Y2 - y,
// and Reflect Y mirrors the columns, x to X1 + X2 - x.
TEST(BlockTransformTargets, FollowTheFormulas) {
    const TBlockRange b{10, 20, 12, 21}; // 3 columns, 2 rows
    struct TCase {
        TBlockTransform t;
        int32_t x, y, tx, ty;
    };
    const TCase cases[] = {
        {kRotate, 10, 20, 11, 20},   {kRotate, 12, 20, 11, 22},   {kRotate, 10, 21, 10, 20},
        {kRotate, 12, 21, 10, 22},   {kReflectX, 10, 20, 10, 21}, {kReflectX, 12, 21, 12, 20},
        {kReflectY, 10, 20, 12, 20}, {kReflectY, 11, 21, 11, 21}, {kReflectY, 12, 21, 10, 21},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(std::string(Name(c.t)) + " of " + std::to_string(c.x) + "," +
                     std::to_string(c.y));
        EXPECT_EQ(TransformTarget(c.t, b, c.x, c.y), (TPoint{c.tx, c.ty}));
    }
}

// A half stitch in one triangle of the cell, and the cell that holds it.
enum TTriangle { UL, UR, LL, LR };
// UpperColour holds whichever triangle is on top and LowerColour the one below it; Diagonal tells
// which way the cell is cut. With Diagonal 1 the halves are UL and LR, with 0 they are UR and LL.
// The half that is not stitched has colour 0.
TStitchCell HalfStitch(TTriangle t, uint8_t c) {
    switch (t) {
    case UL:
        return {c, 0, 1, 0};
    case LR:
        return {0, c, 1, 0};
    case UR:
        return {c, 0, 0, 0};
    case LL:
        return {0, c, 0, 0};
    }
    return {};
}

TEST_F(BlockTransformTest, HalfStitchTrianglesTurnWithTheBlock) {
    struct TCase {
        TBlockTransform t;
        TTriangle from, to;
    };
    const TCase cases[] = {
        // A quarter turn clockwise.
        {kRotate, UL, UR},
        {kRotate, UR, LR},
        {kRotate, LR, LL},
        {kRotate, LL, UL},
        // Top to bottom.
        {kReflectX, UL, LL},
        {kReflectX, LL, UL},
        {kReflectX, UR, LR},
        {kReflectX, LR, UR},
        // Left to right.
        {kReflectY, UL, UR},
        {kReflectY, UR, UL},
        {kReflectY, LL, LR},
        {kReflectY, LR, LL},
    };
    // Indexed by TTriangle, so the order must follow the enumerators.
    const char* names[] = {"UL", "UR", "LL", "LR"};
    for (const TCase& c : cases) {
        SCOPED_TRACE(std::string(Name(c.t)) + ": " + names[c.from] + " -> " + names[c.to]);
        Restart();
        design.Stitch(5, 5) = HalfStitch(c.from, 33);
        // A one-cell block maps onto itself, so the result is read back at (5, 5) and only the
        // change of triangle shows.
        ASSERT_EQ(TransformBlock(design, undo.get(), {5, 5, 5, 5}, c.t), TBlockResult::Done);
        const TStitchCell want = HalfStitch(c.to, 33);
        // The cell's text covers the empty half and the diagonal as well as the moved colour.
        EXPECT_EQ(CellText(design, 5, 5), std::to_string(want.UpperColour) + "/" +
                                              std::to_string(want.LowerColour) + "/" +
                                              std::to_string(want.Diagonal));
    }
}

TEST_F(BlockTransformTest, AOneCellRotationInvertsTheDiagonalAndSwapsColoursOnDiagonalZero) {
    Put(3, 3, 10, 20, 0);
    Put(4, 4, 10, 20, 1);
    Put(6, 6, 7, 7, 1); // a full cross stays a full cross
    ASSERT_EQ(RotateBlock(design, undo.get(), {3, 3, 3, 3}), TBlockResult::Done);
    ASSERT_EQ(RotateBlock(design, undo.get(), {4, 4, 4, 4}), TBlockResult::Done);
    ASSERT_EQ(RotateBlock(design, undo.get(), {6, 6, 6, 6}), TBlockResult::Done);
    // With Diagonal 0 the upper 10 is UR and turns to LR, the lower half, while the lower 20 is LL
    // and turns to UL, so the colours change places.
    EXPECT_EQ(CellText(design, 3, 3), "20/10/1");
    // With Diagonal 1, UL turns to UR and LR to LL: each colour keeps its field and only the
    // diagonal flips.
    EXPECT_EQ(CellText(design, 4, 4), "10/20/0");
    EXPECT_EQ(CellText(design, 6, 6), "7/7/0");
}

TEST_F(BlockTransformTest, RotatingANonSquareBlockFillsTheTurnedAreaAndEmptiesTheRest) {
    // 3 columns by 2 rows at (10, 10), full crosses 1..6 in row order.
    uint8_t colour = 1;
    for (int32_t y = 10; y <= 11; ++y)
        for (int32_t x = 10; x <= 12; ++x, ++colour)
            Put(x, y, colour, colour, 1);
    Put(12, 11, 6, 6, 1, bsFall); // a source outside the turned area keeps its mask
    ASSERT_EQ(RotateBlock(design, undo.get(), {10, 10, 12, 11}), TBlockResult::Done);
    // The turned area is columns 10 to 11 and rows 10 to 12. Column 12 of the source lies outside
    // it and is emptied, but emptying clears just the colours, so Diagonal 1 remains. Masks are
    // cleared only at targets, so (12, 11) keeps its 4. The stroke also arrives at (10, 12), where
    // the falling diagonal has become a rising one, 8.
    EXPECT_EQ(Region(design, 10, 10, 12, 12), (std::vector<std::string>{
                                                  "4/4/0 1/1/0 0/0/1",
                                                  "5/5/0 2/2/0 0/0/1:4",
                                                  "6/6/0:8 3/3/0 0/0/0",
                                              }));
}

TEST_F(BlockTransformTest, TargetsOutsideTheDesignAreDroppedAndTheirSourcesEmptied) {
    Put(20, 99, 1, 1, 1);
    Put(21, 99, 2, 2, 1, bsRise);
    Put(22, 99, 3, 3, 1);
    const TUndoSnapshot before = Snap();
    // One row of three turns into a column: the targets are (20, 99), (20, 100) and (20, 101). Row
    // 99 is the last of the design, so just the first is written, yet the sources in columns 21
    // and 22 lose their colours all the same.
    ASSERT_EQ(RotateBlock(design, undo.get(), {20, 99, 22, 99}), TBlockResult::Done);
    EXPECT_EQ(Region(design, 20, 99, 22, 99), (std::vector<std::string>{"1/1/0 0/0/1:8 0/0/1"}));
    // Row 100 exists in the grids, so a write there would go unnoticed unless it is read back.
    EXPECT_EQ(CellText(design, 20, 100), "0/0/0") << "the extra row stays empty";
    EXPECT_TRUE(undo->Undo(design));
    // The dropped cells return too, because the sources were recorded before they were emptied.
    EXPECT_TRUE(Snap() == before);
}

// Strokes inside a square block (none on its left, top, right or bottom
// boundary edges), with diagonals anywhere.
void InteriorStrokes(BlockFixture& f, const TBlockRange& b) {
    // A mask holds just the top and left edge of its cell; the bottom and right edges belong to
    // the neighbours below and to the right. Clearing the top bit in the first row and the left
    // bit in the first column therefore removes the boundary strokes that this block owns.
    for (int32_t y = b.Y1; y <= b.Y2; ++y)
        for (int32_t x = b.X1; x <= b.X2; ++x) {
            // Gives varied masks over the four stroke bits: at (30, 40) it is 150 + 120 = 270, and
            // 270 % 16 = 14, before the boundary bits are taken out.
            uint8_t m = uint8_t((x * 5 + y * 3) % 16);
            if (y == b.Y1) m &= uint8_t(~bsTop);
            if (x == b.X1) m &= uint8_t(~bsLeft);
            f.design.Back(x, y) = m;
        }
}

TEST_F(BlockTransformTest, FourRotationsOfASquareBlockRestoreIt) {
    // The block has to be square, as any other shape turns into a different area. Boundary strokes
    // are left out because a top edge moves to the neighbour right of the block, where the next
    // rotation would not pick it up.
    const TBlockRange b{30, 40, 36, 46};
    Pattern(b, false);
    InteriorStrokes(*this, b);
    const TUndoSnapshot before = Snap();
    for (int i = 1; i <= 4; ++i) {
        ASSERT_EQ(RotateBlock(design, undo.get(), b), TBlockResult::Done);
        // The first three turns must each differ from the start, so a command that does nothing
        // cannot pass.
        if (i < 4) {
            EXPECT_FALSE(Snap() == before) << i;
        }
    }
    EXPECT_TRUE(Snap() == before);
}

TEST_F(BlockTransformTest, ReflectingTwiceRestoresTheBlock) {
    const TBlockRange b{30, 40, 38, 44}; // not square
    // The flag is handed on to ReflectBlock: false mirrors the rows, true the columns.
    for (bool y : {false, true}) {
        SCOPED_TRACE(y ? "Reflect Y" : "Reflect X");
        Restart();
        Pattern(b, true);
        // Strokes that stay inside: no top strokes on the first row for X,
        // no left strokes on the first column for Y.
        for (int32_t x = b.X1; x <= b.X2; ++x)
            design.Back(x, b.Y1) &= uint8_t(y ? 0xFF : ~bsTop);
        // Only the edge that the mirror carries out of the block is cleared, and 0xFF leaves the
        // masks alone for the other direction. A stroke carried out by the first reflection would
        // stay outside during the second, and the start would not come back.
        for (int32_t r = b.Y1; r <= b.Y2; ++r)
            design.Back(b.X1, r) &= uint8_t(y ? ~bsLeft : 0xFF);
        const TUndoSnapshot before = Snap();
        ASSERT_EQ(ReflectBlock(design, undo.get(), b, y), TBlockResult::Done);
        EXPECT_FALSE(Snap() == before);
        ASSERT_EQ(ReflectBlock(design, undo.get(), b, y), TBlockResult::Done);
        EXPECT_TRUE(Snap() == before);
    }
}

// One non-empty mask and its position; the defaulted comparison lets whole vectors be compared.
struct TStroke {
    int32_t x, y;
    int mask;
    bool operator==(const TStroke&) const = default;
};

// Runs to DesignWidth and DesignHeight inclusive, so a stroke written into the extra column or row
// would be listed too. That is how the two cases with an empty `to` show that a stroke was dropped
// and not stored past the edge.
std::vector<TStroke> Strokes(const TDesign& d) {
    std::vector<TStroke> v;
    for (int32_t x = 0; x <= d.DesignWidth; ++x)
        for (int32_t y = 0; y <= d.DesignHeight; ++y)
            if (const uint8_t m = d.Back(x, y)) v.push_back({x, y, m});
    return v;
}

TEST_F(BlockTransformTest, StrokesMoveAcrossTheBlockBoundaryAsTheirEdgesDo) {
    struct TCase {
        const char* what;
        TBlockTransform t;
        TBlockRange block;
        TStroke from;
        std::vector<TStroke> to;
    };
    const TBlockRange wide{10, 10, 12, 11};
    const TBlockRange square{10, 10, 11, 11};
    // Each case draws one stroke in an empty design, so the list afterwards shows the whole
    // effect. An edge is stored by the cell to its right or below it, so a moved boundary edge can
    // show up one cell outside the block: under Reflect X on `wide`, row 10 goes to row 11, and
    // its top edge becomes the lower edge of row 11, stored as bsTop of row 12.
    const TCase cases[] = {
        {"X: the top edge of the first row goes below the last row",
         kReflectX,
         wide,
         {11, 10, bsTop},
         {{11, 12, bsTop}}},
        {"X: the edge below the last row is not the block's",
         kReflectX,
         wide,
         {11, 12, bsTop},
         {{11, 12, bsTop}}},
        {"X: the edge between the rows stays", kReflectX, wide, {11, 11, bsTop}, {{11, 11, bsTop}}},
        {"X: a left edge stays in its column",
         kReflectX,
         wide,
         {10, 10, bsLeft},
         {{10, 11, bsLeft}}},
        {"Y: the left edge of the first column goes right of the last",
         kReflectY,
         wide,
         {10, 10, bsLeft},
         {{13, 10, bsLeft}}},
        {"Y: the edge right of the last column is not the block's",
         kReflectY,
         wide,
         {13, 11, bsLeft},
         {{13, 11, bsLeft}}},
        {"Y: a falling diagonal rises", kReflectY, wide, {10, 11, bsFall}, {{12, 11, bsRise}}},
        {"R: the top edge goes to the right edge, outside",
         kRotate,
         square,
         {10, 10, bsTop},
         {{12, 10, bsLeft}}},
        {"R: the left edge goes to the top edge",
         kRotate,
         square,
         {10, 11, bsLeft},
         {{10, 10, bsTop}}},
        {"R: an inner left edge becomes an inner top edge",
         kRotate,
         square,
         {11, 10, bsLeft},
         {{11, 11, bsTop}}},
        {"R: the right boundary stays", kRotate, square, {12, 11, bsLeft}, {{12, 11, bsLeft}}},
        {"R: a rising diagonal falls", kRotate, square, {11, 11, bsRise}, {{10, 11, bsFall}}},
        {"Y at the design's right edge: the moved stroke is dropped",
         kReflectY,
         {147, 0, 149, 0},
         {147, 0, bsLeft},
         {}},
        {"X at the design's bottom edge: the moved stroke is dropped",
         kReflectX,
         {0, 98, 0, 99},
         {0, 98, bsTop},
         {}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.what);
        Restart();
        design.Back(c.from.x, c.from.y) = uint8_t(c.from.mask);
        ASSERT_EQ(TransformBlock(design, undo.get(), c.block, c.t), TBlockResult::Done);
        EXPECT_EQ(Strokes(design), c.to);
    }
}

TEST_F(BlockTransformTest, StrokesInEveryCellOfTheBlockAllArrive) {
    // Every edge and diagonal of a 3 x 3 block, its boundary included: each
    // neighbour that receives a stroke must have been written before.
    for (TBlockTransform t : kAll) {
        SCOPED_TRACE(Name(t));
        Restart();
        const TBlockRange b{5, 5, 7, 7};
        for (int32_t y = 5; y <= 7; ++y)
            for (int32_t x = 5; x <= 7; ++x)
                design.Back(x, y) = bsTop | bsLeft | bsFall | bsRise;
        ASSERT_EQ(TransformBlock(design, undo.get(), b, t), TBlockResult::Done);
        // Inner edges and diagonals stay drawn. A boundary edge that the
        // transform carries to the far side lands outside the block (right
        // of it, or below it); the rotation carries the left edge to the top.
        for (int32_t y = 5; y <= 7; ++y)
            for (int32_t x = 5; x <= 7; ++x) {
                const uint8_t m = design.Back(x, y);
                EXPECT_EQ(m & (bsFall | bsRise), bsFall | bsRise) << x << "," << y;
                // Reflect X sends the first row's top edges below the block and nothing replaces
                // them. Reflect Y leaves them in their row, and the rotation fills them from the
                // left edges of column 5.
                const bool top = y > 5 || t != kReflectX;
                // Left edges stay in their column only under Reflect X. Reflect Y moves those of
                // column 5 to column 8. The rotation turns them into top edges, while the old top
                // edges become left edges in columns 6 to 8, so column 5 gets none.
                const bool left = x > 5 || t == kReflectX;
                EXPECT_EQ((m & bsTop) != 0, top) << x << "," << y;
                EXPECT_EQ((m & bsLeft) != 0, left) << x << "," << y;
            }
        for (int32_t i = 5; i <= 7; ++i) {
            // Boundary strokes leave the block on one side only: into row 8 for Reflect X, into
            // column 8 for the other two.
            EXPECT_EQ(design.Back(i, 8), t == kReflectX ? bsTop : 0) << "below, column " << i;
            EXPECT_EQ(design.Back(8, i), t == kReflectX ? 0 : bsLeft) << "right, row " << i;
        }
    }
}

TEST_F(BlockTransformTest, OneUndoRestoresEverythingATransformChanged) {
    for (TBlockTransform t : kAll) {
        SCOPED_TRACE(Name(t));
        Restart();
        const TBlockRange b{20, 30, 25, 33}; // 6 x 4: the rotation reaches outside
        // The turned block covers columns 20 to 23 and rows 30 to 35, so filled cells below the
        // block are overwritten and have to come back.
        Pattern({18, 28, 28, 37}, true);     // neighbours too, with strokes
        const TUndoSnapshot before = Snap();
        ASSERT_EQ(TransformBlock(design, undo.get(), b, t), TBlockResult::Done);
        EXPECT_FALSE(Snap() == before);
        const std::string layout = Layout(undo->UndoList());
        // These are the separator the list starts with and the one that opens the transform's
        // group; a third would mean that one Undo takes back just a part.
        EXPECT_EQ(std::count(layout.begin(), layout.end(), 'S'), 2) << "one group";
        EXPECT_TRUE(undo->Undo(design));
        EXPECT_TRUE(Snap() == before);
        EXPECT_TRUE(undo->Redo(design));
        EXPECT_FALSE(Snap() == before);
    }
}

// The steps of the command, one cell at a time straight on the grids: the
// result and every record, in order, that the command must match.
void StepByStep(TDesign& d, TUndoManager& u, const TBlockRange& r, TBlockTransform t) {
    struct TItem {
        TStitchCell cell;
        uint8_t mask;
        TPoint to;
    };
    // Three passes follow: save, record and empty the sources; write the cells at their targets;
    // clear and redraw the target masks. The old cells and masks are saved first because targets
    // overlap sources, and writing directly would destroy cells not yet read.
    std::vector<TItem> items;
    u.BeginGroup();
    for (int32_t y = r.Y1; y <= r.Y2; ++y)
        for (int32_t x = r.X1; x <= r.X2; ++x) {
            TStitchCell& c = d.Stitch(x, y);
            items.push_back({c, d.Back(x, y), TransformTarget(t, r, x, y)});
            u.RecordCell(c, x, y);
            // Diagonal is left as it was, which is why an emptied cell can still read 0/0/1.
            c.UpperColour = c.LowerColour = 0;
        }
    for (const TItem& item : items) {
        // A target off the design is skipped, though its source was already emptied in the pass
        // before.
        if (!d.InDesign(item.to.X, item.to.Y)) continue;
        TStitchCell& c = d.Stitch(item.to.X, item.to.Y);
        u.RecordCell(c, item.to.X, item.to.Y);
        const TStitchCell moved = TransformCell(t, item.cell);
        c.UpperColour = moved.UpperColour;
        c.LowerColour = moved.LowerColour;
        c.Diagonal = moved.Diagonal;
    }
    // Each added bit makes a mask record of its own, so one mask can be recorded several times;
    // undoing from the newest back ends at the value it had first.
    const auto add = [&](int32_t x, int32_t y, uint8_t bit) {
        if (!d.InDesign(x, y)) return;
        u.RecordFlags(d.Back(x, y), x, y);
        d.Back(x, y) |= bit;
    };
    // Clears a target, then draws on it and on the neighbour to the right or below. This works
    // only in row order of the sources: under each transform that neighbour is a target handled
    // earlier or lies outside the turned area, so it is not cleared afterwards. For Reflect Y of
    // columns 5 to 7 the targets come as 7, 6, 5, and a stroke added to column 7 while handling 6
    // stays.
    for (const TItem& item : items) {
        const int32_t x = item.to.X, y = item.to.Y;
        if (!d.InDesign(x, y)) continue;
        // Recorded even if the mask is already 0, so each target inside the design has at least
        // one mask record.
        u.RecordFlags(d.Back(x, y), x, y);
        d.Back(x, y) = 0;
        if (item.mask & bsTop) {
            // Turned clockwise, a top edge becomes the right edge, which is stored as the left
            // edge of the next cell.
            if (t == kRotate) add(x + 1, y, bsLeft);
            if (t == kReflectX) add(x, y + 1, bsTop);
            if (t == kReflectY) add(x, y, bsTop);
        }
        if (item.mask & bsLeft) {
            if (t == kRotate) add(x, y, bsTop);
            if (t == kReflectX) add(x, y, bsLeft);
            if (t == kReflectY) add(x + 1, y, bsLeft);
        }
        // The two diagonals swap under each of the three transforms, so no test on t is needed.
        if (item.mask & bsFall) add(x, y, bsRise);
        if (item.mask & bsRise) add(x, y, bsFall);
    }
}

// Flattens a list to plain numbers, so that two histories can be compared in content and order
// with ==.
std::vector<std::array<int, 6>> Records(const TUndoList& list) {
    std::vector<std::array<int, 6>> records;
    for (int32_t i = 0; i < list.Count(); ++i) {
        const TUndoRecord& r = list.Record(i);
        records.push_back({r.Kind, r.V0, r.V1, r.V2, r.X, r.Y});
    }
    return records;
}

TEST_F(BlockTransformTest, TheResultAndTheRecordsAreThoseOfTheStepsCellByCell) {
    struct TCase {
        const char* name;
        TBlockRange block;
    };
    // Under the rotation the 12 by 7 block reaches rows 90 to 101 and the 7 by 21 block columns
    // 143 to 163, so both lose targets beyond row 99 or column 149. The whole design loses its
    // columns from 100 on, which would become rows 100 to 149.
    const TCase cases[] = {
        {"square inside", {10, 10, 17, 17}},
        {"wide, reaching below", {30, 90, 41, 96}},
        {"tall, at the right edge", {143, 20, 149, 40}},
        {"one cell", {0, 0, 0, 0}},
        {"the whole design", {0, 0, 149, 99}},
    };
    for (const TCase& c : cases)
        for (TBlockTransform t : kAll) {
            SCOPED_TRACE(std::string(c.name) + ", " + Name(t));
            Restart();
            Pattern({0, 0, 149, 99}, true);
            TDesign expected;
            std::unique_ptr<TUndoManager> expectedUndo = TUndoManager::Init();
            ASSERT_TRUE(expected.IsValid());
            ASSERT_NE(expectedUndo, nullptr);
            // The extra column and row are copied too, since the snapshot compares them.
            for (int32_t x = 0; x <= design.DesignWidth; ++x)
                for (int32_t y = 0; y <= design.DesignHeight; ++y) {
                    expected.Stitch(x, y) = design.Stitch(x, y);
                    expected.Back(x, y) = design.Back(x, y);
                }
            StepByStep(expected, *expectedUndo, c.block, t);
            ASSERT_EQ(TransformBlock(design, undo.get(), c.block, t), TBlockResult::Done);
            EXPECT_TRUE(Snap() == TUndoSnapshot(expected));
            // An equal design is not enough. The order of the records counts, because a cell can
            // be recorded more than once and Undo has to end on its oldest value.
            EXPECT_TRUE(Records(undo->UndoList()) == Records(expectedUndo->UndoList()));
            EXPECT_TRUE(design.Modified);
        }
}

TEST_F(BlockTransformTest, ReflectRewritesEveryCellOfTheBlock) {
    Pattern({0, 0, 1, 1}, false);
    // The pattern has no strokes, so the mask pass makes just its four clears; a drawn stroke
    // would add a record. The first S is the list's opening separator, the second the command's
    // group.
    ASSERT_EQ(ReflectBlock(design, undo.get(), {0, 0, 1, 1}, false), TBlockResult::Done);
    // Sources emptied, targets written, target masks cleared: four each.
    EXPECT_EQ(Layout(undo->UndoList()), "SS"
                                        "cccc"
                                        "cccc"
                                        "mmmm");
}

TEST_F(BlockTransformTest, RunningOutOfMemoryLeavesTheDesignAsItWas) {
    const TBlockRange b{0, 0, 59, 39};
    Pattern(b, true);
    const TUndoSnapshot before = Snap();
    const int64_t blocks = LiveBlockCount();
    int failures = 0;
    // Each round lets a few more allocations succeed before they fail, which stops the command at
    // a different point.
    for (int64_t successes : {0, 1, 2, 3, 5, 8}) {
        SCOPED_TRACE(successes);
        TBlockResult result;
        {
            // The failures end with this inner scope, so the checks below can allocate for their
            // own snapshots.
            TAllocationFailureScope fail(successes, -1);
            result = RotateBlock(design, nullptr, b);
        }
        if (result == TBlockResult::Done) break; // the plan came too late
        ++failures;
        EXPECT_EQ(result, TBlockResult::NoMemory);
        EXPECT_TRUE(Snap() == before);
        EXPECT_EQ(BlockItemCount(), 0);
        EXPECT_EQ(LiveBlockCount(), blocks);
    }
    // Makes sure that real failures were tested and that the loop did not end at an early success.
    EXPECT_GE(failures, 3);
}

TEST_F(BlockTransformTest, ABlockOutsideTheDesignDoesNothing) {
    const TUndoSnapshot before = Snap();
    // Column 150 is the extra one: the grids hold it, but it is not part of a design 150 wide, so
    // a block starting there has nothing to transform.
    for (TBlockTransform t : kAll)
        EXPECT_EQ(TransformBlock(design, undo.get(), {150, 0, 152, 2}, t), TBlockResult::Nothing);
    EXPECT_TRUE(Snap() == before);
}

} // namespace
} // namespace lw
