// The strip's slots, swatches, mark, arrows and hit test; the places of the
// strip, the Colour Change window and the chart pop-up; the chart's cells.
#include <gtest/gtest.h>

#include <set>
#include <utility>

#include "palette/ui/palette_geometry.h"
#include "platform/raster/device_context.h"

namespace lw::test {
namespace {

// Pitch 20.25 (a 1053-pixel strip): slots do not all have the same width.
constexpr double kPitch = 20.25;

TEST(StripGeometry, SlotsAndSwatchesTruncateTheirEnds) {
    TStripGeometry g{false, kPitch};
    struct Case {
        int Index;
        int32_t SlotStart;
        TRect Swatch; // of visible position Index
    };
    const Case cases[] = {
        // slot 1 = 20..40; swatch 0 from 20 + 2 to trunc(40.5 - 2) = 38
        {0, 0, {22, 2, 38, 16}},        {1, 20, {42, 2, 58, 16}},
        {2, 40, {62, 2, 79, 16}}, // trunc(60.75) + 2 = 62, trunc(81 - 2) = 79
        {3, 60, {83, 2, 99, 16}}, // trunc(81) + 2, trunc(101.25 - 2)
        {49, 992, {1014, 2, 1030, 16}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(g.SlotStart(c.Index), c.SlotStart) << c.Index;
        EXPECT_EQ(g.SwatchRect(c.Index), c.Swatch) << c.Index;
    }
    EXPECT_EQ(g.SlotStart(52), 1053);

    TStripGeometry v{true, kPitch};
    EXPECT_EQ(v.SwatchRect(2), (TRect{2, 62, 16, 79}));
}

TEST(StripGeometry, ArrowsFillTheEndSlots) {
    TStripGeometry h{false, kPitch};
    EXPECT_EQ(h.FirstArrowRect(), (TRect{0, 0, 20, 18}));
    EXPECT_EQ(h.LastArrowRect(), (TRect{1032, 0, 1052, 18})); // trunc(51 * 20.25) = 1032
    TStripGeometry v{true, kPitch};
    EXPECT_EQ(v.FirstArrowRect(), (TRect{0, 0, 18, 20}));
    EXPECT_EQ(v.LastArrowRect(), (TRect{0, 1032, 18, 1052}));
}

TEST(StripGeometry, HitTestTable) {
    TStripGeometry h{false, kPitch};
    struct Case {
        TPoint Point;
        int Scroll;
        TStripHit Hit;
    };
    const Case cases[] = {
        {{0, 9}, 0, {EStripPart::FirstArrow, -1}},
        {{20, 9}, 0, {EStripPart::FirstArrow, -1}}, // 20 / 20.25 is still slot 0
        {{-7, 9}, 0, {EStripPart::FirstArrow, -1}}, // captured, left of the strip
        {{21, 9}, 0, {EStripPart::Swatch, 0}},
        {{21, 900}, 0, {EStripPart::Swatch, 0}}, // across is not looked at
        {{41, 0}, 0, {EStripPart::Swatch, 1}},
        {{41, 0}, 37, {EStripPart::Swatch, 38}},
        {{1032, 9}, 0, {EStripPart::Swatch, 49}}, // trunc(1032 / 20.25) = 50
        {{1032, 9}, 170, {EStripPart::Swatch, 219}},
        {{1033, 9}, 170, {EStripPart::LastArrow, -1}},
        {{5000, 9}, 10, {EStripPart::LastArrow, -1}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(h.HitTest(c.Point, c.Scroll), c.Hit) << c.Point.X << "," << c.Point.Y;

    TStripGeometry v{true, kPitch};
    EXPECT_EQ(v.HitTest({9, 45}, 3), (TStripHit{EStripPart::Swatch, 4}));
    EXPECT_EQ(v.HitTest({500, 5}, 3), (TStripHit{EStripPart::FirstArrow, -1}));
}

// Pixels covered by the four mark lines, each counted per line.
std::vector<std::pair<TPoint, int>> MarkCoverage(const TStripGeometry& g, int p) {
    std::vector<std::pair<TPoint, int>> covered;
    for (int line = 0; line < 4; ++line) {
        TBitmap b(1400, 1400, 0);
        TDeviceContext dc(b);
        dc.SetPen(TPen::Solid(TColour::Pixel(1), kMarkPenWidth));
        const TSegment s = g.MarkLines(p)[line];
        dc.Line(s.From, s.To);
        for (int32_t y = 0; y < b.Height(); ++y)
            for (int32_t x = 0; x < b.Width(); ++x)
                if (b.Pixel(x, y) != 0) covered.push_back({{x, y}, line});
    }
    return covered;
}

TEST(StripGeometry, MarkLinesAsGiven) {
    TStripGeometry h{false, kPitch};
    // a = trunc(3 * 20.25) = 60, b = trunc(4 * 20.25) = 81
    const auto lines = h.MarkLines(2);
    EXPECT_EQ(lines[0], (TSegment{{62, 2}, {79, 2}}));
    EXPECT_EQ(lines[1], (TSegment{{62, 16}, {79, 16}}));
    EXPECT_EQ(lines[2], (TSegment{{62, 6}, {62, 12}}));
    EXPECT_EQ(lines[3], (TSegment{{79, 12}, {79, 6}}));
    TStripGeometry v{true, kPitch};
    const auto vl = v.MarkLines(2);
    EXPECT_EQ(vl[0], (TSegment{{2, 62}, {2, 79}}));
    EXPECT_EQ(vl[2], (TSegment{{6, 62}, {12, 62}}));
    EXPECT_EQ(vl[3], (TSegment{{12, 79}, {6, 79}}));
}

// Inverting twice must restore every pixel, and the mark must stay off the
// neighbouring swatches.
TEST(StripGeometry, MarkLinesNeverOverlapAndStayOffTheNeighbours) {
    for (bool vertical : {false, true}) {
        for (double pitch : {kPitch, 18.0, 24.9}) {
            TStripGeometry g{vertical, pitch};
            for (int p : {0, 1, 25, 49}) {
                std::set<std::pair<int32_t, int32_t>> seen;
                for (const auto& [pt, line] : MarkCoverage(g, p)) {
                    EXPECT_TRUE(seen.insert({pt.X, pt.Y}).second)
                        << "pixel " << pt.X << "," << pt.Y << " twice, p " << p;
                    for (int n : {p - 1, p + 1}) {
                        if (n < 0 || n >= kStripSwatches) continue;
                        EXPECT_FALSE(g.SwatchRect(n).Contains(pt)) << "neighbour " << n;
                    }
                }
                EXPECT_FALSE(seen.empty());
            }
        }
    }
}

TEST(StripPlacement, AlongTheBottomOrTheRightEdge) {
    // 1078 x 700 client, margin 24: L = 1078 - 24 - 1 = 1053, Pitch 20.25.
    const TStripPlacement h = StripPlacement(false, {1078, 700}, 24);
    EXPECT_DOUBLE_EQ(h.Pitch, 20.25);
    EXPECT_EQ(h.Bounds, (TRect{25, 682, 25 + 1053, 700}));

    // Vertical: L = 678 - 2 = 676, Pitch 13, height trunc(52P - 1) + 1 = 676.
    const TStripPlacement v = StripPlacement(true, {1078, 678}, 24);
    EXPECT_DOUBLE_EQ(v.Pitch, 13.0);
    EXPECT_EQ(v.Bounds, (TRect{1060, 2, 1078, 678}));
    EXPECT_EQ(StripPlacement(false, {1078, 678}, 24).Bounds.Top, 660);

    // Margin 48 (larger cells) moves the horizontal strip right.
    EXPECT_EQ(StripPlacement(false, {1078, 700}, 48).Bounds.Left, 49);
    // A window too small for a strip gives no negative pitch.
    EXPECT_GE(StripPlacement(false, {10, 10}, 24).Pitch, 0.0);
}

TEST(StripPlacement, ColourChangeAndChartPopupFrames) {
    EXPECT_EQ(ColourChangeFrame(false, {1000, 700}), TRect::FromSize(700, 532, 300, 150));
    EXPECT_EQ(ColourChangeFrame(true, {1000, 700}), TRect::FromSize(682, 550, 300, 150));
    // W50 = (1024 - 24) / 50 = 20; width trunc(50 * 20 + 1) = 1001; bottom on the strip.
    EXPECT_EQ(ChartPopupFrame({1024, 700}, 24), TRect::FromSize(24, 448, 1001, 234));
}

TEST(ChartGeometry, RowUnderThePoint) {
    const double w = 19.5;
    struct Case {
        TPoint Point;
        int Last;
        int Row;
    };
    const Case cases[] = {
        {{0, 0}, -1, 0},       {{19, 17}, -1, 0},     {{20, 17}, -1, 1},
        {{0, 18}, -1, 50},     {{974, 125}, -1, 349}, // line 6, column 49
        {{190, 126}, 12, 359},                        // line 7, column 9
        {{195, 126}, 12, 360},                        // the catalogue's rows follow
        {{746, 164}, 12, 488},                        // line 9, column 38: the last row
        {{765, 164}, 12, 12},                         // past the last row: keeps the last
        {{500, 400}, 77, 77},                         // far below the chart
        {{975, 5}, 3, 3},                             // right of the 50 columns
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ChartRowAt(c.Point, w, kChartRowHeight, c.Last), c.Row)
            << c.Point.X << "," << c.Point.Y;
    }
    EXPECT_EQ(ChartRowAt({5, 5}, 0.0, kChartRowHeight, 4), 4) << "before the first paint";
}

TEST(ChartGeometry, CellsRoundTheirEdges) {
    const double w = 19.5;
    EXPECT_EQ(ChartCellRect(0, w), (TRect{0, 0, 20, 18}));  // round(19.5) = 20
    EXPECT_EQ(ChartCellRect(1, w), (TRect{20, 0, 39, 18})); // 39.0
    EXPECT_EQ(ChartCellRect(2, w), (TRect{39, 0, 59, 18})); // 58.5 -> 59
    EXPECT_EQ(ChartCellRect(51, w), (TRect{20, 18, 39, 36}));
    EXPECT_EQ(ChartCellRect(359, w), (TRect{176, 126, 195, 144}));
}

} // namespace
} // namespace lw::test
