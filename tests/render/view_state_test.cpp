#include "render/view_state.h"

#include <gtest/gtest.h>

namespace lw {
namespace {

TEST(ViewState, StartsAtThreeHundredPercentWithSquareCells) {
    TViewState view;
    EXPECT_EQ(view.ZoomLevel, 2);
    EXPECT_EQ(view.ZoomFactor(), 6);
    EXPECT_EQ(view.CellWidth, 6);
    EXPECT_EQ(view.CellHeight, 6);
    EXPECT_EQ(view.GridMargin, 24);
    EXPECT_TRUE(view.CrossesMode);
    EXPECT_TRUE(view.GridVisible);
    EXPECT_FALSE(view.CentreMarksVisible);
    EXPECT_FALSE(view.SymbolView);
    EXPECT_EQ(view.SelectedObject, -1);
    EXPECT_EQ(view.CentreX, 75);
    EXPECT_EQ(view.CentreY, 50);
}

struct ZoomCase {
    int AspectX, AspectY, Level;
    int32_t CellWidth, CellHeight, GridMargin;
};

class ZoomGeometry : public ::testing::TestWithParam<ZoomCase> {};

TEST_P(ZoomGeometry, CellSizeAndMarginFollowZoomAndAspect) {
    const ZoomCase c = GetParam();
    TViewState view;
    ASSERT_TRUE(view.SetAspect(c.AspectX, c.AspectY));
    ASSERT_TRUE(view.SetZoom(c.Level));
    EXPECT_EQ(view.CellWidth, c.CellWidth);
    EXPECT_EQ(view.CellHeight, c.CellHeight);
    EXPECT_EQ(view.GridMargin, c.GridMargin);
}

INSTANTIATE_TEST_SUITE_P(
    Table, ZoomGeometry,
    ::testing::Values(
        // 1:1 at every level: the margin is always 24.
        ZoomCase{1, 1, 0, 2, 2, 24}, ZoomCase{1, 1, 1, 4, 4, 24}, ZoomCase{1, 1, 2, 6, 6, 24},
        ZoomCase{1, 1, 3, 8, 8, 24}, ZoomCase{1, 1, 4, 12, 12, 24}, ZoomCase{1, 1, 5, 24, 24, 24},
        // X = 5: margins 30, 40, 30, 40, 60, 120.
        ZoomCase{5, 1, 0, 10, 2, 30}, ZoomCase{5, 1, 1, 20, 4, 40}, ZoomCase{5, 1, 2, 30, 6, 30},
        ZoomCase{5, 1, 3, 40, 8, 40}, ZoomCase{5, 1, 4, 60, 12, 60},
        ZoomCase{5, 1, 5, 120, 24, 120},
        // Cells 14 wide: 28. Level 5 with X = 2: 48 and 48. 3:1 at 400%: 24 x 8, 24.
        ZoomCase{7, 1, 0, 14, 2, 28}, ZoomCase{2, 1, 5, 48, 24, 48}, ZoomCase{3, 1, 3, 24, 8, 24},
        ZoomCase{1, 20, 5, 24, 480, 24}, ZoomCase{20, 20, 5, 480, 480, 480}),
    [](const ::testing::TestParamInfo<ZoomCase>& info) {
        const ZoomCase& c = info.param;
        return "Aspect" + std::to_string(c.AspectX) + "x" + std::to_string(c.AspectY) + "Zoom" +
               std::to_string(c.Level);
    });

TEST(ViewState, RefusesZoomLevelsOutsideTheSix) {
    TViewState view;
    EXPECT_FALSE(view.SetZoom(-1));
    EXPECT_FALSE(view.SetZoom(6));
    EXPECT_EQ(view.ZoomLevel, 2);
    EXPECT_EQ(view.CellWidth, 6);
}

TEST(ViewState, RefusesAspectOutsideOneToTwentyAndKeepsTheOld) {
    TViewState view;
    ASSERT_TRUE(view.SetAspect(3, 4));
    for (auto [x, y] : {std::pair{0, 1}, {21, 1}, {1, 0}, {1, 21}, {-5, 5}}) {
        EXPECT_FALSE(view.SetAspect(x, y)) << x << ":" << y;
        EXPECT_EQ(view.AspectX, 3);
        EXPECT_EQ(view.AspectY, 4);
    }
}

TEST(ViewState, WindowCoordinatesFollowTheScrollPosition) {
    TViewState view; // 6 x 6 cells, margin 24
    EXPECT_EQ(view.WindowX(0), 24);
    EXPECT_EQ(view.WindowY(0), 0);
    EXPECT_EQ(view.WindowX(10), 84);
    view.XPos = 10;
    view.YPos = 5;
    EXPECT_EQ(view.WindowX(10), 24);
    EXPECT_EQ(view.WindowY(5), 0);
    EXPECT_EQ(view.WindowY(7), 12);
    EXPECT_EQ(view.ScrollPixelsX(), 60);
    EXPECT_EQ(view.ScrollPixelsY(), 30);
}

TEST(ViewState, PixelToCellRoundsTowardMinusInfinityInTheLeftStrip) {
    TViewState view;
    view.XPos = 10;
    // Window x 0..5 belongs to column 6 (drawn in the left strip when scrolled).
    EXPECT_EQ(view.ColumnAt(0), 6);
    EXPECT_EQ(view.ColumnAt(3), 6);
    EXPECT_EQ(view.ColumnAt(5), 6);
    EXPECT_EQ(view.ColumnAt(6), 7);
    EXPECT_EQ(view.ColumnAt(23), 9);
    EXPECT_EQ(view.ColumnAt(24), 10);
    EXPECT_EQ(view.ColumnAt(29), 10);
    EXPECT_EQ(view.RowAt(0), 0);
    EXPECT_EQ(view.RowAt(-1), -1);
}

TEST(ViewState, ResetCentrePutsTheMarksAtHalfTheSize) {
    TViewState view;
    view.ResetCentre(1200, 800);
    EXPECT_EQ(view.CentreX, 600);
    EXPECT_EQ(view.CentreY, 400);
    view.ResetCentre(151, 101);
    EXPECT_EQ(view.CentreX, 75);
    EXPECT_EQ(view.CentreY, 50);
}

} // namespace
} // namespace lw
