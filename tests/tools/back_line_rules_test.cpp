// The arithmetic of the back-stitch and back-line tools: the stroke of each
// tool, the start of a line, and which line a right click deletes.
#include <gtest/gtest.h>

#include <memory>

#include "tools/back_line_rules.h"
#include "tools/tool_handler.h"

namespace lw {
namespace {

TEST(BackLineRules, EachBackStitchToolOwnsOneBit) {
    EXPECT_EQ(BackStitchBit(toolBackTop), bsTop);
    EXPECT_EQ(BackStitchBit(toolBackLeft), bsLeft);
    EXPECT_EQ(BackStitchBit(toolBackFall), bsFall);
    EXPECT_EQ(BackStitchBit(toolBackRise), bsRise);
    for (int32_t tool : {int32_t(toolCross), int32_t(toolHalfUpperLeft), int32_t(toolBackLine),
                         int32_t(toolUndo), -1, 16})
        EXPECT_EQ(BackStitchBit(tool), 0) << tool;
}

TEST(BackLineRules, LineStartsAreClampedToTheDesignsGridPoints) {
    struct Case {
        TPoint in, out;
    };
    const Case cases[] = {
        {{3, 4}, {3, 4}},       {{-1, 4}, {0, 4}},      {{-7, -7}, {0, 0}},
        {{151, 50}, {150, 50}}, {{20, 101}, {20, 100}}, {{150, 100}, {150, 100}},
        {{400, -3}, {150, 0}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ClampToGridPoints(c.in, 150, 100), c.out) << c.in.X << "," << c.in.Y;
}

TEST(BackLineRules, ClientPointsBecomeDesignPixelsWithTheScroll) {
    TViewState view; // 300 %: cells of 6, GridMargin 24
    EXPECT_EQ(ClientToDesignPixels(view, {30, 10}), (TPoint{6, 10}));
    view.XPos = 2;
    view.YPos = 1;
    EXPECT_EQ(ClientToDesignPixels(view, {30, 10}), (TPoint{18, 16}));
}

TEST(BackLineRules, HitRules) {
    struct Case {
        const char* what;
        TBackLine line;
        int32_t mx, my, cellWidth, cellHeight;
        bool hit;
    };
    const Case cases[] = {
        // A vertical line at column boundary 2 (x = 12) from row 1 to row 4.
        {"vertical, on it", {2, 1, 2, 4, 1}, 12, 15, 6, 6, true},
        {"vertical, 5 right", {2, 1, 2, 4, 1}, 17, 15, 6, 6, true},
        {"vertical, a cell right", {2, 1, 2, 4, 1}, 18, 15, 6, 6, false},
        {"vertical, 5 left", {2, 1, 2, 4, 1}, 7, 15, 6, 6, true},
        {"vertical, a cell left", {2, 1, 2, 4, 1}, 6, 15, 6, 6, false},
        {"vertical, on its first end row", {2, 1, 2, 4, 1}, 12, 6, 6, 6, false},
        {"vertical, just below that", {2, 1, 2, 4, 1}, 12, 7, 6, 6, true},
        {"vertical, just above the last", {2, 1, 2, 4, 1}, 12, 23, 6, 6, true},
        {"vertical, on its last end row", {2, 1, 2, 4, 1}, 12, 24, 6, 6, false},
        {"vertical, beyond its end", {2, 1, 2, 4, 1}, 12, 40, 6, 6, false},
        {"vertical, drawn upwards", {2, 4, 2, 1, 1}, 12, 15, 6, 6, true},
        // (0, 0) to (4, 2): yL = mx / 2.
        {"sloping, on it", {0, 0, 4, 2, 1}, 12, 6, 6, 6, true},
        {"sloping, 5 below", {0, 0, 4, 2, 1}, 12, 11, 6, 6, true},
        {"sloping, a cell below", {0, 0, 4, 2, 1}, 12, 12, 6, 6, false},
        {"sloping, a cell above", {0, 0, 4, 2, 1}, 12, 0, 6, 6, false},
        {"sloping, 5 above", {0, 0, 4, 2, 1}, 12, 1, 6, 6, true},
        {"sloping, on its extension", {0, 0, 4, 2, 1}, 48, 24, 6, 6, true},
        {"sloping, before its start", {0, 0, 4, 2, 1}, -12, -6, 6, 6, true},
        {"sloping, drawn backwards", {4, 2, 0, 0, 1}, 12, 10, 6, 6, true},
        // Horizontal at row boundary 3 (y = 18) from column 1 to 5.
        {"horizontal, on it", {1, 3, 5, 3, 1}, 20, 18, 6, 6, true},
        {"horizontal, 5 below", {1, 3, 5, 3, 1}, 20, 23, 6, 6, true},
        {"horizontal, a cell below", {1, 3, 5, 3, 1}, 20, 24, 6, 6, false},
        {"horizontal, a cell above", {1, 3, 5, 3, 1}, 20, 12, 6, 6, false},
        {"horizontal, far along its extension", {1, 3, 5, 3, 1}, 500, 20, 6, 6, true},
        // Wide cells (aspect 2:1): (0, 0) to (2, 2) has yL = mx / 4.
        {"wide cells, on it", {0, 0, 2, 2, 1}, 24, 6, 12, 3, true},
        {"wide cells, 2 below", {0, 0, 2, 2, 1}, 24, 8, 12, 3, true},
        {"wide cells, 3 below", {0, 0, 2, 2, 1}, 24, 9, 12, 3, false},
        {"wide cells, vertical 11 right", {2, 0, 2, 3, 1}, 35, 4, 12, 3, true},
        {"wide cells, vertical 12 right", {2, 0, 2, 3, 1}, 36, 4, 12, 3, false},
        {"no cell size", {0, 0, 4, 2, 1}, 0, 0, 0, 6, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(BackLineHit(c.line, c.mx, c.my, c.cellWidth, c.cellHeight), c.hit) << c.what;
}

TEST(BackLineRules, AClickDeletesTheFirstLineItHitsInCollectionOrder) {
    TDesign design;
    ASSERT_TRUE(design.IsValid());
    TViewState view;                                           // cells of 6, GridMargin 24
    design.BackLines->Insert(new TBackLine(0, 10, 20, 10, 3)); // y = 60
    design.BackLines->Insert(new TBackLine(0, 11, 20, 11, 4)); // y = 66
    design.BackLines->Insert(new TBackLine(30, 0, 30, 20, 5)); // x = 180

    // Between the two horizontal lines: both are hit, the first one counts.
    EXPECT_EQ(BackLineAtClient(design, view, {24 + 30, 63}), 0);
    EXPECT_EQ(BackLineAtClient(design, view, {24 + 30, 70}), 1);
    EXPECT_EQ(BackLineAtClient(design, view, {24 + 181, 30}), 2);
    EXPECT_EQ(BackLineAtClient(design, view, {24 + 100, 30}), -1);
    // Scrolled down by 5 rows, the first line lies at client y = 30.
    view.YPos = 5;
    EXPECT_EQ(BackLineAtClient(design, view, {24 + 30, 31}), 0);
    EXPECT_EQ(BackLineAtClient(design, view, {24 + 30, 63}), -1);
}

} // namespace
} // namespace lw
