#pragma once
// Drawing the pages of a chart on a TPrintCanvas: the cover, the chart
// sheets (header, cells, grid, numbers, centre arrows, overlap, the sheet's
// own key) and the master key's sheets. What each element is and why is in
// docs/chart.md.
#include <cstdint>
#include <string>
#include <vector>

#include "model/design.h"
#include "palette/design_palette.h"
#include "platform/core/print_canvas.h"
#include "print/chart_key.h"
#include "print/chart_layout.h"
#include "print/print_settings.h"

namespace lw {

struct TChartData {
    const TDesign& Design;
    const TDesignPalette& Palette;
    const TPrintSettings& Settings;
    const TChartLayout& Layout;
    const std::vector<TKeyEntry>& Key; // the master key
    double FabricCount;
};

// Grid lines: a bold one after every tenth cell.
inline constexpr double kThinGridLine = 0.3;
inline constexpr double kBoldGridLine = 0.7;
// Back stitches and back lines are drawn this wide: a fifth of a cell, and
// never less than 1.5 bold grid lines, so they cannot be taken for grid.
double BackStitchWidth(double cell);

// The ink of a symbol on a cell of colour `fill`: black or white, whichever
// has the higher contrast ratio with it (relative luminance, +0.05 each).
TCanvasRgb SymbolInkOn(TRgb fill);

// Page `page` (0-based: the cover, the chart sheets, then the key sheets).
void DrawChartPage(TPrintCanvas& canvas, const TChartData& chart, int32_t page);

// The parts, for the page drawing and tests.
void DrawCover(TPrintCanvas& canvas, const TChartData& chart);
void DrawSheetHeader(TPrintCanvas& canvas, const TChartData& chart, int32_t page);
void DrawSheetCells(TPrintCanvas& canvas, const TChartData& chart, const TChartSheet& sheet);
// The compact key of a chart sheet: the threads of its cells, in columns.
void DrawSheetKey(TPrintCanvas& canvas, const TChartData& chart, const TChartSheet& sheet);
// Rows `firstEntry`.. of the master key, from `top`.
void DrawMasterKey(TPrintCanvas& canvas, const TChartData& chart, double top, int32_t rows,
                   int32_t firstEntry);

// "sheet 2 of 6, columns 61-120, rows 1-80" (1-based cells, chart sheets
// counted); key sheets say "key, sheet 1 of 1"; the cover "cover".
std::string SheetPlace(const TChartLayout& layout, int32_t page);

// The cover's sizes: finished on the fabric, and the fabric to cut (the
// design plus 5 cm, or 2 inches, on each side).
inline constexpr double kCutMarginCm = 5;
inline constexpr double kCutMarginInches = 2;
struct TFabricSizes {
    double WidthCm, HeightCm, WidthIn, HeightIn;
    double CutWidthCm, CutHeightCm, CutWidthIn, CutHeightIn;
};
TFabricSizes FabricSizes(int32_t stitchesWide, int32_t stitchesHigh, double count);

} // namespace lw
