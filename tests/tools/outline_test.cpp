// The pixel-saving outlines: which pixels a line covers, the 1000-point cap,
// and that saving and restoring puts the screen back exactly.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "platform/raster/device_context.h"
#include "tools/outline.h"

namespace lw {
namespace {

// Exercises the outline classes on a small in-memory bitmap and checks the pixels they leave. A
// test saves what lies under a line or rectangle, draws over it, restores it, and compares single
// pixels or a whole copy of the bitmap taken beforehand. The order matters: a restore writes back
// what the last save read, so a save made while an outline is still drawn would pick up the
// outline itself. The fixture exposes its colour table, bitmap and context, so tests can change
// palette entries, pixels or the clip between those steps.
struct Screen {
    Screen(int32_t w = 64, int32_t h = 48) : bitmap(w, h, 0), dc(bitmap, colours) {
        // While e stays below 256 the first byte alone keeps the entries' colours apart. The third
        // byte wraps modulo 256: entry 40 gives 280, stored as 24.
        for (int e = 0; e < kDesignEntries; ++e)
            colours.SetDesignEntry(e, {uint8_t(e), uint8_t(255 - e), uint8_t(e * 7)});
        // Every kind of pixel: design entries, fixed black, white, grey.
        std::mt19937 random(7);
        // The fixed seed gives the same picture on each run, so a failure can be repeated.
        for (int32_t y = 0; y < h; ++y)
            for (int32_t x = 0; x < w; ++x)
                bitmap.SetPixel(x, y, uint8_t(random() % 256));
    }
    // Copies the bitmap row by row, so pixel (x, y) lands at y * width + x. Tests on the default
    // 64-pixel width index the copy that way, as in 5 * 64 + x.
    std::vector<uint8_t> Pixels() const {
        std::vector<uint8_t> v;
        for (int32_t y = 0; y < bitmap.Height(); ++y)
            for (int32_t x = 0; x < bitmap.Width(); ++x)
                v.push_back(bitmap.Pixel(x, y));
        return v;
    }
    // Members are built in this order, whatever the initialiser list says. The context takes both
    // the table and the bitmap, so it must stay last.
    TDeviceColourTable colours;
    TBitmap bitmap;
    TDeviceContext dc;
};

constexpr TColour kBlack = RgbColour(0, 0, 0);

TEST(MarqueeEdge, HorizontalLineCoversTheTenPixelsAfterItsStart) {
    Screen s;
    s.bitmap.Fill(DesignPixel(3));
    TMarqueeEdge edge;
    edge.SaveUnder(s.dc, 5, 4, 15, 4);
    EXPECT_EQ(edge.Length, 10);
    edge.DrawOver(s.dc, kBlack);
    // The start point is left out and the end point is included: from 5 to 15 the line covers 6 to
    // 15, ten pixels.
    for (int32_t x = 0; x < 30; ++x)
        EXPECT_EQ(s.bitmap.Pixel(x, 4), x >= 6 && x <= 15 ? kPixelBlack : DesignPixel(3)) << x;
    // The row above must be untouched, which shows the line is one pixel thick on that side.
    for (int32_t x = 0; x < 30; ++x)
        EXPECT_EQ(s.bitmap.Pixel(x, 3), DesignPixel(3)) << x;
    edge.RestoreUnder(s.dc);
    for (int32_t x = 0; x < 30; ++x)
        EXPECT_EQ(s.bitmap.Pixel(x, 4), DesignPixel(3)) << x;
}

// Point i is the start plus i * delta / Length, rounded for each axis on its own. The length is
// the truncated distance between the ends, so a sloping line can have fewer points than pixels a
// full line would need.
TEST(MarqueeEdge, PointsRoundHalvesAwayFromZero) {
    struct Case {
        int32_t x1, y1, x2, y2;
        int32_t length;
        std::vector<TPoint> points; // P(1), P(2), ...
    };
    const Case cases[] = {
        // Diagonal of length trunc(sqrt(8)) = 2: steps of 1 pixel.
        {0, 0, 2, 2, 2, {{1, 1}, {2, 2}}},
        // sqrt(5) -> 2 steps: i * 1 / 2 = 0.5 rounds to 1.
        {10, 10, 12, 11, 2, {{11, 11}, {12, 11}}},
        // The same leftwards and upwards: -0.5 rounds to -1.
        {10, 10, 8, 9, 2, {{9, 9}, {8, 9}}},
        // Vertical, upwards.
        {3, 9, 3, 6, 3, {{3, 8}, {3, 7}, {3, 6}}},
        // sqrt(13) -> 3 steps of (2/3, 1): 0.67 -> 1, 1.33 -> 1, 2.
        {0, 0, 2, 3, 3, {{1, 1}, {1, 2}, {2, 3}}},
        // No length.
        {4, 4, 4, 4, 0, {}},
    };
    Screen s;
    for (const Case& c : cases) {
        TMarqueeEdge edge;
        edge.SaveUnder(s.dc, c.x1, c.y1, c.x2, c.y2);
        ASSERT_EQ(edge.Length, c.length) << c.x1 << "," << c.y1 << " " << c.x2 << "," << c.y2;
        // Points count from 1 and the vector from 0. The case without length skips this loop, so
        // its empty vector is never indexed.
        for (int32_t i = 1; i <= c.length; ++i)
            EXPECT_EQ(edge.PointAt(i), c.points[size_t(i - 1)]) << "point " << i;
    }
}

TEST(MarqueeEdge, LongLinesAreCappedAtAThousandPointsFromEndToEnd) {
    Screen s(2600, 3);
    s.bitmap.Fill(DesignPixel(9));
    const std::vector<uint8_t> before = s.Pixels();
    TMarqueeEdge edge;
    // The distance of 2500 is cut to 1000 points, spread 2.5 pixels apart instead of stopping
    // early: x runs 3, 5, 8, 10 and so on up to 2500.
    edge.SaveUnder(s.dc, 0, 1, 2500, 1);
    ASSERT_EQ(edge.Length, kMaxOutlinePoints);
    EXPECT_EQ(edge.PointAt(1), (TPoint{3, 1})); // 2.5 -> 3
    EXPECT_EQ(edge.PointAt(kMaxOutlinePoints), (TPoint{2500, 1}));
    // Starts at the line's own start, which is not a point, so the first gap is measured too: 3 -
    // 0 = 3.
    int32_t previous = 0;
    for (int32_t i = 1; i <= edge.Length; ++i) {
        const int32_t gap = edge.PointAt(i).X - previous;
        EXPECT_TRUE(gap == 2 || gap == 3) << i;
        previous = edge.PointAt(i).X;
    }
    edge.DrawOver(s.dc, kBlack);
    int black = 0;
    // The fill left no black on this row, so a count of 1000 also proves that no two points fall
    // on the same pixel.
    for (int32_t x = 0; x < 2600; ++x)
        black += s.bitmap.Pixel(x, 1) == kPixelBlack;
    EXPECT_EQ(black, kMaxOutlinePoints);
    edge.RestoreUnder(s.dc);
    EXPECT_EQ(s.Pixels(), before);

    // A line whose length rounds to exactly 1000 is not capped further, and
    // one a hair longer than 1000 still has 1000 points.
    edge.SaveUnder(s.dc, 0, 0, 600, 800);
    // The square root of 360000 + 640000 is exactly 1000. Saving again on the same edge replaces
    // the earlier length and points.
    EXPECT_EQ(edge.Length, 1000);
    // The square root of 998005 is about 999.002, which truncates to 999.
    edge.SaveUnder(s.dc, 0, 0, 999, 2);
    EXPECT_EQ(edge.Length, 999);
}

TEST(MarqueeEdge, RestoresEveryKindOfPixelExactlyAfterAPaletteChange) {
    Screen s;
    // Entries 0 and 5 share one colour, and it is the fixed white's too.
    s.colours.SetDesignEntry(0, {255, 255, 255});
    s.colours.SetDesignEntry(5, {255, 255, 255});
    // Entries 5 and 0 and the fixed white now look identical but are different pixel values. A
    // restore that went through colours could not tell them apart, so the saved data has to be the
    // pixel values.
    const uint8_t row[] = {DesignPixel(5),   DesignPixel(0), kPixelWhite,    kPixelBlack,
                           DesignPixel(219), kPixelSilver,   DesignPixel(5), kPixelGrey};
    for (int32_t x = 0; x < 8; ++x)
        s.bitmap.SetPixel(11 + x, 20, row[x]);
    const std::vector<uint8_t> before = s.Pixels();

    TMarqueeEdge edge;
    // Starting at 10 makes the eight points 11 to 18, exactly the pixels of the row set above.
    edge.SaveUnder(s.dc, 10, 20, 18, 20);
    edge.DrawOver(s.dc, PaletteIndex(7));
    for (int32_t x = 11; x <= 18; ++x)
        EXPECT_EQ(s.bitmap.Pixel(x, 20), DesignPixel(7));

    s.colours.SetDesignEntry(5, {0, 0, 200}); // the palette changes under the outline
    edge.RestoreUnder(s.dc);
    EXPECT_EQ(s.Pixels(), before);
    // The restored pixel still refers to entry 5 and so shows its new colour, while its neighbour
    // refers to entry 0 and stays white.
    EXPECT_EQ(s.colours.Rgb(s.bitmap.Pixel(11, 20)), (TDeviceRgb{0, 0, 200}));
    EXPECT_EQ(s.colours.Rgb(s.bitmap.Pixel(12, 20)), (TDeviceRgb{255, 255, 255}));

    // The saved values stay: a second restore writes the same pixels again.
    s.dc.FillRect({11, 20, 19, 21}, PaletteIndex(1));
    edge.RestoreUnder(s.dc);
    EXPECT_EQ(s.Pixels(), before);
}

TEST(MarqueeEdge, DrawsPlainRgbColoursAsTheirNearestPixel) {
    Screen s;
    s.bitmap.Fill(DesignPixel(2));
    // One step away in each channel from the colour drawn below, so this entry is the nearest
    // match.
    s.colours.SetDesignEntry(40, {10, 200, 30});
    TMarqueeEdge edge;
    edge.SaveUnder(s.dc, 0, 0, 4, 0);
    edge.DrawOver(s.dc, RgbColour(11, 201, 29));
    EXPECT_EQ(s.bitmap.Pixel(2, 0), DesignPixel(40));
    // Drawing again needs no new save; it goes over the same points.
    edge.DrawOver(s.dc, kBlack);
    EXPECT_EQ(s.bitmap.Pixel(2, 0), kPixelBlack);
}

TEST(MarqueeEdge, RestoreSetsCopyModeAndLeavesWhatLayOutsideTheClip) {
    Screen s;
    const std::vector<uint8_t> before = s.Pixels();
    TMarqueeEdge edge;
    // Runs off the bitmap at both ends.
    edge.SaveUnder(s.dc, -20, 10, 90, 30);
    edge.DrawOver(s.dc, kBlack);
    // Left in Invert, writing the saved pixels would combine them with the screen instead of
    // replacing it, so the restore has to switch the mode itself.
    s.dc.SetDrawMode(EDrawMode::Invert);
    edge.RestoreUnder(s.dc);
    EXPECT_EQ(s.dc.DrawMode(), EDrawMode::Copy);
    EXPECT_EQ(s.Pixels(), before);

    // Points that were clipped away when saved are not written back later.
    s.dc.SetClipRect({0, 0, 32, 48});
    edge.SaveUnder(s.dc, 10, 5, 50, 5);
    s.dc.ResetClip();
    s.dc.FillRect({0, 5, 64, 6}, PaletteIndex(4));
    edge.RestoreUnder(s.dc);
    // The clip's right side is exclusive: points 11 to 31 were saved and come back, while 32 to 50
    // keep the later fill.
    for (int32_t x = 11; x <= 50; ++x)
        EXPECT_EQ(s.bitmap.Pixel(x, 5), x < 32 ? before[size_t(5 * 64 + x)] : DesignPixel(4)) << x;
}

TEST(Marquee, RectangleDrawsFourEdgesAndRestoresTheScreen) {
    Screen s;
    const std::vector<uint8_t> before = s.Pixels();
    TMarquee marquee;
    EXPECT_FALSE(marquee.Shown());
    marquee.SaveRect(s.dc, {10, 5, 30, 25});
    ASSERT_TRUE(marquee.Shown());
    marquee.DrawRect(s.dc, kBlack);
    // Each edge leaves out its own start, so the horizontal ones cover 11 to 30 and the vertical
    // ones below cover 6 to 25.
    for (int32_t x = 11; x <= 30; ++x) {
        EXPECT_EQ(s.bitmap.Pixel(x, 5), kPixelBlack) << x;
        EXPECT_EQ(s.bitmap.Pixel(x, 25), kPixelBlack) << x;
    }
    for (int32_t y = 6; y <= 25; ++y) {
        EXPECT_EQ(s.bitmap.Pixel(10, y), kPixelBlack) << y;
        EXPECT_EQ(s.bitmap.Pixel(30, y), kPixelBlack) << y;
    }
    // The start corner is no edge's point.
    EXPECT_EQ(s.bitmap.Pixel(10, 5), before[size_t(5 * 64 + 10)]);

    // The edges were saved together before any was drawn, so a pixel that two edges share holds
    // the screen's own value in both, and the order of restoring them cannot matter.
    marquee.RestoreRect(s.dc);
    EXPECT_FALSE(marquee.Shown());
    EXPECT_EQ(s.Pixels(), before);

    // Restoring or drawing an empty marquee does nothing.
    s.dc.FillRect({0, 0, 64, 48}, PaletteIndex(8));
    const std::vector<uint8_t> filled = s.Pixels();
    marquee.RestoreRect(s.dc);
    marquee.DrawRect(s.dc, kBlack);
    EXPECT_EQ(s.Pixels(), filled);
}

TEST(Marquee, RectangleOfWidthZeroHasEmptyTopAndBottom) {
    Screen s;
    const std::vector<uint8_t> before = s.Pixels();
    TMarquee marquee;
    marquee.SaveRect(s.dc, {20, 4, 20, 14});
    ASSERT_TRUE(marquee.Shown());
    EXPECT_EQ(marquee.TopEdge->Length, 0);
    EXPECT_EQ(marquee.BottomEdge->Length, 0);
    // Left and right lie on the same column here, so each of its ten pixels is saved and restored
    // twice.
    EXPECT_EQ(marquee.LeftEdge->Length, 10);
    EXPECT_EQ(marquee.RightEdge->Length, 10);
    marquee.DrawRect(s.dc, kBlack);
    for (int32_t y = 0; y < 48; ++y)
        for (int32_t x = 0; x < 64; ++x) {
            const bool onEdge = x == 20 && y >= 5 && y <= 14;
            // The random background has black pixels of its own, so black is expected on the edge
            // or where it was black before.
            EXPECT_EQ(s.bitmap.Pixel(x, y) == kPixelBlack,
                      onEdge || before[size_t(y * 64 + x)] == kPixelBlack)
                << x << "," << y;
        }
    marquee.RestoreRect(s.dc);
    EXPECT_EQ(s.Pixels(), before);
}

TEST(Marquee, ADragOfManyStepsLeavesTheScreenAsItWas) {
    Screen s(80, 60);
    const std::vector<uint8_t> before = s.Pixels();
    TMarquee marquee;
    std::mt19937 random(3);
    for (int step = 0; step < 200; ++step) {
        // Gives -5 to 84 across and -5 to 64 down on an 80 by 60 bitmap, so rectangles may be
        // reversed, empty or partly outside.
        const int32_t l = int32_t(random() % 90) - 5, t = int32_t(random() % 70) - 5;
        const int32_t r = int32_t(random() % 90) - 5, b = int32_t(random() % 70) - 5;
        // Restoring comes before saving, or the new save would read the old outline's black
        // pixels. On the first step the marquee is empty and this does nothing.
        marquee.RestoreRect(s.dc);
        marquee.SaveRect(s.dc, {l, t, r, b});
        marquee.DrawRect(s.dc, kBlack);
    }
    // A second SaveRect without a restore restores the shown one first.
    marquee.SaveRect(s.dc, {1, 1, 50, 50});
    marquee.DrawRect(s.dc, PaletteIndex(3));
    marquee.RestoreRect(s.dc);
    EXPECT_EQ(s.Pixels(), before);
}

} // namespace
} // namespace lw
