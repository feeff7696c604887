/*
 * Checks which pixels a line takes when TDeviceContext draws it onto a small TBitmap. A table
 * gives a pen width, two end points and the whole expected bitmap as a character picture, and one
 * parameterised body draws and compares each case. The single tests after it cover what solid pens
 * in copy mode do not show: dash-dot patterns, the null pen, draw modes, clipping, huge
 * coordinates, the origin and polylines. Each test makes its own bitmaps and contexts, so none
 * relies on the order in which they run.
 */
#include <gtest/gtest.h>

#include "platform/raster/device_context.h"
#include "raster_picture.h"

namespace lw {
namespace {

using test::Picture;

// One row of the table. Expected must hold 8 strings of 12 characters, since the test body draws
// on a 12 x 8 bitmap and compares the complete picture, so a stray pixel anywhere fails the case.
struct TLineCase {
    const char* Name;
    TPoint A, B;
    int32_t Width;
    std::vector<std::string> Expected;
};

class RasterLine : public ::testing::TestWithParam<TLineCase> {};

TEST_P(RasterLine, CoversTheDocumentedPixels) {
    const TLineCase& c = GetParam();
    TBitmap bitmap(12, 8, 0);
    TDeviceContext dc(bitmap);
    dc.SetPen(TPen::Solid(TColour::Pixel(1), c.Width));
    dc.Line(c.A, c.B);
    EXPECT_EQ(Picture(bitmap), c.Expected);
    // The current position ends on B although B itself is not painted. The zero-length cases,
    // which draw nothing, must leave it there too.
    EXPECT_EQ(dc.Position(), c.B);
}

// 1-pixel lines: Bresenham from A up to but not including B, minor axis
// rounded with halves away from A. Wide pens: p x p squares on those points,
// offsets -(p-1)/2 .. p/2.
INSTANTIATE_TEST_SUITE_P(
    Table, RasterLine,
    ::testing::Values(TLineCase{"Horizontal",
                                {1, 1},
                                {6, 1},
                                1,
                                {"............", ".#####......", "............", "............",
                                 "............", "............", "............", "............"}},
                      TLineCase{"HorizontalBackwards",
                                {6, 1},
                                {1, 1},
                                1,
                                {"............", "..#####.....", "............", "............",
                                 "............", "............", "............", "............"}},
                      TLineCase{"Vertical",
                                {2, 0},
                                {2, 4},
                                1,
                                {"..#.........", "..#.........", "..#.........", "..#.........",
                                 "............", "............", "............", "............"}},
                      TLineCase{"Diagonal",
                                {0, 0},
                                {4, 4},
                                1,
                                {"#...........", ".#..........", "..#.........", "...#........",
                                 "............", "............", "............", "............"}},
                      TLineCase{"Shallow",
                                {0, 0},
                                {8, 3},
                                1,
                                {"##..........", "..##........", "....###.....", ".......#....",
                                 "............", "............", "............", "............"}},
                      TLineCase{"ShallowBackwards",
                                {8, 3},
                                {0, 0},
                                1,
                                {".#..........", "..###.......", ".....##.....", ".......##...",
                                 "............", "............", "............", "............"}},
                      TLineCase{"Steep",
                                {1, 0},
                                {3, 7},
                                1,
                                {".#..........", ".#..........", "..#.........", "..#.........",
                                 "..#.........", "..#.........", "...#........", "............"}},
                      TLineCase{"ZeroLength",
                                {3, 3},
                                {3, 3},
                                1,
                                {"............", "............", "............", "............",
                                 "............", "............", "............", "............"}},
                      TLineCase{"ZeroLengthWide",
                                {3, 3},
                                {3, 3},
                                4,
                                {"............", "............", "............", "............",
                                 "............", "............", "............", "............"}},
                      TLineCase{"Width3Horizontal",
                                {2, 3},
                                {7, 3},
                                3,
                                {"............", "............", ".#######....", ".#######....",
                                 ".#######....", "............", "............", "............"}},
                      TLineCase{"Width4Horizontal",
                                {2, 3},
                                {7, 3},
                                4,
                                {"............", "............", ".########...", ".########...",
                                 ".########...", ".########...", "............", "............"}},
                      TLineCase{"Width2Diagonal",
                                {1, 1},
                                {6, 5},
                                2,
                                {"............", ".##.........", ".###........", "..####......",
                                 "...####.....", ".....##.....", "............", "............"}},
                      TLineCase{"Width3Steep",
                                {3, 1},
                                {5, 6},
                                3,
                                {"..###.......", "..###.......", "..####......", "..####......",
                                 "...####.....", "...####.....", "....###.....", "............"}},
                      TLineCase{"Width3Upward",
                                {5, 6},
                                {3, 1},
                                3,
                                {"............", "..###.......", "..####......", "..####......",
                                 "...####.....", "...####.....", "....###.....", "....###....."}},
                      TLineCase{"PartlyOutside",
                                {-3, -1},
                                {5, 3},
                                1,
                                {"............", "##..........", "..##........", "....#.......",
                                 "............", "............", "............", "............"}}),
    [](const ::testing::TestParamInfo<TLineCase>& info) { return std::string(info.param.Name); });

// The pattern repeats after 9 + 6 + 3 + 6 = 24 points and counts from the start of the line, not
// from the bitmap edge. The 50 points give two full periods, and the last two, k = 48 and 49,
// begin the third, hence the closing ## before eight untouched pixels.
TEST(RasterLineRules, DashDotPatternIsNineOnSixOffThreeOnSixOff) {
    TBitmap bitmap(60, 1, 0);
    TDeviceContext dc(bitmap);
    dc.SetPen(TPen::DashDot(TColour::Pixel(1)));
    dc.Line(2, 0, 52, 0); // points x = 2 .. 51, k = x - 2
    EXPECT_EQ(Picture(bitmap)[0], "..#########......###......#########......###......##........");
}

TEST(RasterLineRules, DashDotGapsTakeTheBackgroundWhenOpaque) {
    TBitmap bitmap(30, 1, 0);
    TDeviceContext dc(bitmap);
    dc.SetPen(TPen::DashDot(TColour::Pixel(1)));
    // With true the gaps are painted in the background pixel 2, shown as 'o'. The 30 points split
    // into 9 pen, 6 background, 3 pen, 6 background and 6 pen.
    dc.SetBackground(TColour::Pixel(2), true);
    dc.Line(0, 0, 30, 0);
    EXPECT_EQ(Picture(bitmap)[0], "#########oooooo###oooooo######");
}

// The line is 30 high and 3 wide, so y is the major axis and each row holds one point. Reducing
// each row to one character shows the pattern along y: 9 on, 6 off, 3 on, 6 off and the first 6 of
// the next period.
TEST(RasterLineRules, DashDotRunsAlongTheMajorAxisOfSlantedLines) {
    TBitmap bitmap(4, 30, 0);
    TDeviceContext dc(bitmap);
    dc.SetPen(TPen::DashDot(TColour::Pixel(1)));
    dc.Line(0, 0, 3, 30);
    std::string along;
    for (int y = 0; y < 30; ++y) {
        int set = 0;
        for (int x = 0; x < 4; ++x)
            set += bitmap.Pixel(x, y);
        along += set ? '#' : '.';
    }
    EXPECT_EQ(along, "#########......###......######");
}

// The 18 points reach k = 17, past the first gap at k = 9 to 14. With 3 x 3 squares a dashed pen
// would leave k = 10 to 13 open, so equal bitmaps show that the wide pen ignores the pattern.
TEST(RasterLineRules, WideDashDotPensDrawSolid) {
    TBitmap dashed(20, 5, 0), solid(20, 5, 0);
    TDeviceContext a(dashed), b(solid);
    a.SetPen({EPenStyle::DashDot, 3, TColour::Pixel(1)});
    b.SetPen(TPen::Solid(TColour::Pixel(1), 3));
    a.Line(1, 2, 19, 2);
    b.Line(1, 2, 19, 2);
    EXPECT_EQ(dashed, solid);
}

// A null pen may skip the drawing but not the update of the position, so both are checked.
TEST(RasterLineRules, NullPenDrawsNothingButMoves) {
    TBitmap bitmap(8, 8, 0);
    TDeviceContext dc(bitmap);
    dc.SetPen(TPen::None());
    dc.Line(0, 0, 7, 7);
    EXPECT_EQ(bitmap, TBitmap(8, 8, 0));
    EXPECT_EQ(dc.Position(), (TPoint{7, 7}));
}

TEST(RasterLineRules, InvertModeFlipsEveryCoveredPixelExactlyOnce) {
    // A 4-pixel pen in invert mode, as the palette strip's selection mark:
    // the squares overlap along the line, yet each pixel flips once, and the
    // same line again restores the picture.
    TBitmap bitmap(16, 12, 0);
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 16; ++x)
            bitmap.SetPixel(x, y, uint8_t(DesignPixel((x * 7 + y) % 220)));
    const TBitmap before = bitmap;
    TDeviceContext dc(bitmap);
    dc.SetDrawMode(EDrawMode::Invert);
    dc.SetPen(TPen::Solid(TColour::Pixel(9), 4));
    dc.Line(2, 2, 13, 9);
    int changed = 0;
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 16; ++x) {
            const uint8_t now = bitmap.Pixel(x, y), was = before.Pixel(x, y);
            // A flipped byte v becomes 255 - v, which cannot equal v because 255 is odd. So one
            // flip shows as a change, while a pixel flipped twice by overlapping squares would
            // look untouched.
            if (now != was) {
                ++changed;
                EXPECT_EQ(now, uint8_t(255 - was)) << x << "," << y;
            }
        }
    // the same footprint as a copy-mode line
    TBitmap footprint(16, 12, 0);
    TDeviceContext f(footprint);
    f.SetPen(TPen::Solid(TColour::Pixel(1), 4));
    f.Line(2, 2, 13, 9);
    int covered = 0;
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 16; ++x) {
            covered += footprint.Pixel(x, y);
            // The copy-mode footprint exposes a pixel flipped an even number of times: it would be
            // covered there but unchanged here.
            EXPECT_EQ(footprint.Pixel(x, y) == 1, bitmap.Pixel(x, y) != before.Pixel(x, y));
        }
    EXPECT_EQ(changed, covered);
    // Keeps the comparisons above from passing on two nearly empty pictures. The 11 squares cover
    // 74 pixels: 16 for the first, then 7 for each of 6 diagonal steps and 4 for each of 4
    // horizontal ones.
    EXPECT_GT(covered, 40);
    dc.Line(2, 2, 13, 9);
    EXPECT_EQ(bitmap, before);
}

TEST(RasterLineRules, DrawModesCombinePenAndPixel) {
    struct TCase {
        EDrawMode Mode;
        uint8_t Expected;
    };
    // With pixel 0x63 and pen 0x0F, Copy takes the pen, Invert ignores it and gives 255 - 0x63 =
    // 0x9C, Xor gives 0x63 ^ 0x0F = 0x6C, and White and Black give constants. The five results
    // differ, so one mode cannot pass for another.
    const TCase cases[] = {{EDrawMode::Copy, 0x0F},
                           {EDrawMode::Invert, 0x9C},
                           {EDrawMode::Xor, 0x6C},
                           {EDrawMode::White, 0xFF},
                           {EDrawMode::Black, 0x00}};
    for (const TCase& c : cases) {
        // Each mode needs a fresh bitmap, since the results of Invert and Xor depend on the pixel
        // that is already there.
        TBitmap bitmap(3, 1, 0x63);
        TDeviceContext dc(bitmap);
        dc.SetDrawMode(c.Mode);
        dc.SetPen(TPen::Solid(TColour::Pixel(0x0F)));
        dc.Line(0, 0, 2, 0);
        EXPECT_EQ(bitmap.Pixel(0, 0), c.Expected) << int(c.Mode);
        EXPECT_EQ(bitmap.Pixel(1, 0), c.Expected) << int(c.Mode);
        EXPECT_EQ(bitmap.Pixel(2, 0), 0x63) << int(c.Mode); // end point excluded
    }
}

// Draws each line without and with a clip rectangle and expects the clipped picture to be the full
// one cut to that rectangle. Shortening a line to the rectangle and starting afresh from the cut
// point would restart the rounding and could shift pixels. At widths 2 and 5 a square placed on a
// point outside the rectangle can still reach into it, and those pixels count as well.
TEST(RasterLineRules, ClippingNeverChangesWhichPixelsALineTakes) {
    const TPoint lines[][2] = {{{-20, -7}, {45, 31}}, {{40, 2}, {-5, 25}}, {{3, -30}, {9, 60}},
                               {{-8, 12}, {50, 12}},  {{35, 40}, {2, -9}}, {{-4, 28}, {44, 3}}};
    for (int width : {1, 2, 5}) {
        for (const auto& line : lines) {
            TBitmap full(40, 30, 0);
            TDeviceContext a(full);
            a.SetPen(TPen::Solid(TColour::Pixel(1), width));
            a.Line(line[0], line[1]);

            TBitmap clipped(40, 30, 0);
            TDeviceContext b(clipped);
            b.SetPen(TPen::Solid(TColour::Pixel(1), width));
            // Left, top, right and bottom, the last two excluded: columns 7 to 28 and rows 5 to 20
            // may be drawn.
            b.SetClipRect({7, 5, 29, 21});
            b.Line(line[0], line[1]);
            for (int y = 0; y < 30; ++y)
                for (int x = 0; x < 40; ++x) {
                    const bool inside = x >= 7 && x < 29 && y >= 5 && y < 21;
                    ASSERT_EQ(clipped.Pixel(x, y), inside ? full.Pixel(x, y) : 0)
                        << "width " << width << " at " << x << "," << y;
                }
        }
    }
}

// Walking such lines point by point from the start would take billions of steps. The second one
// spans 4000000000 rows, more than a signed 32-bit integer holds, so coordinate differences need a
// wider type.
TEST(RasterLineRules, HugeCoordinatesDrawOnlyTheVisiblePart) {
    TBitmap bitmap(10, 10, 0);
    TDeviceContext dc(bitmap);
    dc.SetPen(TPen::Solid(TColour::Pixel(1)));
    dc.Line(-1000000000, 5, 1000000000, 5);
    dc.Line(3, -2000000000, 3, 2000000000);
    EXPECT_EQ(Picture(bitmap)[5], "##########");
    for (int y = 0; y < 10; ++y)
        EXPECT_EQ(bitmap.Pixel(3, y), 1);
}

TEST(RasterLineRules, HugeSlantedLinesAndPolygonsKeepTheirExactPixels) {
    // A line from far outside through the bitmap: the visible pixels are those
    // of the same line drawn from a nearby point on it.
    TBitmap far(20, 20, 0), near(20, 20, 0);
    TDeviceContext a(far), b(near);
    a.SetPen(TPen::Solid(TColour::Pixel(1)));
    b.SetPen(TPen::Solid(TColour::Pixel(1)));
    // At x = 1 this line is at step 2000000001 and the nearby one at step 21. Both then lie
    // halfway between rows 0 and 1 and round away from the start, to row 1. Step times height
    // reaches about 4 * 10^18 here, which still fits a signed 64-bit integer.
    a.Line(-2000000000, -1000000000, 2000000020, 1000000010); // slope exactly 1/2
    b.Line(-20, -10, 40, 20);
    EXPECT_EQ(far, near);

    TBitmap filled(10, 10, 0);
    TDeviceContext f(filled);
    f.SetPen(TPen::None());
    f.SetBrush(TBrush::Solid(TColour::Pixel(1)));
    const TPoint huge[] = {{-2000000000, -2000000000},
                           {2000000000, -2000000000},
                           {2000000000, 2000000000},
                           {-2000000000, 2000000000}};
    f.Polygon(huge);
    EXPECT_EQ(filled, TBitmap(10, 10, 1));
}

TEST(RasterLineRules, OriginShiftsLogicalPointsOntoTheBitmap) {
    TBitmap bitmap(8, 4, 0);
    TDeviceContext dc(bitmap);
    // The origin is subtracted: logical (12, 6) lands on bitmap (12 - 10, 6 - 5) = (2, 1), and the
    // three points run on from there.
    dc.SetOrigin({10, 5});
    dc.SetPen(TPen::Solid(TColour::Pixel(1)));
    dc.Line(12, 6, 15, 6);
    EXPECT_EQ(Picture(bitmap),
              (std::vector<std::string>{"........", "..###...", "........", "........"}));
}

TEST(RasterLineRules, PolylineDrawsEachSegmentWithoutItsEndPoint) {
    TBitmap bitmap(6, 4, 0);
    TDeviceContext dc(bitmap);
    dc.SetPen(TPen::Solid(TColour::Pixel(1)));
    // This position is away from all the points. Polyline neither starts from it nor moves it, so
    // it must still be (5, 3) at the end, and that pixel must stay empty.
    dc.MoveTo(5, 3);
    // Each segment leaves out its end, which the next one draws as its start. So the corners (4,
    // 0) and (4, 3) are set, and the last point (0, 3) stays empty.
    const TPoint points[] = {{0, 0}, {4, 0}, {4, 3}, {0, 3}};
    dc.Polyline(points);
    EXPECT_EQ(Picture(bitmap), (std::vector<std::string>{"#####.", "....#.", "....#.", ".####."}));
    EXPECT_EQ(dc.Position(), (TPoint{5, 3}));
}

} // namespace
} // namespace lw
