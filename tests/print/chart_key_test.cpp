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
    EXPECT_EQ(key[0].Colour, 5);
    EXPECT_EQ(key[0].Full, 10);
    EXPECT_EQ(key[0].Half, 2);
    EXPECT_EQ(key[1].Colour, 6);
    EXPECT_EQ(key[1].Full, 0); // its cross lies outside, but UsedColours lists it
    EXPECT_EQ(key[1].Half, 2);
    EXPECT_EQ(key[0].Symbol, palette.SymbolOf(5));
    EXPECT_EQ(key[0].Rgb, palette.ColourOf(5));
    EXPECT_EQ(key[0].Thread, "DMC 353 Peach"); // entry 5 takes DMC row 8
}

TEST(ChartKey, ThreadsNotOnTheChartShowTheirOwnNames) {
    TDesignPalette palette;
    palette.SetName(5, "Anchor 403");
    palette.SetName(6, "");
    palette.SetName(7, "Moss");
    palette.SetName(8, "321");
    EXPECT_EQ(ThreadLabel(palette, 5), "ANC 403") << "the brand as stitchers write it";
    EXPECT_EQ(ThreadLabel(palette, 6), "Colour 6");
    EXPECT_EQ(ThreadLabel(palette, 7), "Moss");
    EXPECT_EQ(ThreadLabel(palette, 8), "DMC 321 Red");
    EXPECT_EQ(ThreadLabel(palette, 1), "DMC 761 Salmon Light");
}

TEST(ChartKey, ThreadLengthFollowsTheFabricCount) {
    // 1000 crosses on 14-count: (2 + 2 sqrt 2) * 2.54 cm / 14 each, 20 % more.
    const double expected = 1000 * (2 + 2 * std::sqrt(2.0)) * 0.0254 / 14 * 1.2;
    EXPECT_NEAR(ThreadMetres(1000, 0, 14), expected, 1e-9);
    EXPECT_NEAR(expected, 10.51, 0.01);
    // A half stitch takes half a cross; on 28-count every stitch is half as long.
    EXPECT_NEAR(ThreadMetres(0, 2000, 14), expected, 1e-9);
    EXPECT_NEAR(ThreadMetres(1000, 0, 28), expected / 2, 1e-9);
    EXPECT_EQ(SkeinsFor(0), 0);
    EXPECT_EQ(SkeinsFor(10.5), 1);
    EXPECT_EQ(SkeinsFor(24), 1);
    EXPECT_EQ(SkeinsFor(24.1), 2);
}

} // namespace
} // namespace lw
