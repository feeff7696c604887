// The grid part of a chart sheet: overlap shading, stitches and part
// stitches, grid lines, back stitches and back lines, French knots and
// beads, the numbers and the centre arrows.
#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <vector>

#include "print/chart_extras.h"
#include "print/chart_page.h"
#include "print/chart_parts.h"

namespace lw {

namespace {

using chart::kBlack;
using chart::Rgb;
constexpr TCanvasRgb kThinGrid{150, 150, 150};
constexpr TCanvasRgb kOverlapShade{218, 218, 218};
constexpr double kNumberSize = 6.5;
constexpr double kFullSymbol = 0.8;  // of the cell side
constexpr double kHalfSymbol = 0.46; // of the cell side

using TGeometry = chart::TGridGeometry;
using chart::Tint;

// The two triangles of a cell: [0] is UpperColour's, [1] LowerColour's.
std::array<std::array<TCanvasPoint, 3>, 2> Triangles(const TGeometry& g, int32_t x, int32_t y,
                                                     uint8_t diagonal) {
    const TCanvasPoint tl{g.X(x), g.Y(y)}, tr{g.X(x + 1), g.Y(y)};
    const TCanvasPoint bl{g.X(x), g.Y(y + 1)}, br{g.X(x + 1), g.Y(y + 1)};
    if (diagonal == 0) return {{{tl, tr, br}, {tl, bl, br}}};
    return {{{tl, tr, bl}, {tr, br, bl}}};
}

TCanvasPoint Centroid(const std::array<TCanvasPoint, 3>& t) {
    return {(t[0].X + t[1].X + t[2].X) / 3, (t[0].Y + t[1].Y + t[2].Y) / 3};
}

void DrawStitches(TPrintCanvas& canvas, const TChartData& chart, const TGeometry& g) {
    const TDesign& d = chart.Design;
    const TDesignPalette& palette = chart.Palette;
    const bool colours = chart.Settings.PrintColours;
    const TCellBox& r = g.Cells;
    // Fills first (runs of equal full cells as one rectangle, triangles
    // gathered by colour), then the symbols, so that shapes of one style
    // go out together.
    std::map<uint32_t, std::vector<std::array<TCanvasPoint, 3>>> triangles;
    for (int32_t y = r.Y0; y <= r.Y1; ++y) {
        int32_t runStart = -1, runColour = 0;
        auto endRun = [&](int32_t x) {
            if (runStart >= 0)
                canvas.FillRect(g.X(runStart), g.Y(y), (x - runStart) * g.Cell, g.Cell,
                                Rgb(palette.ColourOf(runColour)));
            runStart = -1;
        };
        for (int32_t x = r.X0; x <= r.X1; ++x) {
            const TStitchCell& c = d.Stitch(x, y);
            const bool full = c.UpperColour != 0 && c.UpperColour == c.LowerColour;
            if (colours && full) {
                if (runStart >= 0 && runColour != c.UpperColour) endRun(x);
                if (runStart < 0) runStart = x, runColour = c.UpperColour;
                continue;
            }
            endRun(x);
            if (c.IsEmpty() || full) continue;
            const auto tri = Triangles(g, x, y, c.Diagonal);
            const uint8_t colour[2] = {c.UpperColour, c.LowerColour};
            for (int i = 0; i < 2; ++i)
                if (colour[i]) {
                    const TRgb rgb = palette.ColourOf(colour[i]);
                    const TCanvasRgb fill = colours ? Rgb(rgb) : Tint(rgb);
                    triangles[uint32_t(fill.Red) << 16 | uint32_t(fill.Green) << 8 | fill.Blue]
                        .push_back(tri[size_t(i)]);
                }
        }
        endRun(r.X1 + 1);
    }
    for (const auto& [key, list] : triangles) {
        const TCanvasRgb fill{uint8_t(key >> 16), uint8_t(key >> 8), uint8_t(key)};
        for (const auto& t : list)
            canvas.FillPolygon(t, fill);
    }
    if (colours && !chart.Settings.ColourSymbols) return;
    // Symbols in black on white, or in the ink that stands out from the
    // cell's colour; one pass per ink keeps the glyphs of a colour together.
    auto inkOf = [&](uint8_t colour) {
        return colours ? SymbolInkOn(palette.ColourOf(colour)) : kBlack;
    };
    const TCanvasRgb inks[2] = {kBlack, {255, 255, 255}};
    const double full = g.Cell * kFullSymbol, half = g.Cell * kHalfSymbol;
    for (const TCanvasRgb& ink : inks) {
        for (int32_t y = r.Y0; y <= r.Y1; ++y)
            for (int32_t x = r.X0; x <= r.X1; ++x) {
                const TStitchCell& c = d.Stitch(x, y);
                if (c.UpperColour != 0 && c.UpperColour == c.LowerColour &&
                    inkOf(c.UpperColour) == ink)
                    canvas.Symbol(palette.SymbolOf(c.UpperColour), g.X(x + 0.5) - full / 2,
                                  g.Y(y + 0.5) - full / 2, full, ink);
            }
        for (int32_t y = r.Y0; y <= r.Y1; ++y)
            for (int32_t x = r.X0; x <= r.X1; ++x) {
                const TStitchCell& c = d.Stitch(x, y);
                if (c.IsEmpty() || c.UpperColour == c.LowerColour) continue;
                const auto tri = Triangles(g, x, y, c.Diagonal);
                const uint8_t colour[2] = {c.UpperColour, c.LowerColour};
                for (int i = 0; i < 2; ++i)
                    if (colour[i] && inkOf(colour[i]) == ink) {
                        const TCanvasPoint at = Centroid(tri[size_t(i)]);
                        canvas.Symbol(palette.SymbolOf(colour[i]), at.X - half / 2, at.Y - half / 2,
                                      half, ink);
                    }
            }
    }
}

void DrawGrid(TPrintCanvas& canvas, const TChartData& chart, const TGeometry& g) {
    const TCellBox& r = g.Cells;
    if (chart.Settings.PrintGrid) {
        for (int pass = 0; pass < 2; ++pass) {
            const bool bold = pass == 1;
            const double width = bold ? kBoldGridLine : kThinGridLine;
            const TCanvasRgb colour = bold ? kBlack : kThinGrid;
            for (int32_t x = r.X0 + 1; x <= r.X1; ++x)
                if ((x % 10 == 0) == bold)
                    canvas.Line({g.X(x), g.Top}, {g.X(x), g.Bottom()}, width, colour);
            for (int32_t y = r.Y0 + 1; y <= r.Y1; ++y)
                if ((y % 10 == 0) == bold)
                    canvas.Line({g.Left, g.Y(y)}, {g.Right(), g.Y(y)}, width, colour);
        }
    }
    canvas.FrameRect(g.Left, g.Top, g.Right() - g.Left, g.Bottom() - g.Top, kBoldGridLine, kBlack);
}

void DrawBackStitches(TPrintCanvas& canvas, const TChartData& chart, const TGeometry& g) {
    const TDesign& d = chart.Design;
    const TCellBox& r = g.Cells;
    const double width = BackStitchWidth(g.Cell);
    // The strokes on the sheet's right and bottom edges belong to the cells
    // beyond it.
    for (int32_t y = r.Y0; y <= r.Y1 + 1 && y < d.DesignHeight; ++y)
        for (int32_t x = r.X0; x <= r.X1 + 1 && x < d.DesignWidth; ++x) {
            const uint8_t m = d.Back(x, y);
            if (!m) continue;
            const bool insideX = x <= r.X1, insideY = y <= r.Y1;
            if ((m & bsTop) && insideX)
                canvas.Line({g.X(x), g.Y(y)}, {g.X(x + 1), g.Y(y)}, width, kBlack);
            if ((m & bsLeft) && insideY)
                canvas.Line({g.X(x), g.Y(y)}, {g.X(x), g.Y(y + 1)}, width, kBlack);
            if (!insideX || !insideY) continue;
            if (m & bsFall) canvas.Line({g.X(x), g.Y(y)}, {g.X(x + 1), g.Y(y + 1)}, width, kBlack);
            if (m & bsRise) canvas.Line({g.X(x + 1), g.Y(y)}, {g.X(x), g.Y(y + 1)}, width, kBlack);
        }
    THugeCollection& lines = *d.BackLines;
    for (int32_t i = 0; i < lines.Count(); ++i) {
        const auto* line = static_cast<const TBackLine*>(lines.At(i));
        if (!line) continue;
        const TBackLine& b = *line;
        double x1 = b.X1, y1 = b.Y1, x2 = b.X2, y2 = b.Y2;
        if (!ClipToCells(x1, y1, x2, y2, r)) continue;
        // In the colour modes a back line is its thread's colour.
        const TCanvasRgb colour =
            chart.Settings.PrintColours ? Rgb(chart.Palette.ColourOf(b.Colour)) : kBlack;
        canvas.Line({g.X(x1), g.Y(y1)}, {g.X(x2), g.Y(y2)}, width, colour);
    }
}

void DrawNumbers(TPrintCanvas& canvas, const TGeometry& g) {
    const TCellBox& r = g.Cells;
    for (int32_t x = r.X0; x <= r.X1 + 1; ++x)
        if (x % 10 == 0 && x > 0) {
            const std::string n = std::to_string(x);
            canvas.Text(g.X(x), g.Top - 8, n, kNumberSize, false, TCanvasAlign::Centre, kBlack);
            canvas.Text(g.X(x), g.Bottom() + 13, n, kNumberSize, false, TCanvasAlign::Centre,
                        kBlack);
        }
    for (int32_t y = r.Y0; y <= r.Y1 + 1; ++y)
        if (y % 10 == 0 && y > 0) {
            const std::string n = std::to_string(y);
            const double base = g.Y(y) + kNumberSize * 0.35;
            canvas.Text(g.Left - 8, base, n, kNumberSize, false, TCanvasAlign::Right, kBlack);
            canvas.Text(g.Right() + 8, base, n, kNumberSize, false, TCanvasAlign::Left, kBlack);
        }
}

void DrawCentreArrows(TPrintCanvas& canvas, const TChartData& chart, const TGeometry& g) {
    const TCellBox& r = g.Cells;
    constexpr double kHalf = 3.5, kLong = 6;
    // The centre of cell PrintCentreX: a half cell is a line between cells.
    const double cx = chart.Settings.PrintCentreX + 0.5, cy = chart.Settings.PrintCentreY + 0.5;
    if (cx >= r.X0 && cx <= r.X1 + 1) {
        const double x = g.X(cx);
        const TCanvasPoint down[3] = {
            {x - kHalf, g.Top - kLong}, {x + kHalf, g.Top - kLong}, {x, g.Top - 0.5}};
        const TCanvasPoint up[3] = {{x - kHalf, g.Bottom() + kLong},
                                    {x + kHalf, g.Bottom() + kLong},
                                    {x, g.Bottom() + 0.5}};
        canvas.FillPolygon(down, kBlack);
        canvas.FillPolygon(up, kBlack);
    }
    if (cy >= r.Y0 && cy <= r.Y1 + 1) {
        const double y = g.Y(cy);
        const TCanvasPoint right[3] = {
            {g.Left - kLong, y - kHalf}, {g.Left - kLong, y + kHalf}, {g.Left - 0.5, y}};
        const TCanvasPoint left[3] = {
            {g.Right() + kLong, y - kHalf}, {g.Right() + kLong, y + kHalf}, {g.Right() + 0.5, y}};
        canvas.FillPolygon(right, kBlack);
        canvas.FillPolygon(left, kBlack);
    }
}

} // namespace

double BackStitchWidth(double cell) {
    return std::max(1.5 * kBoldGridLine, cell / 5);
}

TCanvasRgb SymbolInkOn(TRgb fill) {
    auto linear = [](uint8_t v) {
        const double c = v / 255.0;
        return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    const double l =
        0.2126 * linear(fill.Red) + 0.7152 * linear(fill.Green) + 0.0722 * linear(fill.Blue);
    const double onBlack = (l + 0.05) / 0.05, onWhite = 1.05 / (l + 0.05);
    return onBlack >= onWhite ? TCanvasRgb{0, 0, 0} : TCanvasRgb{255, 255, 255};
}

void DrawSheetCells(TPrintCanvas& canvas, const TChartData& chart, const TChartSheet& sheet) {
    const TChartLayout& L = chart.Layout;
    const TGeometry g{L.GridLeft, L.GridTop, L.Cell, sheet.Cells};
    const TCellBox& r = sheet.Cells;
    // Cells repeated from the sheet to the left and above, shaded here and in
    // the number bands beside them.
    if (sheet.NewX0 > r.X0) {
        const double w = (sheet.NewX0 - r.X0) * g.Cell;
        canvas.FillRect(g.Left, g.Top - kColumnBand, w, g.Bottom() - g.Top + 2 * kColumnBand,
                        kOverlapShade);
    }
    if (sheet.NewY0 > r.Y0) {
        const double h = (sheet.NewY0 - r.Y0) * g.Cell;
        canvas.FillRect(g.Left - kRowBand, g.Top, g.Right() - g.Left + 2 * kRowBand, h,
                        kOverlapShade);
    }
    DrawStitches(canvas, chart, g);
    const chart::TExtrasStyle style = chart::SheetStyle(chart.Settings);
    chart::DrawPartStitches(canvas, chart.Design, chart.Palette, g, style);
    DrawGrid(canvas, chart, g);
    DrawBackStitches(canvas, chart, g);
    chart::DrawPointStitches(canvas, chart.Design, chart.Palette, g, style);
    DrawNumbers(canvas, g);
    if (chart.Settings.PrintCentreMarks) DrawCentreArrows(canvas, chart, g);
}

} // namespace lw
