/*
 * Paints small designs and reads the screen back to check grid lines, cell faces, symbols, back
 * stitches, partial paints and the choice of kernel. Pixels are compared as palette indices, which
 * tell fabric from a stitch of the same colour, or as RGB, which shows what an entry looks like at
 * that moment. Expected places follow one mapping: column boundary i is at (i - XPos) * cell width
 * + 24, row boundary j at (j - YPos) * cell height, and a face starts one pixel right of and below
 * its boundaries. Where cells are painted, crosses mode and aspect are set before Zoom or
 * RebuildCellCache. Broader rules are checked by comparing two drawings of seeded random input, so
 * a failure repeats.
 */
#include <gtest/gtest.h>

#include <random>

#include "render/view_fixture.h"

namespace lw {
namespace {

using test::ViewFixture;

constexpr TDeviceRgb kWhite{255, 255, 255};
constexpr TDeviceRgb kBlackRgb{0, 0, 0};
// What entry 219, the thin grid lines' colour, shows in a new fixture.
constexpr TDeviceRgb kGrey{127, 127, 127};

// At 6 x 6 pixels a cell has 5 x 5 pixels of face. The rows 1..5 lie between row boundaries 0 and
// 1, because at a crossing the row line would hide the colour of the column line under test.
TEST(GridLines, AtThreeHundredPercentBoundaryZeroIsBlackAtX24AndTheOthersGrey) {
    ViewFixture f;
    f.PaintAll();
    // Vertical boundaries between the horizontal lines (rows 1..5).
    for (int y = 1; y <= 5; ++y) {
        EXPECT_EQ(f.Rgb(24, y), kBlackRgb) << "boundary 0, y " << y;
        EXPECT_EQ(f.Pixel(30, y), DesignPixel(219)) << "boundary 1";
        EXPECT_EQ(f.Rgb(30, y), kGrey);
        EXPECT_EQ(f.Pixel(84, y), kPixelBlack) << "boundary 10";
        EXPECT_EQ(f.Pixel(90, y), DesignPixel(219)) << "boundary 11";
        // 150 * 6 + 24 = 924: the last column has a closing line, so there is one boundary more
        // than there are columns.
        EXPECT_EQ(f.Pixel(924, y), kPixelBlack) << "boundary 150, the right edge";
        EXPECT_EQ(f.Pixel(25, y), DesignPixel(0)) << "an empty cell shows the fabric";
    }
    // Horizontal boundaries, also across the left strip.
    for (int x : {0, 10, 23, 25, 29, 500, 923}) {
        EXPECT_EQ(f.Pixel(x, 0), kPixelBlack) << x;
        EXPECT_EQ(f.Pixel(x, 6), DesignPixel(219)) << x;
        EXPECT_EQ(f.Pixel(x, 60), kPixelBlack) << x;
        EXPECT_EQ(f.Pixel(x, 600), kPixelBlack) << "row boundary 100, the bottom edge " << x;
    }
    // Nothing beyond the design.
    EXPECT_EQ(f.Pixel(925, 3), DesignPixel(0));
    EXPECT_EQ(f.Pixel(1000, 6), DesignPixel(0));
    EXPECT_EQ(f.Pixel(30, 601), DesignPixel(0));
    EXPECT_EQ(f.Pixel(30, 700), DesignPixel(0));
}

TEST(GridLines, FollowEntry219LiveAndVanishWhenHidden) {
    ViewFixture f;
    f.PaintAll();
    // Only the colour table changes here, with no paint after it. The pixel holds index 219 and
    // not a fixed grey, so the new colour shows at once.
    f.colours.SetDesignEntry(219, {0, 0, 200});
    EXPECT_EQ(f.Rgb(30, 3), (TDeviceRgb{0, 0, 200}));
    f.view.GridVisible = false;
    f.PaintAll();
    EXPECT_EQ(f.Pixel(30, 3), DesignPixel(0));
    EXPECT_EQ(f.Pixel(24, 3), DesignPixel(0));
    EXPECT_EQ(f.Pixel(100, 0), DesignPixel(0));
}

// Bold goes by the boundary's number in the design, not by its place in the window: with XPos 7
// the first bold column line on screen is number 10, and the line at x 0 is number 3, a thin one.
TEST(GridLines, ScrollingMovesThemAndKeepsTheBoldEveryTenth) {
    ViewFixture f;
    f.view.XPos = 7;
    f.view.YPos = 3;
    f.PaintAll();
    // Column boundary 10 is at (10 - 7) * 6 + 24 = 42; row boundary 10 at 42.
    EXPECT_EQ(f.Pixel(42, 20), kPixelBlack);
    EXPECT_EQ(f.Pixel(48, 20), DesignPixel(219));
    EXPECT_EQ(f.Pixel(100, 42), kPixelBlack);
    EXPECT_EQ(f.Pixel(100, 48), DesignPixel(219));
    // The strip left of column 7 shows columns 3..6; boundary 3 at x 0.
    EXPECT_EQ(f.Pixel(0, 20), DesignPixel(219));
}

// Reference drawing of the grid lines through the device's own LineTo.
void ReferenceGrid(TDeviceContext& dc, const TViewState& v, const TCellRange& r) {
    // Runs to LastColumn + 1 because n columns have n + 1 boundaries. The loop over rows below
    // does the same.
    for (int32_t i = r.FirstColumn; i <= r.LastColumn + 1; ++i) {
        dc.SetPen(TPen::Solid(i % 10 == 0 ? RgbColour(0, 0, 0) : PaletteIndex(219)));
        const int32_t x = v.WindowX(i);
        dc.Line(x, -v.ScrollPixelsY(), x, v.WindowY(r.LastRow + 1));
    }
    // Rows are drawn after columns, so a crossing takes the row line's pen. Swapping the two loops
    // would change the pixels where a bold and a thin line meet.
    for (int32_t j = r.FirstRow; j <= r.LastRow + 1; ++j) {
        dc.SetPen(TPen::Solid(j % 10 == 0 ? RgbColour(0, 0, 0) : PaletteIndex(219)));
        const int32_t y = v.WindowY(j);
        dc.Line(-v.ScrollPixelsX(), y, v.WindowX(r.LastColumn + 1), y);
    }
}

// Calls DrawGridLines directly, so the range is independent of the clip and of the scroll
// position. With XPos up to 19 and a first column from 0, many lines start left of or above the
// window, where clipping mistakes would show.
TEST(GridLines, MatchTheDevicesLineRulesForAnyRangeScrollAndClip) {
    std::mt19937 rng(7);
    for (int round = 0; round < 60; ++round) {
        ViewFixture f(300, 200);
        ViewFixture g(300, 200);
        const int level = int(rng() % 6);
        const int ax = 1 + int(rng() % 3), ay = 1 + int(rng() % 3);
        for (ViewFixture* h : {&f, &g}) {
            h->view.SetAspect(ax, ay);
            h->view.SetZoom(level);
            h->view.XPos = int32_t(rng() % 20);
            h->view.YPos = int32_t(rng() % 20);
            // The loop draws fresh scroll values for g as well, and these two lines replace them
            // with f's. Both views must be equal here or the screens could not match.
            g.view.XPos = f.view.XPos;
            g.view.YPos = f.view.YPos;
        }
        TCellRange range{int32_t(rng() % 30), int32_t(rng() % 30), 0, 0};
        range.LastColumn = range.FirstColumn + int32_t(rng() % 40);
        range.LastRow = range.FirstRow + int32_t(rng() % 40);
        // Left is at most 149 and top at most 99, while right is at least 150 and bottom at least
        // 100, so the clip is never empty.
        TRect clip{int32_t(rng() % 150), int32_t(rng() % 100), int32_t(150 + rng() % 150),
                   int32_t(100 + rng() % 100)};
        f.dc.SetClipRect(clip);
        g.dc.SetClipRect(clip);
        f.painter.DrawGridLines(f.dc, range);
        ReferenceGrid(g.dc, g.view, range);
        ASSERT_EQ(f.screen, g.screen) << "round " << round;
    }
}

// The right and bottom edges of the rectangle count as touched: for x 30..36, (30 - 24) / 6 = 1
// and (36 - 24) / 6 = 2, giving columns 1..2. The grid range is one cell wider on every side,
// 0..3.
TEST(CellRange, CoversThePaintRectangleAndStaysInTheDesign) {
    ViewFixture f;
    const TCellRange all = f.painter.CellRangeFor({0, 0, 1024, 768});
    EXPECT_EQ(all, (TCellRange{0, 0, 149, 99}));
    EXPECT_EQ(f.painter.CellRangeFor({30, 6, 36, 12}), (TCellRange{1, 1, 2, 2}));
    EXPECT_EQ(f.painter.GridRangeFor({30, 6, 36, 12}), (TCellRange{0, 0, 3, 3}));
    // Scrolled by 10 columns, a rectangle starting inside the left strip
    // includes the column whose face it cuts (window x 0..5 is column 6).
    f.view.XPos = 10;
    // The division has to round down, not towards zero: (3 - 24) / 6 = -3.5 becomes -4, and -4 +
    // 10 = 6. Cutting off the fraction would give column 7 and leave the cut face unpainted.
    EXPECT_EQ(f.painter.CellRangeFor({3, 0, 20, 5}).FirstColumn, 6);
}

TEST(Cells, AFullCrossInBlocksModeIsASolidSquareOnePixelInsideTheGrid) {
    ViewFixture f;
    f.view.CrossesMode = false;
    // No Zoom follows the change of mode here, so the cached faces are rebuilt by hand. Without
    // this the paint could still use faces made for crosses.
    f.cells.RebuildCellCache(&f.design);
    f.Stitch(0, 0, 5, 5);
    f.PaintAll();
    EXPECT_EQ(f.Picture(24, 0, 7, 7), (std::vector<std::string>{
                                          "#######",
                                          "#55555|",
                                          "#55555|",
                                          "#55555|",
                                          "#55555|",
                                          "#55555|",
                                          "|||||||",
                                      }));
}

TEST(Cells, AFullCrossInCrossesModeIsAnXOnTheFabric) {
    ViewFixture f;
    f.Stitch(1, 1, 5, 5);
    f.PaintAll();
    // The falling stroke is where x = y on the 5 x 5 face, and the rising one where x + y = 5. The
    // rising one therefore misses the top right corner, which stays fabric.
    EXPECT_EQ(f.Picture(30, 6, 7, 7), (std::vector<std::string>{
                                          "|||||||",
                                          "|5....|",
                                          "|.5..5|",
                                          "|..55.|",
                                          "|..55.|",
                                          "|.5..5|",
                                          "|||||||",
                                      }));
}

TEST(Cells, TheTextureFabricFollowsEntryZeroLiveAndAfterARebuild) {
    ViewFixture f;
    f.Zoom(5);
    f.Stitch(0, 0, 5, 5);
    f.PaintAll();
    // Cell (0, 0) at 1200%: face from (25, 1), 23 x 23. Its centre is on the
    // cross, its top middle between the strokes.
    const TDeviceRgb five = f.colours.DesignEntry(5);
    EXPECT_EQ(f.Rgb(25 + 11, 1 + 11), five);
    EXPECT_EQ(f.Pixel(25 + 11, 1), DesignPixel(0));
    const TDeviceRgb blue{0, 0, 255};
    f.SetEntry(0, blue);
    EXPECT_EQ(f.Rgb(25 + 11, 1), blue) << "the fabric of crosses follows entry 0 without a repaint";
    // Until now the face was one made before entry 0 turned blue. Rebuilding with blue in place
    // must give the same look: blue between the strokes, entry 5 on them.
    f.cells.RebuildCellCache(&f.design);
    f.PaintAll();
    EXPECT_EQ(f.Rgb(25 + 11, 1), blue);
    EXPECT_EQ(f.Rgb(25 + 11, 1 + 11), five);
    EXPECT_EQ(f.Rgb(60, 30), blue) << "and the background too";
}

TEST(Cells, ACrossOfAPureWhiteEntryKeepsItsWhiteWhereTheFabricIsBlue) {
    // The fabric rule replaces what shows neither stitch colour; the texture's
    // white equals a pure white stitch colour and so stays as that entry.
    ViewFixture f;
    f.Zoom(5);
    f.SetEntry(0, {0, 0, 255});
    f.SetEntry(7, kWhite);
    // Both entries are changed before this, so the faces are built with a blue fabric and a white
    // stitch colour. The whole 23 x 23 face is then expected as entry 7, not just the strokes.
    f.cells.RebuildCellCache(&f.design);
    f.Stitch(0, 0, 7, 7);
    f.PaintAll();
    for (int y = 1; y < 24; ++y)
        for (int x = 25; x < 48; ++x)
            ASSERT_EQ(f.Pixel(x, y), DesignPixel(7)) << x << "," << y;
}

// One probe pixel on a cell whose upper entry is 3 and lower entry is 0. As entry 0 is the fabric,
// Upper = false covers both the lower triangle and, in crosses mode, a place off the strokes such
// as (11, 1).
struct TriangleCase {
    bool Crosses;
    uint8_t Diagonal;
    int FaceX, FaceY; // inside the 23 x 23 face at 1200%
    bool Upper;       // shows colour 3
};

class Triangles : public ::testing::TestWithParam<TriangleCase> {};

TEST_P(Triangles, UpperColourFillsItsTriangleOfTheDiagonal) {
    const TriangleCase c = GetParam();
    ViewFixture f;
    f.view.CrossesMode = c.Crosses;
    // Comes after CrossesMode is set, since the test has no rebuild of its own and relies on Zoom
    // to bring the faces in line with the mode.
    f.Zoom(5);
    f.Stitch(0, 0, 3, 0, c.Diagonal);
    f.PaintAll();
    const uint8_t p = f.Pixel(25 + c.FaceX, 1 + c.FaceY);
    EXPECT_EQ(p, c.Upper ? DesignPixel(3) : DesignPixel(0));
}

INSTANTIATE_TEST_SUITE_P(
    Table, Triangles,
    ::testing::Values(
        // Blocks, diagonal 0 (falling): upper-right above it, the diagonal and
        // below are the lower colour.
        TriangleCase{false, 0, 20, 2, true}, TriangleCase{false, 0, 12, 5, true},
        TriangleCase{false, 0, 2, 20, false}, TriangleCase{false, 0, 5, 5, false},
        TriangleCase{false, 0, 6, 5, true},
        // Blocks, diagonal 1 (rising): upper-left, up to x + y = 22.
        TriangleCase{false, 1, 2, 2, true}, TriangleCase{false, 1, 20, 2, true},
        TriangleCase{false, 1, 21, 2, false}, TriangleCase{false, 1, 20, 20, false},
        TriangleCase{false, 1, 2, 19, true},
        // Crosses: on the strokes inside the upper triangle only.
        TriangleCase{true, 0, 11, 11, false}, TriangleCase{true, 0, 18, 4, true},
        TriangleCase{true, 0, 4, 18, false}, TriangleCase{true, 0, 4, 4, false},
        TriangleCase{true, 1, 4, 4, true}, TriangleCase{true, 1, 18, 18, false},
        TriangleCase{true, 1, 19, 4, false}, TriangleCase{true, 1, 18, 4, true},
        TriangleCase{true, 1, 11, 1, false}),
    [](const ::testing::TestParamInfo<TriangleCase>& info) {
        // Test names may hold only letters, digits and underscores and must be unique. Upper is
        // not part of the name, so two rows that differ in it alone would clash.
        const TriangleCase& c = info.param;
        return std::string(c.Crosses ? "Crosses" : "Blocks") +
               (c.Diagonal == 0 ? "Falling" : "Rising") + "At" + std::to_string(c.FaceX) + "_" +
               std::to_string(c.FaceY);
    });

TEST(Cells, AHalfStitchInCrossesModeShowsOnlyUpperColourAndFabric) {
    for (uint8_t diagonal : {0, 1}) {
        ViewFixture f;
        f.Zoom(5);
        f.Stitch(0, 0, 3, 0, diagonal);
        f.PaintAll();
        int coloured = 0;
        for (int y = 0; y < 23; ++y)
            for (int x = 0; x < 23; ++x) {
                const uint8_t p = f.Pixel(25 + x, 1 + y);
                ASSERT_TRUE(p == DesignPixel(3) || p == DesignPixel(0)) << x << "," << y;
                if (p != DesignPixel(3)) continue;
                ++coloured;
                // The pixels with x = y belong to the lower colour, but those with x + y = 22
                // belong to the upper one, hence > for the falling diagonal and <= for the rising
                // one.
                if (diagonal == 0)
                    EXPECT_GT(x, y) << "upper-right only";
                else
                    EXPECT_LE(x + y, 22) << "upper-left only";
            }
        // Keeps the test from passing on a face where nothing was drawn, as an all-fabric face
        // meets the checks in the loop.
        EXPECT_GT(coloured, 40);
    }
}

TEST(Cells, EmptyCellsAndEntryZeroDrawNothingButTheFabric) {
    ViewFixture f;
    f.Stitch(0, 0, 0, 0, 1); // a diagonal alone
    f.PaintAll();
    for (int y = 1; y <= 5; ++y)
        for (int x = 25; x <= 29; ++x)
            EXPECT_EQ(f.Pixel(x, y), DesignPixel(0));
}

TEST(SymbolView, DrawsTheSymbolOfTheUpperEntryStretchedOntoTheFace) {
    ViewFixture f;
    f.Zoom(5);
    f.view.SymbolView = true;
    f.palette.Symbols[4] = 20; // the test symbol 20: left half black
    f.Stitch(0, 0, 4, 9);
    f.Stitch(1, 0, 0, 6); // only the lower colour: nothing
    f.PaintAll();
    // 23 pixels from 40: columns 0..10 take source columns below 20.
    for (int x = 0; x < 23; ++x)
        EXPECT_EQ(f.Pixel(25 + x, 12), x <= 10 ? kPixelBlack : kPixelWhite) << x;
    for (int y = 1; y < 24; ++y)
        for (int x = 49; x < 72; ++x)
            ASSERT_EQ(f.Pixel(x, y), DesignPixel(0)) << x << "," << y;
}

TEST(SymbolView, UsesTheLowByteOfTheSymbolNumberAndSkipsUnknownSymbols) {
    ViewFixture f;
    f.Zoom(5);
    f.view.SymbolView = true;
    // 296 does not fit in a byte; 296 - 256 = 40 is the symbol expected. The probe below is the
    // last pixel of the face, (47, 23), so the symbol has to reach the far corner.
    f.palette.Symbols[4] = 256 + 40; // low byte 40: all black
    f.palette.Symbols[5] = 99;       // no such test symbol
    f.Stitch(0, 0, 4, 4);
    f.Stitch(1, 0, 5, 5);
    f.PaintAll();
    EXPECT_EQ(f.Pixel(25 + 22, 23), kPixelBlack);
    // The middle of cell (1, 0). An entry whose symbol does not exist leaves the fabric and does
    // not stop the paint.
    EXPECT_EQ(f.Pixel(49 + 11, 12), DesignPixel(0));
}

TEST(SymbolView, KeepsTheSymbolSquareInsideFlatCells) {
    ViewFixture f;
    f.view.SetAspect(3, 1);
    // Three to one at 8 pixels makes the face 23 x 7. The symbol takes the smaller side, 7, and
    // sits at the left: x 25..31 and y 1..7, so x 32 is fabric again.
    f.Zoom(3); // 24 x 8
    f.view.SymbolView = true;
    f.palette.Symbols[4] = 40;
    f.Stitch(0, 0, 4, 4);
    f.PaintAll();
    // A 7 x 7 square from (25, 1); the row boundary below (y = 8) stays.
    EXPECT_EQ(f.Pixel(25, 7), kPixelBlack);
    EXPECT_EQ(f.Pixel(31, 7), kPixelBlack);
    EXPECT_EQ(f.Pixel(32, 4), DesignPixel(0));
    EXPECT_EQ(f.Pixel(26, 8), DesignPixel(219));
}

TEST(BackStitches, MaskFifteenAtFourHundredPercentDrawsFourOnePixelStrokes) {
    ViewFixture f;
    f.Zoom(3); // 8 x 8 cells
    // All four strokes at once: bsTop, bsLeft, bsFall and bsRise. The pen is 8 / 6 = 1 pixel wide.
    // In window pixels the top stroke is row 1, the left one column 25, the falling one starts at
    // (25, 1) and the rising one at (32, 1).
    f.design.Back(0, 0) = 15;
    f.PaintAll();
    // x 24..32, y 0..8 (the cell's grid lines around it).
    EXPECT_EQ(f.Picture(24, 0, 9, 9), (std::vector<std::string>{
                                          "#########",
                                          "#########",
                                          "###....#|",
                                          "##.#..#.|",
                                          "##..##..|",
                                          "##..##..|",
                                          "##.#..#.|",
                                          "###....#|",
                                          "|||||||||",
                                      }))
        << "top, left, falling and rising strokes; the rising one starts on the right grid line";
}

// The loops start at x 25 and y 1 because boundary 0 is black in both directions and would count
// as a stroke. The boundaries at x 48 and 72 are thin, so they cannot be mistaken for one.
TEST(BackStitches, StrokesAreASixthOfTheCellWide) {
    ViewFixture f;
    f.Zoom(5); // 24 x 24: pen 4, offset 2
    f.design.Back(0, 0) = bsTop;
    f.design.Back(2, 0) = bsLeft;
    f.PaintAll();
    // bsTop: rows 2..5 (1 + 2 -> y - 1 .. y + 2) from x 26 to 47.
    for (int y = 1; y <= 7; ++y)
        for (int x = 25; x <= 48; ++x) {
            const bool stroke = y >= 2 && y <= 5 && x >= 26 && x <= 47;
            ASSERT_EQ(f.Pixel(x, y) == kPixelBlack, stroke) << x << "," << y;
        }
    // bsLeft of cell (2, 0), left at 72: columns 74..77 from y 2 to 23.
    for (int x = 73; x <= 78; ++x)
        EXPECT_EQ(f.Pixel(x, 12) == kPixelBlack, x >= 74 && x <= 77) << x;
    EXPECT_EQ(f.Pixel(75, 23), kPixelBlack);
    EXPECT_EQ(f.Pixel(75, 1), DesignPixel(0));
}

// Width is the expected pen in pixels. The aspect multiplies the cell size and is not reduced
// first: 18 to 3 at level 5 gives 432 x 72, not 144 x 24.
struct TPenCase {
    int Level, AspectX, AspectY;
    int32_t Width;
};

std::string PenCaseName(const testing::TestParamInfo<TPenCase>& info) {
    const TPenCase& c = info.param;
    return "Zoom" + std::to_string(c.Level) + "Aspect" + std::to_string(c.AspectX) + "To" +
           std::to_string(c.AspectY);
}

class PenWidth : public testing::TestWithParam<TPenCase> {};

// CellWidth div 6 unless its strokes would leave the cell: only then the
// sixth of the smaller side.
TEST_P(PenWidth, IsASixthOfTheCellWidthUnlessThatSpillsOutOfTheCell) {
    const TPenCase& c = GetParam();
    TViewState view;
    ASSERT_TRUE(view.SetAspect(c.AspectX, c.AspectY));
    ASSERT_TRUE(view.SetZoom(c.Level));
    // A pen as wide as the cell is high already spills: 72 / 6 = 12 in a height of 12 falls back
    // to 12 / 6 = 2, while 60 / 6 = 10 is kept. For 14 x 2 the pen of 2 spills and 2 / 6 is 0, so
    // the result is raised to 1, the smallest pen.
    EXPECT_EQ(BackStitchPenWidth(view), c.Width);
}

INSTANTIATE_TEST_SUITE_P(BackStitches, PenWidth,
                         testing::Values(TPenCase{5, 1, 1, 4},   // 24 x 24
                                         TPenCase{5, 2, 1, 8},   // 48 x 24
                                         TPenCase{3, 2, 1, 2},   // 16 x 8
                                         TPenCase{4, 5, 1, 10},  // 60 x 12
                                         TPenCase{4, 6, 1, 2},   // 72 x 12: 12 would spill
                                         TPenCase{5, 20, 3, 12}, // 480 x 72
                                         TPenCase{5, 18, 3, 12}, // 432 x 72: 72 would spill
                                         TPenCase{5, 17, 3, 68}, // 408 x 72
                                         TPenCase{0, 7, 1, 1}),  // 14 x 2
                         PenCaseName);

// Every zoom and aspect 1..20 by 1..3: the strokes of mask 15 stay on the
// cell's face and the grid lines right of and below it.
TEST(BackStitches, StayInsideTheirCellAtEveryZoomAndAspect) {
    for (int level = 0; level < kZoomLevels; ++level)
        for (int ax = 1; ax <= 20; ++ax)
            for (int ay = 1; ay <= 3; ++ay) {
                // The largest cell is 480 x 72, so cell (0, 1) ends at x 504 and y 144, inside the
                // window. Row 1 and the strip on the left leave room to see a stroke that spills
                // upwards or to the left.
                ViewFixture f(1000, 160); // cell (0, 1) whole at every size
                f.view.SetAspect(ax, ay);
                f.Zoom(level);
                // With the grid hidden and no stitches in the design, black can come from the back
                // stitches alone.
                f.view.GridVisible = false;
                f.design.Back(0, 1) = 15;
                f.PaintAll();
                // Right and bottom are exclusive, so adding 1 lets in the grid lines at WindowX(1)
                // and WindowY(2). The cell's own left and top lines stay outside.
                const TRect cell{f.view.WindowX(0) + 1, f.view.WindowY(1) + 1,
                                 f.view.WindowX(1) + 1, f.view.WindowY(2) + 1};
                int black = 0;
                for (int32_t y = 0; y < f.screen.Height(); ++y)
                    for (int32_t x = 0; x < f.screen.Width(); ++x)
                        if (f.Pixel(x, y) == kPixelBlack) {
                            ++black;
                            ASSERT_TRUE(cell.Contains(x, y))
                                << "zoom " << level << " aspect " << ax << ":" << ay << " at " << x
                                << "," << y;
                        }
                EXPECT_GT(black, 0);
            }
}

TEST(BackStitches, DrawnWithoutAnyStitchAndOverCellFaces) {
    ViewFixture f;
    f.view.CrossesMode = false;
    f.cells.RebuildCellCache(&f.design);
    f.Stitch(0, 0, 5, 5);
    f.design.Back(0, 0) = bsFall;
    f.PaintAll();
    EXPECT_EQ(f.Pixel(25, 1), kPixelBlack);
    EXPECT_EQ(f.Pixel(29, 5), kPixelBlack);
    // The pixel beside the stroke still shows the stitch, so the back stitch is drawn over the
    // face and does not replace it.
    EXPECT_EQ(f.Pixel(26, 1), DesignPixel(5));
}

// A random design for comparing paints.
void Scatter(ViewFixture& f, unsigned seed) {
    // The same seed gives two fixtures the same design, which the comparisons depend on.
    std::mt19937 rng(seed);
    for (int32_t y = 0; y < f.design.DesignHeight; ++y)
        for (int32_t x = 0; x < f.design.DesignWidth; ++x) {
            // Of ten cells about five get a full cross, two an upper half, one a lower half, one
            // two separately drawn colours, and one stays empty. Colours run from 1 to 60, as
            // entry 0 would count as no stitch.
            const unsigned r = rng() % 10;
            const uint8_t c = uint8_t(1 + rng() % 60);
            if (r < 5)
                f.Stitch(x, y, c, c, uint8_t(rng() % 2));
            else if (r < 7)
                f.Stitch(x, y, c, 0, uint8_t(rng() % 2));
            else if (r < 8)
                f.Stitch(x, y, 0, c, uint8_t(rng() % 2));
            else if (r < 9)
                f.Stitch(x, y, c, uint8_t(1 + rng() % 60), uint8_t(rng() % 2));
            // Drawn apart from the stitch, so back stitches also land on empty cells. The mask is
            // 1..15, never 0.
            if (rng() % 4 == 0) f.design.Back(x, y) = uint8_t(1 + rng() % 15);
        }
}

TEST(Paint, APartialPaintDrawsExactlyWhatTheFullPaintDrawsThere) {
    struct Case {
        int Level, AspectX, AspectY;
        bool Crosses, Symbols;
        int32_t XPos, YPos;
    };
    const Case cases[] = {
        {0, 1, 1, true, false, 0, 0},  {1, 1, 1, true, false, 3, 2},  {2, 1, 1, false, false, 0, 0},
        {3, 1, 1, true, false, 11, 4}, {4, 1, 1, true, true, 2, 1},   {5, 1, 1, true, false, 1, 1},
        {3, 3, 1, true, false, 0, 0},  {2, 1, 2, false, false, 5, 0}, {5, 2, 3, true, false, 0, 3}};
    std::mt19937 rng(3);
    for (const Case& c : cases) {
        ViewFixture full(400, 300), part(400, 300);
        for (ViewFixture* f : {&full, &part}) {
            Scatter(*f, 11);
            for (int e = 1; e <= 40; ++e)
                f->palette.Symbols[e] = int16_t(e);
            f->view.SetAspect(c.AspectX, c.AspectY);
            f->view.CrossesMode = c.Crosses;
            f->view.SymbolView = c.Symbols;
            f->view.XPos = c.XPos;
            f->view.YPos = c.YPos;
            // Last, after aspect and modes, so that the faces are made for the settings of this
            // case.
            f->Zoom(c.Level);
        }
        full.PaintAll();
        for (int round = 0; round < 8; ++round) {
            const int32_t l = int32_t(rng() % 380), t = int32_t(rng() % 280);
            const TRect r{l, t, l + 1 + int32_t(rng() % 120), t + 1 + int32_t(rng() % 90)};
            // Wipes the previous round, so pixels left by an earlier paint cannot stand in for
            // something this one fails to draw.
            part.screen.Fill(123);
            part.dc.FillRect(r, PaletteIndex(0)); // the window erases what it repaints
            part.painter.Paint(part.dc, r);
            // The rectangle may reach past the 400 x 300 screen, up to x 499 and y 369, so the
            // comparison stops at the screen's edge.
            for (int32_t y = r.Top; y < std::min(r.Bottom, 300); ++y)
                for (int32_t x = r.Left; x < std::min(r.Right, 400); ++x)
                    ASSERT_EQ(part.Pixel(x, y), full.Pixel(x, y))
                        << "level " << c.Level << " aspect " << c.AspectX << ":" << c.AspectY
                        << " at " << x << "," << y;
        }
    }
}

TEST(Paint, DrawsOnlyInsideThePaintRectangle) {
    ViewFixture f(400, 300);
    Scatter(f, 5);
    f.view.CentreMarksVisible = true;
    f.view.CentreX = 30; // x = 204
    f.view.CentreY = 10; // y = 60, through the rectangle
    // A value the test does not expect from the paint: a pixel outside the rectangle that is no
    // longer 200 has been drawn on. Paint is called directly because PaintAll would cover the
    // whole window.
    f.screen.Fill(200);
    const TRect r{50, 40, 130, 95};
    f.painter.Paint(f.dc, r);
    // The marks too are drawn only inside it.
    EXPECT_EQ(f.Pixel(50, 60), kPixelBlack);
    for (int32_t y = 0; y < 300; ++y)
        for (int32_t x = 0; x < 400; ++x) {
            if (r.Contains(x, y)) continue;
            ASSERT_EQ(f.Pixel(x, y), 200) << x << "," << y;
        }
}

TEST(Paint, CallsTheHooksAfterTheCellsAndDrawsTheSelectedObjectsFrame) {
    ViewFixture f;
    f.Stitch(3, 3, 5, 5);
    std::vector<std::string> calls;
    TCellRange seen;
    f.painter.Hooks.DrawObjects = [&](TDeviceContext& dc, const TCellRange& range) {
        calls.push_back("objects");
        // Kept for the check after the paint. The hook gets the range of cells and not the wider
        // grid range: (200 - 24) / 6 = 29 and 100 / 6 = 16 are its last column and row.
        seen = range;
        // Cells are already there.
        EXPECT_EQ(dc.GetPixel(6 * 3 + 24 + 1, 3 * 6 + 1), int(DesignPixel(5)));
        // Leaves a clip of one pixel behind on purpose. The frame checked at the end lies outside
        // it, so it appears only if the painter sets its clip again after the hook.
        dc.SetClipRect({0, 0, 1, 1}); // the painter restores its own state
    };
    f.painter.Hooks.DrawBackLines = [&](TDeviceContext&) { calls.push_back("back lines"); };
    auto* object = new TDesignObject;
    object->X = 2, object->Y = 3, object->W = 4, object->H = 2;
    f.design.DesignObjects->Insert(object);
    f.view.SelectedObject = 0;
    f.painter.Paint(f.dc, {30, 6, 200, 100});
    EXPECT_EQ(calls, (std::vector<std::string>{"objects", "back lines"}));
    EXPECT_EQ(seen, (TCellRange{1, 1, 29, 16}));
    // The object covers columns 2..5 and rows 3..4, so its frame runs from (2 * 6 + 24, 3 * 6) =
    // (36, 18) to (59, 29), one pixel short of the boundaries at 60 and 30. Both crossings near
    // the first corner are thin lines, so black there is the frame.
    EXPECT_EQ(f.Pixel(36, 18), kPixelBlack) << "frame drawn after the hooks";
    EXPECT_EQ(f.Pixel(59, 29), kPixelBlack);
}

TEST(Paint, AnOutOfRangeSelectionDrawsNoFrame) {
    ViewFixture f;
    // SelectedObject is an index into the design's objects, and this list is empty, so the painter
    // has to check the range before it looks one up.
    f.view.SelectedObject = 3;
    f.PaintAll(); // no objects: must not touch any
    EXPECT_EQ(f.Pixel(25, 1), DesignPixel(0));
}

} // namespace
} // namespace lw

namespace lw {
namespace {

// Kernel is the text LastKernel returns after a paint. In the table, cells 4, 6 and 8 pixels wide
// and the 2 x 4 ones get a units kernel, and 2 x 2 cells get pairs. Cells 12 wide, a hidden grid
// or the symbol view lead to faces.
struct TKernelCase {
    const char* Name;
    int Level, AspectX, AspectY;
    bool Grid, Symbols;
    const char* Kernel;
};

class Kernels : public testing::TestWithParam<TKernelCase> {};

// Each kernel is chosen where it is meant to run, so that the differential
// test's random views reach every one of them.
TEST_P(Kernels, TheTableChoosesTheKernelForTheView) {
    const TKernelCase& c = GetParam();
    ViewFixture f(300, 200);
    f.view.SetAspect(c.AspectX, c.AspectY);
    f.view.GridVisible = c.Grid;
    f.view.SymbolView = c.Symbols;
    f.Zoom(c.Level);
    Scatter(f, 3);
    f.PaintAll();
    // LastKernel tells about the latest paint, so PaintAll has to run first. STREQ compares the
    // text; EQ would compare the two pointers.
    EXPECT_STREQ(f.painter.LastKernel(), c.Kernel);
}

// Where the face pixel of a 2 x 2 cell can show the fabric (a texture white
// at its corner), the pairs are looked up by value.
TEST(Paint, PairsOfCellsThatShowTheFabricAreLookedUp) {
    // Declared before the fixture, which gets its address, so it is destroyed after it. A 2 x 2
    // cell has a single face pixel, the rest being grid line, so what the texture has at its
    // corner decides whether that pixel can be fabric.
    const TBitmap white(23, 23, 1);
    ViewFixture f(300, 200, &white);
    f.Zoom(0);
    Scatter(f, 3);
    f.PaintAll();
    EXPECT_STREQ(f.painter.LastKernel(), "pairs");
}

INSTANTIATE_TEST_SUITE_P(
    Paint, Kernels,
    testing::Values(TKernelCase{"PairsAt100", 0, 1, 1, true, false, "pairs by rule"},
                    TKernelCase{"Units2Tall", 0, 1, 2, true, false, "units 2"},
                    TKernelCase{"Units4", 1, 1, 1, true, false, "units 4"},
                    TKernelCase{"Units6", 2, 1, 1, true, false, "units 6"},
                    TKernelCase{"Units8", 3, 1, 1, true, false, "units 8"},
                    TKernelCase{"FacesWithoutGrid", 2, 1, 1, false, false, "faces"},
                    TKernelCase{"FacesWide", 4, 1, 1, true, false, "faces"},
                    TKernelCase{"FacesSymbols", 2, 1, 1, true, true, "faces"}),
    [](const testing::TestParamInfo<TKernelCase>& info) { return std::string(info.param.Name); });

} // namespace
} // namespace lw
