#include "editing/block_geometry.h"

#include <gtest/gtest.h>

namespace lw {
namespace {

struct TSnapCase {
    const char* what;
    TRect drag; // press point (Left, Top), release point (Right, Bottom)
    int32_t w, h;
    TRect snapped;
};

// Cells of 6 x 6 pixels unless said otherwise; grid lines at multiples of 6.
const TSnapCase kSnapCases[] = {
    {"click without moving marks the pressed cell", {20, 14, 20, 14}, 6, 6, {19, 13, 23, 17}},
    {"click at a cell's top-left pixel", {18, 12, 18, 12}, 6, 6, {19, 13, 23, 17}},
    {"click at a cell's bottom-right pixel", {23, 17, 23, 17}, 6, 6, {19, 13, 23, 17}},
    {"left to right includes the pressed cell", {20, 14, 37, 27}, 6, 6, {19, 13, 35, 29}},
    {"right to left stops at the pressed cell's left edge", {20, 14, 7, 14}, 6, 6, {7, 13, 17, 17}},
    {"bottom to top stops at the pressed cell's top edge", {20, 14, 20, 1}, 6, 6, {19, 1, 23, 11}},
    {"up and left together", {20, 14, 7, 1}, 6, 6, {7, 1, 17, 11}},
    {"exactly half a cell past a line includes the next cell",
     {20, 14, 33, 27},
     6,
     6,
     {19, 13, 35, 29}},
    {"just under half a cell past a line does not", {20, 14, 32, 26}, 6, 6, {19, 13, 29, 23}},
    {"more than half a cell left of the press line includes the cell there",
     {20, 14, 14, 14},
     6,
     6,
     {13, 13, 17, 17}},
    {"exactly half a cell left of it goes to the press line: the pressed cell",
     {20, 14, 15, 14},
     6,
     6,
     {19, 13, 23, 17}},
    {"tall cells: rows snap by the cell height", {20, 14, 20, 31}, 6, 12, {19, 13, 23, 35}},
    {"left of the window while captured snaps to the line before",
     {-3, 14, -3, 14},
     6,
     6,
     {-5, 13, -1, 17}},
    {"dragged left of the window", {20, 14, -10, 14}, 6, 6, {-11, 13, 17, 17}},
};

TEST(BlockGeometry, SnapsTheReleasedRectangleToWholeCells) {
    for (const TSnapCase& c : kSnapCases) {
        SCOPED_TRACE(c.what);
        const TRect r = SnapBlockRect(c.drag, c.w, c.h);
        EXPECT_EQ(r.Left, c.snapped.Left);
        EXPECT_EQ(r.Top, c.snapped.Top);
        EXPECT_EQ(r.Right, c.snapped.Right);
        EXPECT_EQ(r.Bottom, c.snapped.Bottom);
    }
}

TEST(BlockGeometry, SnappedRectanglesAreAtLeastOneCellAndLieInsideTheGridLines) {
    for (int32_t px = 0; px < 30; ++px)
        for (int32_t rx = 0; rx < 30; ++rx) {
            const TRect r = SnapBlockRect({px, 7, rx, 7}, 6, 6);
            ASSERT_EQ((r.Left - 1) % 6, 0) << px << " " << rx;
            ASSERT_EQ((r.Right + 1) % 6, 0) << px << " " << rx;
            ASSERT_GE(r.Right - r.Left + 2, 6) << px << " " << rx;
        }
}

TEST(BlockGeometry, WindowAndDesignPixelsDifferByScrollAndMargin) {
    // 300 % scrolled to column 5, row 3: column 5 starts at window x 24.
    const TBlockView view{6, 6, 24, 5, 3};
    const TRect window{25, 1, 35, 11}; // columns 5..6, rows 3..4, drawn inside the lines
    const TRect design = BlockWindowToDesign(window, view);
    EXPECT_EQ(design.Left, 31);
    EXPECT_EQ(design.Top, 19);
    EXPECT_EQ(design.Right, 41);
    EXPECT_EQ(design.Bottom, 29);
    const TBlockRange cells = BlockCells(design, 6, 6);
    EXPECT_EQ(cells, (TBlockRange{5, 3, 6, 4}));
    const TRect back = BlockDesignToWindow(design, view);
    EXPECT_EQ(back.Left, window.Left);
    EXPECT_EQ(back.Top, window.Top);
    EXPECT_EQ(back.Right, window.Right);
    EXPECT_EQ(back.Bottom, window.Bottom);
}

TEST(BlockGeometry, CellsOfABlockLeftOfTheDesignAreNegative) {
    // A block over the margin at XPos 0: columns -2..-1 (window 12..23).
    const TBlockView view{6, 6, 24, 0, 0};
    const TRect design = BlockWindowToDesign(SnapBlockRect({12, 0, 24, 0}, 6, 6), view);
    EXPECT_EQ(BlockCells(design, 6, 6), (TBlockRange{-2, 0, -1, 0}));
}

} // namespace
} // namespace lw
