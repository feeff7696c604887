#pragma once
// The stitches of a chart sheet beyond crosses, half stitches and back
// stitches: quarter, petite and tent stitches in their place in the cell,
// French knots and beads with their marks; and those marks for the keys.
#include "print/chart_page.h"

namespace lw::chart {

// Where the cells of a sheet lie on the page.
struct TGridGeometry {
    double Left, Top, Cell;
    TCellBox Cells;
    double X(double gridX) const { return Left + (gridX - Cells.X0) * Cell; }
    double Y(double gridY) const { return Top + (gridY - Cells.Y0) * Cell; }
    double Right() const { return X(Cells.X1 + 1); }
    double Bottom() const { return Y(Cells.Y1 + 1); }
};

// A quarter of the thread colour on white: stitches smaller than a cross
// stand out from full crosses in a symbol chart, also when printed in grey.
TCanvasRgb Tint(TRgb c);

// Sizes, as shares of the cell side.
inline constexpr double kPartSymbol = 0.4; // quarter, petite and tent symbols
inline constexpr double kTentBand = 0.18;  // a band's reach across the cell edge
inline constexpr double kKnotDiameter = 0.6;
inline constexpr double kBeadWidth = 0.5, kBeadHeight = 0.76;
inline constexpr double kPointSymbol = 0.34; // the symbol inside a knot or bead

// How they are drawn: in the thread colours or their tints, with symbols
// or without, knots and beads ringed in black or plain (the cover's
// picture of the finished piece).
struct TExtrasStyle {
    bool Colours = false, Symbols = true, Rings = true;
};
// The style of the chart sheets by the settings.
TExtrasStyle SheetStyle(const TPrintSettings& settings);

// Quarters, petites and tents of the cells of g: the stitch's shape (a band
// from the corner to the centre, the quarter's square, a band along the
// diagonal) in the thread colour, or its tint in a symbol chart, with a
// small symbol when symbols are printed.
void DrawPartStitches(TPrintCanvas& canvas, const TDesign& design, const TDesignPalette& palette,
                      const TGridGeometry& g, TExtrasStyle style);
// French knots, then beads, on the points of g's cells (their edges
// included).
void DrawPointStitches(TPrintCanvas& canvas, const TDesign& design, const TDesignPalette& palette,
                       const TGridGeometry& g, TExtrasStyle style);

// The marks, centred on (cx, cy): `symbol` (0: none) inside in `ink`.
void DrawKnotMark(TPrintCanvas& canvas, double cx, double cy, double diameter, TCanvasRgb fill,
                  int symbol, TCanvasRgb ink, bool ring = true);
void DrawBeadMark(TPrintCanvas& canvas, double cx, double cy, double width, double height,
                  TCanvasRgb fill, int symbol, TCanvasRgb ink, bool ring = true);

} // namespace lw::chart
