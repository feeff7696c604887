// Quarter, petite and tent stitches, French knots and beads on a chart sheet.
#include "print/chart_extras.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <vector>

#include "print/chart_parts.h"

namespace lw::chart {

namespace {

// A point of a cell in shares of its side, from its top-left corner.
struct TUv {
    double U, V;
};

// Where a quarter's shapes lie: those of the top-left quarter mirrored.
TUv InQuarter(TUv p, int quarter) {
    return {(quarter & 1) ? 1 - p.U : p.U, (quarter & 2) ? 1 - p.V : p.V};
}

// The outline of an ellipse, as a polygon fine enough for any cell size.
std::vector<TCanvasPoint> Ellipse(double cx, double cy, double rx, double ry) {
    constexpr int kSides = 32;
    std::vector<TCanvasPoint> points;
    points.reserve(kSides);
    for (int i = 0; i < kSides; ++i) {
        const double a = 2 * std::numbers::pi * i / kSides;
        points.push_back({cx + rx * std::cos(a), cy + ry * std::sin(a)});
    }
    return points;
}

// An ellipse, black round the fill when `ringed`, with the symbol inside.
void DrawOval(TPrintCanvas& canvas, double cx, double cy, double w, double h, double symbolSide,
              TCanvasRgb fill, int symbol, TCanvasRgb ink, bool ringed) {
    const double ring = ringed ? std::max(0.35, std::min(w, h) * 0.12) : 0;
    if (ringed) canvas.FillPolygon(Ellipse(cx, cy, w / 2, h / 2), kBlack);
    canvas.FillPolygon(Ellipse(cx, cy, w / 2 - ring, h / 2 - ring), fill);
    if (symbol > 0)
        canvas.Symbol(symbol, cx - symbolSide / 2, cy - symbolSide / 2, symbolSide, ink);
}

// One part stitch to draw: its shape in cell shares, its colour and where
// its symbol goes.
struct TPartShape {
    std::vector<TUv> Shape;
    uint8_t Colour;
    TUv SymbolAt;
    bool Band; // narrower than its symbol: the symbol needs a patch of colour under it
};

// The shapes of a cell in drawing order: tents, quarters, petites.
void PartShapes(const TPartCell& c, std::vector<TPartShape>& out) {
    out.clear();
    constexpr double b = kTentBand;
    const bool both = c.TentFall && c.TentRise;
    if (c.TentFall)
        out.push_back({{{0, 0}, {b, 0}, {1, 1 - b}, {1, 1}, {1 - b, 1}, {0, b}},
                       c.TentFall,
                       both ? TUv{0.25, 0.25} : TUv{0.5, 0.5},
                       true});
    if (c.TentRise)
        out.push_back({{{1, 0}, {1, b}, {b, 1}, {0, 1}, {0, 1 - b}, {1 - b, 0}},
                       c.TentRise,
                       both ? TUv{0.75, 0.25} : TUv{0.5, 0.5},
                       true});
    for (int petite = 0; petite < 2; ++petite)
        for (int q = 0; q < 4; ++q) {
            if (!(petite ? c.IsPetite(q) : c.IsQuarter(q))) continue;
            const std::vector<TUv> band = {
                {0, 0}, {b, 0}, {0.5 + b / 2, 0.5 - b / 2}, {0.5 - b / 2, 0.5 + b / 2}, {0, b}};
            const std::vector<TUv> square = {{0, 0}, {0.5, 0}, {0.5, 0.5}, {0, 0.5}};
            TPartShape s{petite ? square : band, c.Quarter[q], InQuarter({0.25, 0.25}, q), !petite};
            for (TUv& p : s.Shape)
                p = InQuarter(p, q);
            out.push_back(std::move(s));
        }
}

} // namespace

TCanvasRgb Tint(TRgb c) {
    auto t = [](uint8_t v) { return uint8_t(191 + v / 4); };
    return {t(c.Red), t(c.Green), t(c.Blue)};
}

TExtrasStyle SheetStyle(const TPrintSettings& settings) {
    return {settings.PrintColours, !settings.PrintColours || settings.ColourSymbols, true};
}

void DrawPartStitches(TPrintCanvas& canvas, const TDesign& d, const TDesignPalette& palette,
                      const TGridGeometry& g, TExtrasStyle style) {
    if (!d.PartGrid) return;
    const bool colours = style.Colours, symbols = style.Symbols;
    const TCellBox& r = g.Cells;
    const double side = g.Cell * kPartSymbol;
    std::vector<TPartShape> shapes;
    std::vector<TCanvasPoint> points;
    // Shapes first, then the symbols over them, as for the half stitches.
    for (int pass = 0; pass < (symbols ? 2 : 1); ++pass)
        for (int32_t x = std::max(0, r.X0); x <= r.X1 && x < d.DesignWidth; ++x) {
            const TPartCell* column = d.PartColumn(x);
            for (int32_t y = std::max(0, r.Y0); y <= r.Y1 && y < d.DesignHeight; ++y) {
                if (column[y].IsEmpty()) continue;
                PartShapes(column[y], shapes);
                for (const TPartShape& s : shapes) {
                    const TRgb rgb = palette.ColourOf(s.Colour);
                    if (pass == 0) {
                        points.clear();
                        for (const TUv& p : s.Shape)
                            points.push_back({g.X(x + p.U), g.Y(y + p.V)});
                        canvas.FillPolygon(points, colours ? Rgb(rgb) : Tint(rgb));
                        continue;
                    }
                    const double left = g.X(x + s.SymbolAt.U) - side / 2;
                    const double top = g.Y(y + s.SymbolAt.V) - side / 2;
                    if (colours && s.Band) canvas.FillRect(left, top, side, side, Rgb(rgb));
                    canvas.Symbol(palette.SymbolOf(s.Colour), left, top, side,
                                  colours ? SymbolInkOn(rgb) : kBlack);
                }
            }
        }
}

void DrawPointStitches(TPrintCanvas& canvas, const TDesign& d, const TDesignPalette& palette,
                       const TGridGeometry& g, TExtrasStyle style) {
    const bool colours = style.Colours, symbols = style.Symbols;
    const TCellBox& r = g.Cells;
    const auto draw = [&](const TPointStitches& set, bool bead) {
        for (const TPointStitch& p : set.Columns(2 * r.X0, 2 * r.X1 + 2)) {
            if (p.Y < 2 * r.Y0 || p.Y > 2 * r.Y1 + 2) continue;
            const TRgb rgb = palette.ColourOf(p.Colour);
            const TCanvasRgb fill = colours ? Rgb(rgb) : TCanvasRgb{255, 255, 255};
            const TCanvasRgb ink = colours ? SymbolInkOn(rgb) : kBlack;
            const int symbol = symbols ? palette.SymbolOf(p.Colour) : 0;
            const double cx = g.X(p.X / 2.0), cy = g.Y(p.Y / 2.0);
            if (bead)
                DrawBeadMark(canvas, cx, cy, g.Cell * kBeadWidth, g.Cell * kBeadHeight, fill,
                             symbol, ink, style.Rings);
            else
                DrawKnotMark(canvas, cx, cy, g.Cell * kKnotDiameter, fill, symbol, ink,
                             style.Rings);
        }
    };
    draw(d.Knots, false);
    draw(d.Beads, true);
}

void DrawKnotMark(TPrintCanvas& canvas, double cx, double cy, double diameter, TCanvasRgb fill,
                  int symbol, TCanvasRgb ink, bool ring) {
    DrawOval(canvas, cx, cy, diameter, diameter, diameter * kPointSymbol / kKnotDiameter, fill,
             symbol, ink, ring);
}

void DrawBeadMark(TPrintCanvas& canvas, double cx, double cy, double width, double height,
                  TCanvasRgb fill, int symbol, TCanvasRgb ink, bool ring) {
    DrawOval(canvas, cx, cy, width, height, width * kPointSymbol / kBeadWidth, fill, symbol, ink,
             ring);
}

} // namespace lw::chart
