#pragma once
// Drawing the sheets of a chart on a TPrintCanvas: the chart sheets (header,
// cells, grid, numbers, centre arrows, overlap, key) and the key's own
// sheets. What each element is and why is in docs/chart.md.
#include <cstdint>
#include <vector>

#include "model/design.h"
#include "palette/design_palette.h"
#include "platform/print_canvas.h"
#include "print/chart_key.h"
#include "print/chart_layout.h"
#include "print/print_settings.h"

namespace lw {

struct TChartData {
    const TDesign& Design;
    const TDesignPalette& Palette;
    const TPrintSettings& Settings;
    const TChartLayout& Layout;
    const std::vector<TKeyEntry>& Key;
    double FabricCount;
};

// Back stitches and back lines are drawn this wide: a sixth of a cell, at
// least 0.6 pt.
double BackStitchWidth(double cell);

// Sheet `sheet` (0-based, chart sheets first, then key sheets).
void DrawChartPage(TPrintCanvas& canvas, const TChartData& chart, int32_t sheet);

// The parts, for the page drawing and tests.
void DrawSheetHeader(TPrintCanvas& canvas, const TChartData& chart, int32_t sheet);
void DrawSheetCells(TPrintCanvas& canvas, const TChartData& chart, const TChartSheet& sheet);
void DrawKey(TPrintCanvas& canvas, const TChartData& chart, double top, int32_t rows,
             int32_t firstEntry);

// "sheet 2 of 6, columns 61-120, rows 1-80" (1-based cells); key sheets say
// "sheet 7 of 7, key".
std::string SheetPlace(const TChartLayout& layout, int32_t sheet);

} // namespace lw
