#include "render/centre_marks.h"

#include <gtest/gtest.h>

#include "render/back_lines.h"
#include "render/view_fixture.h"

namespace lw {
namespace {

using test::ViewFixture;

TEST(CentreOf, RoundsHalvesAwayFromZero) {
    EXPECT_EQ(CentreOf(150, 0), 75); // an empty 150 x 100 design
    EXPECT_EQ(CentreOf(100, 0), 50);
    EXPECT_EQ(CentreOf(10, 10), 10);
    EXPECT_EQ(CentreOf(2, 5), 4);    // 1.5 -> 2
    EXPECT_EQ(CentreOf(0, 151), 76); // 75.5 -> 76
    EXPECT_EQ(CentreOf(151, 0), 75); // -75.5 -> -76, + 151
    EXPECT_EQ(CentreOf(0, 1200), 600);
}

// The dash-dot pattern seen from a line's start: 9 on, 6 off, 3 on, 6 off.
bool DashOn(int k) {
    const int m = k % 24;
    return m <= 8 || (m >= 15 && m <= 17);
}

TEST(CentreMarks, AnEmptyDesignHasThemOnBoundaries75And50) {
    ViewFixture f;
    f.view.GridVisible = false;
    f.view.CentreMarksVisible = true;
    f.PaintAll();
    EXPECT_EQ(f.view.CentreX, 75);
    EXPECT_EQ(f.view.CentreY, 50);
    // Vertical at x = 75 * 6 + 24 = 474 from y 0 to the design's bottom (600).
    for (int y = 0; y < 600; ++y)
        ASSERT_EQ(f.Pixel(474, y), DashOn(y) ? kPixelBlack : DesignPixel(0)) << y;
    EXPECT_EQ(f.Pixel(474, 600), DesignPixel(0));
    // Horizontal at y = 300 from the left of column 0 (x 24) to the right edge (924).
    for (int x = 24; x < 924; ++x)
        ASSERT_EQ(f.Pixel(x, 300), DashOn(x - 24) ? kPixelBlack : DesignPixel(0)) << x;
    EXPECT_EQ(f.Pixel(23, 300), DesignPixel(0));
    EXPECT_EQ(f.Pixel(924, 300), DesignPixel(0));
}

TEST(CentreMarks, FollowTheUsedArea) {
    ViewFixture f;
    f.view.GridVisible = false;
    f.view.CentreMarksVisible = true;
    f.PaintAll();
    f.Stitch(10, 20, 5, 5);
    EXPECT_TRUE(UpdateCentreMarks(f.design, f.view));
    EXPECT_EQ(f.view.CentreX, 10);
    EXPECT_EQ(f.view.CentreY, 20);
    EXPECT_EQ(f.design.UsedMinX, 10);
    EXPECT_EQ(f.design.UsedMaxY, 20);
    EXPECT_FALSE(UpdateCentreMarks(f.design, f.view)) << "no move the second time";
    f.PaintAll();
    EXPECT_EQ(f.Pixel(84, 0), kPixelBlack); // x = 10 * 6 + 24
    EXPECT_EQ(f.Pixel(84, 10), DesignPixel(0));
    EXPECT_EQ(f.Pixel(24, 120), kPixelBlack); // y = 20 * 6
    EXPECT_EQ(f.Pixel(474, 0), DesignPixel(0)) << "nothing at the old place";
}

TEST(CentreMarks, APaintDoesNotMoveThem) {
    ViewFixture f;
    f.view.CentreMarksVisible = true;
    f.Stitch(10, 20, 5, 5);
    f.PaintAll();
    EXPECT_EQ(f.view.CentreX, 75);
    EXPECT_EQ(f.view.CentreY, 50);
    EXPECT_EQ(f.Pixel(474, 0), kPixelBlack);
}

TEST(CentreMarks, SwitchedOffWithTheGridHiddenTheyAreErasedToTheFabric) {
    ViewFixture f;
    f.view.GridVisible = false;
    f.view.CentreMarksVisible = true;
    f.PaintAll();
    ASSERT_EQ(f.Pixel(474, 0), kPixelBlack);
    f.view.CentreMarksVisible = false;
    f.RefreshCentreMarks();
    for (int y = 0; y < 600; ++y)
        ASSERT_EQ(f.Rgb(474, y), (TDeviceRgb{255, 255, 255})) << y;
    for (int x = 0; x < 924; ++x)
        ASSERT_EQ(f.Rgb(x, 300), (TDeviceRgb{255, 255, 255})) << x;
    // They are the fabric's white: a coloured fabric leaves no trace of them.
    f.SetEntry(0, {0, 80, 0});
    EXPECT_EQ(f.Rgb(474, 0), (TDeviceRgb{0, 80, 0}));
}

TEST(CentreMarks, SwitchedOffWithTheGridShownTheGridLinesComeBack) {
    ViewFixture f;
    f.view.CentreMarksVisible = true;
    f.PaintAll();
    f.view.CentreMarksVisible = false;
    f.RefreshCentreMarks();
    // Boundary 75 is thin, 50 is a bold one.
    for (int y = 1; y < 6; ++y)
        EXPECT_EQ(f.Pixel(474, y), DesignPixel(219)) << y;
    EXPECT_EQ(f.Pixel(474, 9), DesignPixel(219));
    EXPECT_EQ(f.Pixel(30, 300), kPixelBlack);
    EXPECT_EQ(f.Pixel(0, 300), kPixelBlack) << "the grid line starts at x 0";
}

TEST(CentreMarks, WithoutMarksTheWHModeStillComputesTheUsedArea) {
    ViewFixture f;
    f.Stitch(3, 4, 1, 1);
    f.view.WHMode = true;
    EXPECT_FALSE(UpdateCentreMarks(f.design, f.view));
    EXPECT_EQ(f.design.UsedMinX, 3);
    EXPECT_EQ(f.design.UsedMaxY, 4);
    EXPECT_EQ(f.view.CentreX, 75) << "the marks do not move";
}

// The gaps of the dash-dot line are the fabric's, so a mark shows as a mark
// on a bold line (row boundary 50), on a thin one (column boundary 75) and
// on a back stitch lying along it.
TEST(CentreMarks, StayVisibleOnBoldAndThinLinesAndOnStitches) {
    ViewFixture f;
    f.view.CentreMarksVisible = true;
    f.design.Back(40, 50) = bsTop; // along row boundary 50, x 264..270
    f.PaintAll();
    for (int x = 24; x < 924; ++x)
        ASSERT_EQ(f.Pixel(x, 300), DashOn(x - 24) ? kPixelBlack : DesignPixel(0)) << x;
    for (int y = 0; y < 600; ++y)
        ASSERT_EQ(f.Pixel(474, y), DashOn(y) ? kPixelBlack : DesignPixel(0)) << y;
}

// What lies on the marks' lines comes back when they go: back stitches
// crossing them, back lines, faces next to them, and the grid crossings in
// the pen of the line drawn last (the bold row lines across column 75).
// After Center Marks on and off the screen is the plain paint of the view.
TEST(CentreMarks, ErasingPutsBackEverythingOnTheirLines) {
    for (const bool grid : {true, false}) {
        ViewFixture f, plain;
        for (ViewFixture* v : {&f, &plain}) {
            v->view.GridVisible = grid;
            v->Zoom(4); // 12 x 12 cells: wide strokes
            v->Stitch(74, 49, 3, 3);
            v->Stitch(75, 50, 4, 2, 0);
            v->design.Back(74, 49) = bsRise | bsFall; // the rising one ends on column 75
            v->design.Back(75, 50) = bsTop | bsLeft;
            v->design.BackLines->Append(
                std::make_unique<TBackLine>(int16_t(70), int16_t(45), int16_t(80), int16_t(55), 6));
            InstallBackLinePainting(v->painter);
        }
        plain.PaintAll();
        f.view.CentreMarksVisible = true;
        f.PaintAll();
        f.RefreshCentreMarks();
        ASSERT_FALSE(f.screen == plain.screen) << "the marks are shown";
        f.view.CentreMarksVisible = false;
        f.RefreshCentreMarks();
        EXPECT_TRUE(f.screen == plain.screen) << (grid ? "grid" : "no grid");
    }
}

TEST(CentreMarks, AMoveErasesTheOldMarksOnTheWholeWindow) {
    ViewFixture f, plain;
    for (ViewFixture* v : {&f, &plain})
        v->view.CentreMarksVisible = true;
    f.PaintAll();
    for (ViewFixture* v : {&f, &plain})
        v->Stitch(10, 20, 5, 5);
    // The cell's face alone is drawn, as a tool does, then the marks move.
    f.Repaint({84, 120, 90, 126});
    f.RefreshCentreMarks();
    UpdateCentreMarks(plain.design, plain.view);
    plain.PaintAll();
    EXPECT_TRUE(f.screen == plain.screen);
}

TEST(CentreMarks, AreClampedToTheWindowAndTheDesign) {
    ViewFixture f(1024, 768);
    f.view.GridVisible = false;
    f.view.CentreMarksVisible = true;
    f.view.XPos = 100; // the vertical mark (column 75) is left of the window
    f.view.YPos = 40;  // the horizontal mark (row 50) is at y 60
    f.PaintAll();
    // The vertical one would be at x -126: clamped to -1, out of sight.
    for (int y = 0; y < 768; ++y) {
        if (y != 60) {
            ASSERT_NE(f.Pixel(0, y), kPixelBlack) << y;
        }
    }
    // The horizontal mark starts clamped at x -1 and stops at the design's
    // right edge, (150 - 100) * 6 + 24 = 324.
    EXPECT_EQ(f.Pixel(0, 60), kPixelBlack);
    EXPECT_EQ(f.Pixel(323, 60), DashOn(324) ? kPixelBlack : DesignPixel(0));
    EXPECT_EQ(f.Pixel(324, 60), DesignPixel(0));
    EXPECT_EQ(f.Pixel(400, 60), DesignPixel(0));
    // The vertical one stops at the design's bottom: (100 - 40) * 6 = 360.
    f.view.XPos = 0;
    f.PaintAll();
    EXPECT_EQ(f.Pixel(474, 359), DashOn(359 + 240 + 1) ? kPixelBlack : DesignPixel(0));
    EXPECT_EQ(f.Pixel(474, 360), DesignPixel(0));
    EXPECT_EQ(f.Pixel(474, 500), DesignPixel(0));
}

TEST(CentreMarks, AreNotDrawnByAPaintDuringAMousePress) {
    ViewFixture f;
    f.view.GridVisible = false;
    f.view.CentreMarksVisible = true;
    f.view.MouseBusy = true;
    f.PaintAll();
    EXPECT_EQ(f.Pixel(474, 0), DesignPixel(0));
}

} // namespace
} // namespace lw
