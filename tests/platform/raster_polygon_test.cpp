/*
 * Draws polygons and rectangles through TDeviceContext and compares the pixels with pictures or
 * with a rule for each pixel. The first part builds cell images from two triangles with
 * CellTriangles and checks that they leave no hole and meet along a regular diagonal. The next
 * part looks at the fill alone and the outline alone by switching off the pen or the brush. The
 * rectangle table and the rule tests after it add pen widths, reversed and empty rectangles,
 * invert mode, the origin and clipping.
 */
#include <gtest/gtest.h>

#include "platform/raster/device_context.h"
#include "raster_picture.h"

namespace lw {
namespace {

using test::Picture;
using Rows = std::vector<std::string>;

constexpr uint8_t kUpper = 1; // '#'
constexpr uint8_t kLower = 2; // 'o'

// The two triangles of a cell image, each filled and outlined in its own
// colour, upper first, as the cell-image code draws them.
TBitmap CellTriangles(int32_t w, int32_t h, bool rising) {
    // Some corners lie at -1 or at w and h, outside the image, and the bitmap edge cuts those
    // parts off. The order of drawing matters: in a falling square cell both outlines run over the
    // diagonal x == y, and the lower triangle keeps it because it is drawn second.
    TBitmap image(w, h, 0);
    TDeviceContext dc(image);
    // Pen and brush share the colour because the fill leaves out right and bottom edges, which the
    // outline then adds. The span refers to the array behind the initializer list, which lives
    // until the call to triangle has ended.
    auto triangle = [&](std::initializer_list<TPoint> points, uint8_t colour) {
        dc.SetPen(TPen::Solid(TColour::Pixel(colour)));
        dc.SetBrush(TBrush::Solid(TColour::Pixel(colour)));
        dc.Polygon(std::span<const TPoint>(points.begin(), points.size()));
    };
    if (!rising) {
        triangle({{-1, -1}, {w - 1, -1}, {w - 1, h - 1}}, kUpper);
        triangle({{-1, -1}, {w, h}, {-1, h}}, kLower);
    } else {
        // In a square cell these two hypotenuses are neighbours and do not overlap: the upper one
        // lies on x + y = w - 2, the lower one on x + y = w - 1.
        triangle({{-1, -1}, {w - 1, -1}, {-1, h - 1}}, kUpper);
        triangle({{w, -1}, {w, h}, {-1, h}}, kLower);
    }
    return image;
}

struct TTriangleCase {
    int32_t W, H;
};

class RasterCellTriangles : public ::testing::TestWithParam<TTriangleCase> {};

TEST_P(RasterCellTriangles, CoverTheWholeImageWithOneSplitPerRow) {
    const auto [w, h] = GetParam();
    for (bool rising : {false, true}) {
        const TBitmap image = CellTriangles(w, h, rising);
        // A split can be 0 to w. Starting just outside that range lets the first row pass the
        // monotonic check in either direction.
        int previousSplit = rising ? w + 1 : -1;
        for (int y = 0; y < h; ++y) {
            // falling: lower colour on the left part of the row, upper right;
            // rising: upper left, lower right. Exactly one change per row.
            int split = 0;
            // Counts the leading run of the left-hand colour; it reaches w when the whole row has
            // that colour. For 8 x 6 the falling splits are 1, 3, 4, 5, 7 and 8, the rising ones
            // 7, 5, 4, 3, 1 and 0. The loop below demands the other colour for the rest of the
            // row, so an unpainted 0 fails as well.
            while (split < w && image.Pixel(split, y) == (rising ? kUpper : kLower))
                ++split;
            for (int x = split; x < w; ++x)
                ASSERT_EQ(image.Pixel(x, y), rising ? kLower : kUpper)
                    << w << "x" << h << (rising ? " rising" : " falling") << " at " << x << ","
                    << y;
            // the diagonal moves monotonically down the image
            if (rising)
                EXPECT_LE(split, previousSplit) << y;
            else
                EXPECT_GE(split, previousSplit) << y;
            previousSplit = split;
        }
        // the corner pixels: the lower triangle has the bottom-left one
        EXPECT_EQ(image.Pixel(0, h - 1), kLower);
        EXPECT_EQ(image.Pixel(w - 1, h - 1), kLower);
        EXPECT_EQ(image.Pixel(rising ? 0 : w - 1, 0), kUpper);
    }
}

// With equal sides the diagonals move one pixel per row and need no rounding, so the split can be
// stated exactly. For w = 2 the falling rows are o# and oo, the rising ones #o and oo.
TEST(RasterCellTrianglesSquare, SplitOnTheExactDiagonal) {
    for (int32_t w : {2, 6, 8, 12, 24}) {
        const TBitmap falling = CellTriangles(w, w, false);
        const TBitmap rising = CellTriangles(w, w, true);
        for (int y = 0; y < w; ++y)
            for (int x = 0; x < w; ++x) {
                // the falling diagonal (x == y) belongs to the lower triangle
                EXPECT_EQ(falling.Pixel(x, y), y >= x ? kLower : kUpper)
                    << w << ": " << x << "," << y;
                // the image's anti-diagonal (x + y == w - 1) too
                EXPECT_EQ(rising.Pixel(x, y), x + y >= w - 1 ? kLower : kUpper)
                    << w << ": " << x << "," << y;
            }
    }
}

// The list has square, wide and high cells, so the diagonal is stepped along x as well as along y.
// The names, such as 8x6, must be unique, so a size can be listed once.
INSTANTIATE_TEST_SUITE_P(
    Sizes, RasterCellTriangles,
    ::testing::Values(TTriangleCase{6, 6}, TTriangleCase{8, 8}, TTriangleCase{12, 12},
                      TTriangleCase{24, 24}, TTriangleCase{8, 6}, TTriangleCase{6, 8},
                      TTriangleCase{12, 7}, TTriangleCase{5, 9}, TTriangleCase{2, 2}),
    [](const ::testing::TestParamInfo<TTriangleCase>& info) {
        return std::to_string(info.param.W) + "x" + std::to_string(info.param.H);
    });

TEST(RasterCellTrianglesPictures, NonSquareCells) {
    // The lower hypotenuse runs from (-1, -1) to (8, 6), 9 across and 7 down. At x = 0 the drop
    // 7/9 rounds to 1, which is row 0; at x = 1 it is 14/9, rounded to 2, row 1; at x = 2 it is
    // 21/9, still 2. So row 0 has one 'o' and row 1 has three.
    EXPECT_EQ(Picture(CellTriangles(8, 6, false)),
              (Rows{"o#######", "ooo#####", "oooo####", "ooooo###", "ooooooo#", "oooooooo"}));
    EXPECT_EQ(Picture(CellTriangles(8, 6, true)),
              (Rows{"#######o", "#####ooo", "####oooo", "###ooooo", "#ooooooo", "oooooooo"}));
    EXPECT_EQ(Picture(CellTriangles(6, 8, false)), (Rows{"o#####", "oo####", "oo####", "ooo###",
                                                         "oooo##", "ooooo#", "ooooo#", "oooooo"}));
}

TEST(RasterPolygon, InteriorSamplesIntegerPointsWithTheTopLeftRule) {
    // A rectangle as a polygon fills exactly the half-open rectangle.
    TBitmap bitmap(8, 6, 0);
    TDeviceContext dc(bitmap);
    dc.SetPen(TPen::None());
    dc.SetBrush(TBrush::Solid(TColour::Pixel(1)));
    // Columns 1 to 5 and rows 1 to 3 are filled: the left and top edges belong to the polygon, the
    // right and bottom edges do not. Two such boxes sharing an edge would therefore not both fill
    // it.
    const TPoint box[] = {{1, 1}, {6, 1}, {6, 4}, {1, 4}};
    dc.Polygon(box);
    EXPECT_EQ(Picture(bitmap),
              (Rows{"........", ".#####..", ".#####..", ".#####..", "........", "........"}));
}

TEST(RasterPolygon, EvenOddRuleLeavesDoublyEnclosedAreasOpen) {
    TBitmap bitmap(12, 12, 0);
    TDeviceContext dc(bitmap);
    dc.SetPen(TPen::None());
    dc.SetBrush(TBrush::Solid(TColour::Pixel(1)));
    // an outer square and an inner one traced in the same polygon
    const TPoint ring[] = {{1, 1}, {11, 1}, {11, 11}, {1, 11}, {1, 1},
                           {4, 4}, {8, 4},  {8, 8},   {4, 8},  {4, 4}};
    // Row 4 meets the outline at x = 1, 4, 8 and 11, and filling from the first to the second and
    // from the third to the fourth gives columns 1 to 3 and 8 to 10. Both squares run the same way
    // round, so a nonzero winding rule would fill the hole. The link between (1, 1) and (4, 4) is
    // travelled there and back and encloses nothing.
    dc.Polygon(ring);
    EXPECT_EQ(Picture(bitmap),
              (Rows{"............", ".##########.", ".##########.", ".##########.", ".###....###.",
                    ".###....###.", ".###....###.", ".###....###.", ".##########.", ".##########.",
                    ".##########.", "............"}));

    // A pentagram: the five points are filled, the centre is not.
    TBitmap star(12, 9, 0);
    TDeviceContext s(star);
    s.SetPen(TPen::None());
    s.SetBrush(TBrush::Solid(TColour::Pixel(1)));
    const TPoint points[] = {{6, 0}, {9, 8}, {1, 3}, {11, 3}, {3, 8}};
    s.Polygon(points);
    // Row 4 meets the edges at x = 2.6, 4.5, 7.5 and 9.4, so x = 6 lies between the second and
    // third and stays open.
    EXPECT_EQ(star.Pixel(6, 4), 0);
    EXPECT_EQ(star.Pixel(6, 1), 1);
    EXPECT_EQ(star.Pixel(2, 3), 1);
    EXPECT_EQ(star.Pixel(10, 3), 1);
    EXPECT_EQ(star.Pixel(4, 7), 1);
    EXPECT_EQ(star.Pixel(8, 7), 1);
}

TEST(RasterPolygon, OutlineIsTheClosedPolylineAndNullBrushLeavesTheInside) {
    TBitmap bitmap(7, 6, 0);
    TDeviceContext dc(bitmap);
    dc.SetPen(TPen::Solid(TColour::Pixel(1)));
    dc.SetBrush(TBrush::None());
    // The closing segment from (0, 5) to (0, 0) is added by Polygon. Each corner is the start of
    // one segment, so none is missing although the segments leave out their ends.
    const TPoint triangle[] = {{0, 0}, {5, 0}, {0, 5}};
    dc.Polygon(triangle);
    EXPECT_EQ(Picture(bitmap),
              (Rows{"######.", "#...#..", "#..#...", "#.#....", "##.....", "#......"}));
}

struct TRectangleCase {
    const char* Name;
    TPen Pen;
    TBrush Brush;
    TRect Rect;
    Rows Expected;
};

class RasterRectangle : public ::testing::TestWithParam<TRectangleCase> {};

TEST_P(RasterRectangle, CoversTheDocumentedPixels) {
    const TRectangleCase& c = GetParam();
    TBitmap bitmap(12, 9, 0);
    TDeviceContext dc(bitmap);
    dc.SetPen(c.Pen);
    dc.SetBrush(c.Brush);
    dc.Rectangle(c.Rect);
    EXPECT_EQ(Picture(bitmap), c.Expected);
}

const TPen kPen1 = TPen::Solid(TColour::Pixel(1));
const TBrush kBrush2 = TBrush::Solid(TColour::Pixel(2));

// The border follows the outermost pixels of the half-open rectangle: {2, 2, 9, 7} puts it on
// columns 2 and 8 and rows 2 and 6. Solid pens widen around those lines: width 3 covers columns 1
// to 3 and 7 to 9, width 2 covers 2 to 3 and 8 to 9. InsideFrame 2 stays within, on 2 to 3 and 7
// to 8. In DashDotBorder the pattern restarts at each corner: the top side sets columns 0 to 8 and
// leaves 9 and 10 open, and column 11 begins the right side.
INSTANTIATE_TEST_SUITE_P(
    Table, RasterRectangle,
    ::testing::Values(TRectangleCase{"OnePixelPen",
                                     kPen1,
                                     kBrush2,
                                     {2, 2, 9, 7},
                                     {"............", "............", "..#######...",
                                      "..#ooooo#...", "..#ooooo#...", "..#ooooo#...",
                                      "..#######...", "............", "............"}},
                      TRectangleCase{"ReversedCorners",
                                     kPen1,
                                     kBrush2,
                                     {9, 7, 2, 2},
                                     {"............", "............", "..#######...",
                                      "..#ooooo#...", "..#ooooo#...", "..#ooooo#...",
                                      "..#######...", "............", "............"}},
                      TRectangleCase{"NullBrush",
                                     kPen1,
                                     TBrush::None(),
                                     {2, 2, 9, 7},
                                     {"............", "............", "..#######...",
                                      "..#.....#...", "..#.....#...", "..#.....#...",
                                      "..#######...", "............", "............"}},
                      TRectangleCase{"NullPen",
                                     TPen::None(),
                                     kBrush2,
                                     {2, 2, 9, 7},
                                     {"............", "............", "..ooooooo...",
                                      "..ooooooo...", "..ooooooo...", "..ooooooo...",
                                      "..ooooooo...", "............", "............"}},
                      TRectangleCase{"Width3Pen",
                                     TPen::Solid(TColour::Pixel(1), 3),
                                     kBrush2,
                                     {2, 2, 9, 7},
                                     {"............", ".#########..", ".#########..",
                                      ".#########..", ".###ooo###..", ".#########..",
                                      ".#########..", ".#########..", "............"}},
                      TRectangleCase{"Width2Pen",
                                     TPen::Solid(TColour::Pixel(1), 2),
                                     kBrush2,
                                     {2, 2, 9, 7},
                                     {"............", "............", "..########..",
                                      "..########..", "..##oooo##..", "..##oooo##..",
                                      "..########..", "..########..", "............"}},
                      TRectangleCase{"InsideFrame2",
                                     TPen::InsideFrame(TColour::Pixel(1), 2),
                                     kBrush2,
                                     {2, 2, 9, 7},
                                     {"............", "............", "..#######...",
                                      "..#######...", "..##ooo##...", "..#######...",
                                      "..#######...", "............", "............"}},
                      TRectangleCase{"OneColumn",
                                     kPen1,
                                     kBrush2,
                                     {3, 1, 4, 6},
                                     {"............", "...#........", "...#........",
                                      "...#........", "...#........", "...#........",
                                      "............", "............", "............"}},
                      TRectangleCase{"Empty",
                                     kPen1,
                                     kBrush2,
                                     {3, 1, 3, 6},
                                     {"............", "............", "............",
                                      "............", "............", "............",
                                      "............", "............", "............"}},
                      TRectangleCase{"DashDotBorder",
                                     TPen::DashDot(TColour::Pixel(1)),
                                     kBrush2,
                                     {0, 0, 12, 9},
                                     {"#########..#", "#oooooooooo#", "#oooooooooo#",
                                      "#oooooooooo#", "#oooooooooo#", "#oooooooooo#",
                                      "#oooooooooo#", "#oooooooooo#", "#..#########"}}),
    [](const ::testing::TestParamInfo<TRectangleCase>& info) {
        return std::string(info.param.Name);
    });

TEST(RasterRectangleRules, InvertModeFlipsEachPixelOnceAndTwiceRestores) {
    for (const TPen& pen :
         {kPen1, TPen::Solid(TColour::Pixel(1), 4), TPen::InsideFrame(TColour::Pixel(1), 3)}) {
        TBitmap bitmap(20, 16, DesignPixel(40));
        TDeviceContext dc(bitmap);
        dc.SetDrawMode(EDrawMode::Invert);
        dc.SetPen(pen);
        dc.SetBrush(TBrush::None());
        dc.Rectangle(4, 3, 15, 12);
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 20; ++x) {
                const uint8_t v = bitmap.Pixel(x, y);
                // The operator ~ works on int, so without the cast the complement would be
                // negative and could not equal a uint8_t.
                EXPECT_TRUE(v == DesignPixel(40) || v == uint8_t(~DesignPixel(40)));
            }
        dc.Rectangle(4, 3, 15, 12);
        EXPECT_EQ(bitmap, TBitmap(20, 16, DesignPixel(40)));
    }
}

TEST(RasterRectangleRules, OriginAndClipApply) {
    TBitmap bitmap(8, 6, 0);
    TDeviceContext dc(bitmap);
    dc.SetOrigin({-2, 1});
    // The clip rectangle is in bitmap coordinates and does not move with the origin. It cuts the
    // rectangle at columns 2 to 6 down to 2 to 4; taken as logical coordinates it would let all
    // five through.
    dc.SetClipRect({0, 0, 5, 6});
    dc.SetPen(kPen1);
    dc.SetBrush(kBrush2);
    dc.Rectangle(0, 0, 5, 4); // bitmap (2, -1) .. (7, 3)
    EXPECT_EQ(Picture(bitmap),
              (Rows{"..#oo...", "..#oo...", "..###...", "........", "........", "........"}));
}

} // namespace
} // namespace lw
