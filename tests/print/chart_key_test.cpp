// UsedColours and the colour key's counts and thread lengths.
#include <gtest/gtest.h>

#include <cmath>

#include "print/chart_key.h"
#include "print/print_fixture.h"

namespace lw {
namespace {

TEST(UsedColours, AnEmptyDesignUsesOnlyTheFabric) {
    TDesign d;
    const TUsedColours used = ComputeUsedColours(d);
    EXPECT_TRUE(used[0]);
    for (size_t i = 1; i < used.size(); ++i)
        EXPECT_FALSE(used[i]) << i;
}

TEST(UsedColours, MarksBothTrianglesOfEveryDesignCell) {
    TDesign d;
    test::Cross(d, 0, 0, 5);
    d.Stitch(149, 99) = {7, 0, 0, 0}; // the last cell, a half stitch
    d.Stitch(10, 10) = {0, 218, 1, 0};
    d.Stitch(11, 10) = {3, 4, 0, 0};
    d.Stitch(150, 5) = {9, 9, 1, 0}; // the extra column is not part of the design
    d.Stitch(20, 20) = {0, 0, 1, 0}; // a diagonal alone uses nothing
    const TUsedColours used = ComputeUsedColours(d);
    for (int i : {0, 3, 4, 5, 7, 218})
        EXPECT_TRUE(used[size_t(i)]) << i;
    int set = 0;
    for (bool u : used)
        set += u;
    EXPECT_EQ(set, 6);
}

TEST(ChartKey, CountsFullAndHalfStitchesOverThePrintedCellsOnly) {
    TDesign d;
    TDesignPalette palette;
    for (int32_t x = 0; x < 10; ++x)
        test::Cross(d, x, 0, 5);   // ten crosses of 5
    d.Stitch(0, 1) = {5, 0, 1, 0}; // a half of 5
    d.Stitch(1, 1) = {5, 6, 1, 0}; // a half of each
    d.Stitch(2, 1) = {0, 6, 0, 0}; // a half of 6
    test::Cross(d, 100, 50, 6);    // outside the printed cells
    const TUsedColours used = ComputeUsedColours(d);
    const auto key = BuildKey(d, palette, used, {0, 0, 9, 9}, 14);
    ASSERT_EQ(key.size(), 2u); // entry 0 is left out
    // By number: entry 6 (DMC 352) before entry 5 (DMC 353, row 8).
    EXPECT_EQ(key[1].Colour, 5);
    EXPECT_EQ(key[1].Full, 10);
    EXPECT_EQ(key[1].Half, 2);
    EXPECT_EQ(key[0].Colour, 6);
    EXPECT_EQ(key[0].Full, 0); // its cross lies outside, but UsedColours lists it
    EXPECT_EQ(key[0].Half, 2);
    EXPECT_EQ(key[1].Symbol, palette.SymbolOf(5));
    EXPECT_EQ(key[1].Rgb, palette.ColourOf(5));
    EXPECT_EQ(key[1].Thread, "DMC 353");
    EXPECT_EQ(key[1].Brand, "DMC");
    EXPECT_EQ(key[1].Number, "353");
}

TEST(ChartKey, ThreadsNotOnTheChartShowTheirOwnNames) {
    TDesignPalette palette;
    palette.SetName(5, "Anchor 403");
    palette.SetName(6, "");
    EXPECT_EQ(ThreadLabel(palette, 5), "Anchor 403");
    EXPECT_EQ(ThreadLabel(palette, 6), "Colour 6");
    EXPECT_EQ(ThreadLabel(palette, 1), "DMC 761");
}

TEST(ChartKey, ThreadAmountsFollowTheStatedModel) {
    // A cross: (2 + 2 sqrt 2) cell sides of 2.54 cm / count, in two strands,
    // times the allowance, as metres of six-strand floss.
    const double side14 = 0.0254 / 14;
    const double cross14 = (2 + 2 * std::sqrt(2.0)) * side14 * 2 * kThreadAllowance / 6;
    EXPECT_NEAR(ThreadMetres(1000, 0, 0, 14), 1000 * cross14, 1e-9);
    // A half stitch takes half a cross; on 28-count every stitch is half as long.
    EXPECT_NEAR(ThreadMetres(0, 2000, 0, 14), 1000 * cross14, 1e-9);
    EXPECT_NEAR(ThreadMetres(1000, 0, 0, 28), 1000 * cross14 / 2, 1e-9);
    // Back stitch: twice its length (front and back) in one strand.
    EXPECT_NEAR(ThreadMetres(0, 0, 10, 14), 2 * 10 * side14 * kThreadAllowance / 6, 1e-9);
}

// The usual rules of thumb: about 1,500 crosses a skein on 14-count (two
// strands), proportionally more on finer fabric. The model never promises
// more crosses than that, so a stitcher is not left short.
TEST(ChartKey, SkeinsAreNeverFewerThanTheUsualRule) {
    const double perSkein14 = kSkeinMetres / ThreadMetres(1, 0, 0, 14);
    EXPECT_LE(perSkein14, 1500);
    EXPECT_GE(perSkein14, 1400);
    const double perSkein18 = kSkeinMetres / ThreadMetres(1, 0, 0, 18);
    EXPECT_LE(perSkein18, 1500.0 * 18 / 14);
    EXPECT_EQ(SkeinsFor(ThreadMetres(1500, 0, 0, 14)), 2); // 1,500 crosses: buy two
    EXPECT_EQ(SkeinsFor(ThreadMetres(1400, 0, 0, 14)), 1);
    EXPECT_EQ(SkeinsFor(0), 0);
    EXPECT_EQ(SkeinsFor(8), 1);
    EXPECT_EQ(SkeinsFor(8.01), 2);
}

// Back stitches of a 3 x 3 cell patch, counted by hand: the top edge of
// cells (0,0) and (1,0), the left edge of (0,0), a diagonal in (2,2), the
// bottom edge of (1,2) (the top of (1,3), just below the box) and a back
// line of colour 7 from (0,0) to (3,4), cut at the box's bottom edge y = 3.
TEST(ChartKey, BackStitchLengthsMatchAHandCount) {
    TDesign d;
    TDesignPalette palette;
    d.Back(0, 0) = bsTop | bsLeft;
    d.Back(1, 0) = bsTop;
    d.Back(2, 2) = bsFall;
    d.Back(1, 3) = bsTop;
    d.Back(5, 5) = bsRise; // outside the box
    d.BackLines->Insert(new TBackLine(0, 0, 3, 4, 7));
    const TCellBox box{0, 0, 2, 2};
    const auto key = BuildKey(d, palette, ComputeUsedColours(d), box, 14);
    ASSERT_EQ(key.size(), 2u);
    const TKeyEntry& line = key[0];
    EXPECT_EQ(line.Colour, 7);               // a back line's thread gets its row
    EXPECT_NEAR(line.BackCells, 3.75, 1e-9); // 5 cells long, three quarters inside
    const TKeyEntry& grid = key[1];
    EXPECT_EQ(grid.Colour, kBackStitchColour);
    EXPECT_NEAR(grid.BackCells, 4 + std::sqrt(2.0), 1e-9);
    EXPECT_NEAR(grid.BackCm(14), (4 + std::sqrt(2.0)) * 2.54 / 14, 1e-9);
    EXPECT_NEAR(grid.Metres, ThreadMetres(0, 0, 4 + std::sqrt(2.0), 14), 1e-12);
    EXPECT_EQ(grid.Skeins, 1);
}

TEST(ChartKey, NamesComeFromTheThreadCatalogue) {
    TDesign d;
    TDesignPalette palette;
    palette.SetName(1, "321");
    palette.SetName(2, "Anchor 403");
    test::Cross(d, 0, 0, 1);
    test::Cross(d, 1, 0, 2);
    const auto key = BuildKey(d, palette, ComputeUsedColours(d), {0, 0, 9, 9}, 14);
    ASSERT_EQ(key.size(), 2u);
    EXPECT_EQ(key[0].Brand, "ANC"); // brands in alphabetical order
    EXPECT_EQ(key[0].Number, "403");
    EXPECT_EQ(key[1].Brand, "DMC");
    EXPECT_EQ(key[1].Number, "321");
    EXPECT_EQ(key[1].Name, "Red");
    EXPECT_EQ(key[1].Thread, "DMC 321");
}

TEST(ChartKey, IsSortedByBrandAndNumber) {
    TDesign d;
    TDesignPalette palette;
    palette.SetName(1, "3713");
    palette.SetName(2, "310");
    palette.SetName(3, "Silk 12");
    palette.SetName(4, "Wool 3");
    for (uint8_t c = 1; c <= 4; ++c)
        test::Cross(d, c, 0, c);
    const auto key = BuildKey(d, palette, ComputeUsedColours(d), {0, 0, 9, 9}, 14);
    ASSERT_EQ(key.size(), 4u);
    EXPECT_EQ(key[0].Number, "310");
    EXPECT_EQ(key[0].Brand, "DMC");
    EXPECT_EQ(key[1].Number, "3713");
    EXPECT_EQ(key[2].Name, "Silk 12"); // no number: after the numbered ones, in palette order
    EXPECT_EQ(key[3].Name, "Wool 3");
}

} // namespace
} // namespace lw
