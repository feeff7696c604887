// Quarter, petite and tent stitches, French knots and beads on the screen:
// their shapes at two zooms and in each display mode, where knots and beads
// sit, bead sizes, the order over the other stitches, partial repaints, and
// the fast paint against the plainly written one.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "render/reference_painter.h"
#include "render/view_fixture.h"
#include "render/view_render.h"

namespace lw {
namespace {

using test::ViewFixture;

TPartCell& PartOf(ViewFixture& f, int32_t x, int32_t y) {
    EXPECT_TRUE(f.design.EnsurePartGrid());
    return f.design.PartColumn(x)[y];
}

// ---- part stitches, one to a cell, at 200% and 400% ------------------------

struct TPartCase {
    const char* Name;
    int Zoom;
    bool Crosses;
    int Slot;
    bool Petite;
    std::vector<std::string> Picture; // cell (1, 1) with its grid lines
};

class PartStitchShape : public ::testing::TestWithParam<TPartCase> {};

TEST_P(PartStitchShape, IsDrawnOnItsCellFace) {
    const TPartCase& c = GetParam();
    ViewFixture f(200, 100);
    f.view.CrossesMode = c.Crosses;
    f.Zoom(c.Zoom);
    PartOf(f, 1, 1).SetSlot(c.Slot, 3, c.Petite);
    f.PaintAll();
    const int32_t side = f.view.CellWidth + 1;
    EXPECT_EQ(f.Picture(f.view.WindowX(1), f.view.WindowY(1), side, side), c.Picture);
    // Nothing outside the face: neither the grid lines nor the neighbours.
    const int32_t cw = f.view.CellWidth, ch = f.view.CellHeight;
    const std::vector<std::string> around =
        f.Picture(f.view.WindowX(0), f.view.WindowY(0), 3 * cw + 1, 3 * ch + 1);
    for (int32_t y = 0; y < int32_t(around.size()); ++y)
        for (int32_t x = 0; x < int32_t(around[size_t(y)].size()); ++x)
            if (around[size_t(y)][size_t(x)] == '3') {
                EXPECT_TRUE(x > cw && x < 2 * cw && y > ch && y < 2 * ch) << x << "," << y;
            }
}

const TPartCase kPartCases[] = {
    {"Quarter400TopLeft",
     3,
     true,
     qTopLeft,
     false,
     {"|||||||||", "|33.....|", "|333....|", "|.333...|", "|..33...|", "|.......|", "|.......|",
      "|.......|", "|||||||||"}},
    {"Quarter400BottomRight",
     3,
     true,
     qBottomRight,
     false,
     {"|||||||||", "|.......|", "|.......|", "|.......|", "|...33..|", "|...333.|", "|....333|",
      "|.....33|", "|||||||||"}},
    {"Petite400TopRight",
     3,
     true,
     qTopRight,
     true,
     {"|||||||||", "|....3.3|", "|.....3.|", "|....3.3|", "|.......|", "|.......|", "|.......|",
      "|.......|", "|||||||||"}},
    {"Petite400BottomLeft",
     3,
     true,
     qBottomLeft,
     true,
     {"|||||||||", "|.......|", "|.......|", "|.......|", "|.......|", "|3.3....|", "|.3.....|",
      "|3.3....|", "|||||||||"}},
    {"TentFall400",
     3,
     true,
     psTentFall,
     false,
     {"|||||||||", "|33.....|", "|333....|", "|.333...|", "|..333..|", "|...333.|", "|....333|",
      "|.....33|", "|||||||||"}},
    {"TentRise400",
     3,
     true,
     psTentRise,
     false,
     {"|||||||||", "|.....33|", "|....333|", "|...333.|", "|..333..|", "|.333...|", "|333....|",
      "|33.....|", "|||||||||"}},
    {"Quarter200TopLeft", 1, true, qTopLeft, false, {"|||||", "|3..|", "|.3.|", "|...|", "|||||"}},
    {"Petite200TopLeft", 1, true, qTopLeft, true, {"|||||", "|3..|", "|...|", "|...|", "|||||"}},
    {"TentRise200", 1, true, psTentRise, false, {"|||||", "|..3|", "|.3.|", "|3..|", "|||||"}},
    {"BlocksPetite400TopLeft",
     3,
     false,
     qTopLeft,
     true,
     {"|||||||||", "|333....|", "|333....|", "|333....|", "|.......|", "|.......|", "|.......|",
      "|.......|", "|||||||||"}},
    {"BlocksQuarter400BottomLeft",
     3,
     false,
     qBottomLeft,
     false,
     {"|||||||||", "|.......|", "|.......|", "|..333..|", "|.3333..|", "|33333..|", "|3333...|",
      "|333....|", "|||||||||"}},
};

INSTANTIATE_TEST_SUITE_P(Cells, PartStitchShape, ::testing::ValuesIn(kPartCases),
                         [](const auto& info) { return std::string(info.param.Name); });

// ---- the order over the other stitches ------------------------------------

TEST(ExtraStitchOrder, PartStitchesOverTrianglesUnderBackStitchesAndKnotsOverAll) {
    ViewFixture f(200, 100);
    f.view.CrossesMode = false;
    f.Zoom(3); // 8 x 8 cells
    f.Stitch(1, 1, 2, 2, 0);
    PartOf(f, 1, 1).SetSlot(qTopLeft, 3, false);
    PartOf(f, 1, 1).SetSlot(psTentRise, 4, false);
    f.design.Back(1, 1) = bsFall;
    f.design.Knots.Set({4, 4, 5, 0}); // the cell's bottom-right corner
    f.PaintAll();
    // 2 the full cross, 3 the quarter, 4 the tent, # the back stitch, then
    // the knot's outline, 5 the knot.
    const std::vector<std::string> want = {
        "|||||||||", //
        "|#332444|", //
        "|3#33444|", //
        "|33#3344|", //
        "|233#342|", //
        "|4433#22|", //
        "|44442###", //
        "|44422#55", //
        "||||||#55", //
    };
    EXPECT_EQ(f.Picture(f.view.WindowX(1), f.view.WindowY(1), 9, 9), want);
}

// ---- knots and beads --------------------------------------------------------

struct TKnotCase {
    const char* Name;
    int16_t X, Y;             // half-grid point
    int32_t CentreX, CentreY; // its pixel from cell (0, 0)'s corner, in cells / 2
};

class KnotPlace : public ::testing::TestWithParam<TKnotCase> {};

TEST_P(KnotPlace, IsARoundDotOverItsPoint) {
    const TKnotCase& c = GetParam();
    ViewFixture f(200, 100);
    f.Zoom(3); // 8 x 8 cells: a dot of radius 2 with a black outline
    f.design.Knots.Set({c.X, c.Y, 4, 0});
    f.PaintAll();
    const int32_t cx = f.view.WindowX(0) + c.CentreX * 4, cy = f.view.WindowY(0) + c.CentreY * 4;
    EXPECT_EQ(f.Pixel(cx, cy), DesignPixel(4));
    for (const auto& [dx, dy] : {std::pair{-1, -1}, {1, -1}, {-1, 1}, {1, 1}, {0, 1}, {1, 0}})
        EXPECT_EQ(f.Pixel(cx + dx, cy + dy), DesignPixel(4)) << dx << "," << dy;
    for (const auto& [dx, dy] : {std::pair{-2, 0}, {2, 0}, {0, -2}, {0, 2}})
        EXPECT_EQ(f.Pixel(cx + dx, cy + dy), kPixelBlack) << dx << "," << dy;
    // Round: the corners of its square are not drawn, nor anything beyond.
    for (const auto& [dx, dy] : {std::pair{-2, -2}, {2, 2}, {3, 0}, {0, -3}})
        EXPECT_NE(f.Pixel(cx + dx, cy + dy), kPixelBlack) << dx << "," << dy;
    const std::vector<std::string> all = f.Picture(0, 0, 200, 100);
    int32_t inked = 0;
    for (const auto& row : all)
        inked += int32_t(std::count(row.begin(), row.end(), '4'));
    EXPECT_EQ(inked, 9);
}

const TKnotCase kKnotCases[] = {
    {"CellCorner", 2, 2, 2, 2},
    {"TopEdgeMiddle", 3, 2, 3, 2},
    {"LeftEdgeMiddle", 2, 3, 2, 3},
    {"CellCentre", 3, 3, 3, 3},
};

INSTANTIATE_TEST_SUITE_P(Points, KnotPlace, ::testing::ValuesIn(kKnotCases),
                         [](const auto& info) { return std::string(info.param.Name); });

// The width and height of what a bead at the centre of cell (3, 3) inks.
struct TExtent {
    int32_t Width = 0, Height = 0;
};
TExtent BeadExtent(ViewFixture& f) {
    const int32_t cx = f.view.WindowX(3) + f.view.CellWidth / 2;
    const int32_t cy = f.view.WindowY(3) + f.view.CellHeight / 2;
    const auto inked = [&f](int32_t x, int32_t y) {
        const uint8_t p = f.Pixel(x, y);
        return p == kPixelBlack || p == DesignPixel(5);
    };
    // From the first inked pixel to the last (the hole is not ink), within
    // two cells.
    const int32_t reach = 2 * f.view.CellWidth;
    int32_t x0 = cx, x1 = cx, y0 = cy, y1 = cy;
    for (int32_t d = -reach; d <= reach; ++d) {
        if (inked(cx + d, cy)) x0 = std::min(x0, cx + d), x1 = std::max(x1, cx + d);
        if (inked(cx, cy + d)) y0 = std::min(y0, cy + d), y1 = std::max(y1, cy + d);
    }
    return {x1 - x0 + 1, y1 - y0 + 1};
}

TExtent PaintBead(uint8_t size, double count, int zoom = 4) {
    ViewFixture f(200, 100);
    f.view.GridVisible = false;
    f.Zoom(zoom);
    f.design.Fabric.Count = count;
    f.design.Beads.Set({7, 7, 5, size});
    f.PaintAll();
    return BeadExtent(f);
}

TEST(Bead, IsAnOutlinedOvalWiderThanTallWithAHole) {
    ViewFixture f(200, 100);
    f.view.GridVisible = false;
    f.Zoom(4); // 12 x 12 cells
    f.design.Beads.Set({7, 7, 5, 0});
    f.PaintAll();
    const int32_t cx = f.view.WindowX(3) + 6, cy = f.view.WindowY(3) + 6;
    EXPECT_EQ(f.Pixel(cx, cy), DesignPixel(0)) << "the hole shows the fabric";
    EXPECT_EQ(f.Pixel(cx + 3, cy), DesignPixel(5));
    EXPECT_EQ(f.Pixel(cx - 3, cy), DesignPixel(5));
    EXPECT_EQ(f.Pixel(cx - 4, cy), kPixelBlack);
    EXPECT_EQ(f.Pixel(cx, cy - 3), kPixelBlack);
    EXPECT_EQ(f.Pixel(cx, cy - 4), DesignPixel(0)) << "lower than wide";
    EXPECT_EQ(f.Pixel(cx - 4, cy - 3), DesignPixel(0)) << "rounded corners";
    const TExtent e = BeadExtent(f);
    EXPECT_GT(e.Width, e.Height);
    EXPECT_LE(e.Width, 12);
}

TEST(Bead, SizeSetsItsLengthOnTheFabricWithinBounds) {
    const TExtent seed = PaintBead(0, 14);
    const TExtent smaller = PaintBead(12, 14); // 1.2 mm on 14 count: about 0.66 cells
    EXPECT_LT(smaller.Width, seed.Width);
    EXPECT_LT(smaller.Height, seed.Height);
    EXPECT_NEAR(smaller.Width, 1.2 * 14 / 25.4 * 12, 1.5);
    // Finer fabric, smaller cells: the same bead covers more of them.
    EXPECT_GT(PaintBead(12, 28).Width, smaller.Width);
    // Too big or too small for the fabric: kept on its cell and visible.
    const TExtent huge = PaintBead(255, 14), tiny = PaintBead(1, 14);
    EXPECT_EQ(huge.Width, PaintBead(25, 14).Width);
    EXPECT_EQ(huge.Width, 12 + 1) << "the cell and its grid lines";
    EXPECT_EQ(tiny.Width, PaintBead(2, 14).Width);
    EXPECT_GE(tiny.Width, 5);
}

TEST(Bead, StaysVisibleAtTheSmallestZoom) {
    ViewFixture f(200, 100);
    f.Zoom(0); // 2 x 2 cells
    f.design.Beads.Set({3, 3, 5, 0});
    f.design.Knots.Set({8, 8, 4, 0});
    f.PaintAll();
    const int32_t cx = f.view.WindowX(1) + 1, cy = f.view.WindowY(1) + 1;
    // A bead is a bar of three over its cell's face and the grid lines
    // beside it, a knot a small plus over its grid point.
    EXPECT_EQ(f.Picture(cx - 2, cy - 1, 5, 3),
              (std::vector<std::string>{"|||||", ".555.", "|||||"}));
    const int32_t kx = f.view.WindowX(4), ky = f.view.WindowY(4);
    EXPECT_EQ(f.Picture(kx - 1, ky - 1, 3, 3), (std::vector<std::string>{".4.", "444", ".4."}));
}

// ---- symbol view ------------------------------------------------------------

// Symbol view at 1200%: cells of 24 x 24, a symbol square of 23, quarters
// of 12.
void ShowSymbolsLarge(ViewFixture& f) {
    f.view.SymbolView = true;
    f.Zoom(5);
}

TEST(ExtraStitchSymbols, QuartersShowTheirSymbolSmallInTheirQuarter) {
    ViewFixture f(200, 100);
    ShowSymbolsLarge(f);
    f.palette.Symbols[3] = 20; // the left half black
    f.palette.Symbols[4] = 40; // all black
    PartOf(f, 1, 1).SetSlot(qTopRight, 3, false);
    PartOf(f, 1, 1).SetSlot(qBottomLeft, 4, true);
    f.PaintAll();
    const int32_t left = f.view.WindowX(1) + 1, top = f.view.WindowY(1) + 1;
    // Top right: columns 11..22 of the face, the left six black.
    EXPECT_EQ(f.Picture(left + 11, top, 12, 1), (std::vector<std::string>{"######WWWWWW"}));
    EXPECT_EQ(f.Picture(left + 11, top + 11, 12, 1), (std::vector<std::string>{"######WWWWWW"}));
    EXPECT_EQ(f.Pixel(left + 12, top + 12), DesignPixel(0));
    // Bottom left: all black, rows 11..22.
    EXPECT_EQ(f.Picture(left, top + 22, 12, 1), (std::vector<std::string>{"############"}));
    EXPECT_EQ(f.Pixel(left + 12, top + 22), DesignPixel(0));
    // Top left and bottom right stay empty.
    EXPECT_EQ(f.Pixel(left + 3, top + 3), DesignPixel(0));
    EXPECT_EQ(f.Pixel(left + 20, top + 20), DesignPixel(0));
}

TEST(ExtraStitchSymbols, TentsShowTheirSymbolsOverTheirDiagonal) {
    ViewFixture f(200, 100);
    ShowSymbolsLarge(f);
    f.palette.Symbols[3] = 40;
    PartOf(f, 1, 1).SetSlot(psTentFall, 3, false);
    f.PaintAll();
    const int32_t left = f.view.WindowX(1) + 1, top = f.view.WindowY(1) + 1;
    EXPECT_EQ(f.Pixel(left, top), kPixelBlack) << "the diagonal";
    EXPECT_EQ(f.Pixel(left + 22, top + 22), kPixelBlack);
    EXPECT_EQ(f.Pixel(left + 22, top), DesignPixel(0));
    EXPECT_EQ(f.Pixel(left + 11, top + 6), kPixelBlack) << "the symbol in the middle";
    EXPECT_EQ(f.Pixel(left + 16, top + 6), kPixelBlack);
    EXPECT_EQ(f.Pixel(left + 16, top + 4), DesignPixel(0));
}

TEST(ExtraStitchSymbols, KnotsAndBeadsAreWhiteWithAnOutlineAndTheirSymbol) {
    ViewFixture f(200, 100);
    ShowSymbolsLarge(f);
    f.palette.Symbols[5] = 40;
    f.palette.Symbols[6] = 1;
    f.design.Knots.Set({2, 2, 5, 0});
    f.design.Beads.Set({5, 3, 6, 0});
    f.PaintAll();
    const int32_t kx = f.view.WindowX(1), ky = f.view.WindowY(1);
    EXPECT_EQ(f.Pixel(kx, ky), kPixelBlack) << "the symbol at the knot's middle";
    EXPECT_EQ(f.Pixel(kx - 7, ky), kPixelBlack) << "its outline";
    EXPECT_EQ(f.Pixel(kx - 6, ky), kPixelWhite);
    const int32_t bx = f.view.WindowX(2) + 12, by = f.view.WindowY(1) + 12;
    EXPECT_EQ(f.Pixel(bx, by), kPixelWhite) << "a bead shows no hole in symbol view";
    EXPECT_EQ(f.Pixel(bx - 1, by), kPixelWhite);
}

// ---- repaints ----------------------------------------------------------------

// The window pixels of cell (x, y) with the grid lines around it.
TRect CellRect(const ViewFixture& f, int32_t x, int32_t y) {
    return {f.view.WindowX(x), f.view.WindowY(y), f.view.WindowX(x + 1) + 1,
            f.view.WindowY(y + 1) + 1};
}

TEST(ExtraStitchRepaint, ACellRepaintDrawsThePointsOverItWholeAndClipped) {
    for (int zoom : {1, 3, 5}) {
        SCOPED_TRACE(zoom);
        ViewFixture f(400, 300);
        f.Zoom(zoom);
        f.Stitch(1, 1, 2, 2);
        f.Stitch(2, 2, 3, 0, 0);
        PartOf(f, 1, 2).SetSlot(qTopRight, 6, false);
        PartOf(f, 2, 1).SetSlot(psTentRise, 7, false);
        f.design.Knots.Set({4, 4, 4, 0});   // the corner of cells (1..2, 1..2)
        f.design.Knots.Set({5, 4, 8, 0});   // the middle of cell (2, 2)'s top edge
        f.design.Beads.Set({3, 3, 5, 255}); // the centre of (1, 1), as big as it gets
        f.PaintAll();
        const TBitmap full = f.screen;
        for (int32_t y = 0; y <= 3; ++y)
            for (int32_t x = 0; x <= 3; ++x) {
                f.Repaint(CellRect(f, x, y));
                ASSERT_TRUE(f.screen == full) << "cell " << x << "," << y;
            }
        // A paint of a few pixels across the knot's middle.
        const int32_t kx = f.view.WindowX(2), ky = f.view.WindowY(2);
        f.Repaint({kx - 1, ky - 1, kx + 2, ky + 2});
        EXPECT_TRUE(f.screen == full);
    }
}

// A point set or taken away, and the repaint of the cells that touch it
// (what the cell writer reports as changed): the screen is the full paint's.
TEST(ExtraStitchRepaint, TheCellsTouchingAPointHoldAllOfIt) {
    for (int zoom : {0, 2, 5})
        for (const bool bead : {false, true})
            for (const auto& [px, py] : {std::pair{4, 4}, {5, 4}, {4, 5}, {5, 5}}) {
                if (bead && !IsBeadPoint(px, py)) continue;
                SCOPED_TRACE(std::to_string(zoom) + (bead ? " bead " : " knot ") +
                             std::to_string(px) + "," + std::to_string(py));
                ViewFixture f(300, 200);
                f.Zoom(zoom);
                f.Stitch(2, 2, 2, 2);
                TPointStitches& set = bead ? f.design.Beads : f.design.Knots;
                const TPointStitch stitch{int16_t(px), int16_t(py), 6, uint8_t(bead ? 255 : 0)};
                const TRect touching{f.view.WindowX((px - 1) / 2), f.view.WindowY((py - 1) / 2),
                                     f.view.WindowX(px / 2 + 1) + 1,
                                     f.view.WindowY(py / 2 + 1) + 1};
                f.PaintAll();
                const TBitmap without = f.screen;
                ASSERT_TRUE(set.Set(stitch));
                f.Repaint(touching);
                const TBitmap repainted = f.screen;
                f.PaintAll();
                EXPECT_TRUE(repainted == f.screen) << "set";
                EXPECT_FALSE(repainted == without);
                ASSERT_TRUE(set.Erase(px, py));
                f.Repaint(touching);
                EXPECT_TRUE(f.screen == without) << "taken away";
            }
}

TEST(ExtraStitchRepaint, AKnotOnTheDesignsRightEdgeIsRepaintedBesideIt) {
    ViewFixture f(400, 300);
    f.Zoom(5);
    f.design.Knots.Set({int16_t(2 * f.design.DesignWidth), 2, 4, 0});
    f.view.XPos = f.design.DesignWidth - 10;
    f.PaintAll();
    const TBitmap full = f.screen;
    const int32_t edge = f.view.WindowX(f.design.DesignWidth);
    ASSERT_EQ(f.Pixel(edge + 2, f.view.WindowY(1)), DesignPixel(4)) << "drawn beside the design";
    f.Repaint({edge + 1, 0, 400, 300});
    EXPECT_TRUE(f.screen == full);
}

// ---- what a design without them costs and draws -------------------------------

TEST(ExtraStitchPaint, AnEmptyPartGridDrawsWhatNoneDraws) {
    ViewFixture without(300, 200), with(300, 200);
    for (ViewFixture* f : {&without, &with}) {
        f->Zoom(3);
        f->Stitch(1, 1, 2, 2);
        f->Stitch(2, 1, 3, 0, 0);
        f->design.Back(2, 1) = bsRise;
    }
    ASSERT_TRUE(with.design.EnsurePartGrid());
    without.PaintAll();
    with.PaintAll();
    EXPECT_TRUE(with.screen == without.screen);
}

TEST(ExtraStitchPaint, TheWholeViewRenderShowsThem) {
    TDesign design;
    TDesignPalette palette;
    ASSERT_TRUE(design.EnsurePartGrid());
    design.PartColumn(2)[1].SetSlot(qBottomLeft, 9, false);
    design.Knots.Set({10, 4, 7, 0});
    design.Beads.Set({13, 5, 6, 0});
    TRenderSettings settings;
    settings.Width = 200;
    settings.Height = 100;
    const std::vector<uint32_t> argb = RenderViewArgb(design, palette, settings);
    ASSERT_EQ(argb.size(), size_t(200 * 100));
    TViewState view;
    ASSERT_TRUE(ViewStateFor(settings, design, &view));
    const auto at = [&](int32_t x, int32_t y) { return argb[size_t(y) * 200 + size_t(x)]; };
    const auto rgb = [&palette](int entry) {
        return PackArgb({palette.ColourOf(entry).Red, palette.ColourOf(entry).Green,
                         palette.ColourOf(entry).Blue});
    };
    EXPECT_EQ(at(view.WindowX(2) + 1, view.WindowY(2) - 1), rgb(9)); // the quarter's corner
    EXPECT_EQ(at(view.WindowX(5), view.WindowY(2)), rgb(7));         // the knot's point
    EXPECT_EQ(at(view.WindowX(6) + 3, view.WindowY(2) + 3), rgb(6)); // the bead's middle
}

} // namespace
} // namespace lw
