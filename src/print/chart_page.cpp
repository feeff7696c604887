// The chart sheets' headers, the page order and the fabric sizes.
#include "print/chart_page.h"

#include <algorithm>
#include <cmath>

#include "print/chart_parts.h"

namespace lw {

using namespace chart;

namespace {

// Size, finished size and notes of a first sheet printed without a cover.
void DrawFullHeader(TPrintCanvas& canvas, const TChartData& chart) {
    const TChartLayout& L = chart.Layout;
    const double left = L.Left, top = L.Top, right = L.Left + L.Width;
    const bool map = L.Sheets.size() > 1;
    canvas.Text(left, top + 12, TitleOf(chart.Design), 13, true, TCanvasAlign::Left, kBlack);
    const int32_t w = L.Area.Width(), h = L.Area.Height();
    const TFabricSizes f = FabricSizes(w, h, chart.FabricCount);
    std::string size = std::to_string(w) + " x " + std::to_string(h) + " stitches";
    if (w != chart.Design.DesignWidth || h != chart.Design.DesignHeight)
        size += " (columns " + Range(L.Area.X0, L.Area.X1) + ", rows " +
                Range(L.Area.Y0, L.Area.Y1) + " of the " +
                std::to_string(chart.Design.DesignWidth) + " x " +
                std::to_string(chart.Design.DesignHeight) + " design)";
    canvas.Text(left, top + 24,
                size + "; " + Fixed(f.WidthCm, 1) + " x " + Fixed(f.HeightCm, 1) + " cm, " +
                    Fixed(f.WidthIn, 1) + " x " + Fixed(f.HeightIn, 1) + " in on " +
                    FabricCountText(chart.FabricCount) + "-count fabric",
                8, false, TCanvasAlign::Left, kBlack);
    canvas.Text(left, top + 35, SheetPlace(L, L.CoverSheets), 8, false, TCanvasAlign::Left, kBlack);
    std::vector<std::string> notes;
    if (L.DividedForLegibility)
        notes.push_back("Fit to Page: divided over " + std::to_string(L.Sheets.size()) +
                        " sheets so that cells stay at least " +
                        Fixed(kMinFitCellPoints / kPointsPerMm, 2) + " mm (10 to the inch).");
    else if (L.Sheets.size() > 1)
        notes.push_back("Divided over " + std::to_string(L.Sheets.size()) + " sheets.");
    if (L.Sheets.size() > 1)
        notes.push_back("Shaded rows and columns repeat the neighbouring sheet.");
    if (L.KeyMovedToOwnSheet)
        notes.push_back("The sheets carry no key of their own: too many colours for each sheet.");
    const double room = right - left - (map ? 120 : 0);
    double y = top + 45;
    for (const std::string& line : WrapWords(canvas, notes, 6.5, room)) {
        canvas.Text(left, y, line, 6.5, false, TCanvasAlign::Left, kGrey);
        y += 8;
    }
    if (map) DrawPageMap(canvas, L, right, top + 1, 110, kHeaderHeight - 6, true);
    canvas.Line({left, top + kHeaderHeight - 1.5},
                {map ? right - 116 : right, top + kHeaderHeight - 1.5}, 0.5, kGrey);
}

} // namespace

TFabricSizes FabricSizes(int32_t w, int32_t h, double count) {
    if (count <= 0) count = kDefaultFabricCount;
    TFabricSizes f{};
    f.WidthIn = w / count, f.HeightIn = h / count;
    f.WidthCm = f.WidthIn * 2.54, f.HeightCm = f.HeightIn * 2.54;
    f.CutWidthCm = f.WidthCm + 2 * kCutMarginCm, f.CutHeightCm = f.HeightCm + 2 * kCutMarginCm;
    f.CutWidthIn = f.WidthIn + 2 * kCutMarginInches;
    f.CutHeightIn = f.HeightIn + 2 * kCutMarginInches;
    return f;
}

std::string SheetPlace(const TChartLayout& L, int32_t page) {
    if (page < L.CoverSheets) return "cover";
    const int32_t sheet = page - L.CoverSheets;
    if (sheet < L.ChartSheets()) {
        const TCellBox& c = L.Sheets[size_t(sheet)].Cells;
        return "sheet " + std::to_string(sheet + 1) + " of " + std::to_string(L.ChartSheets()) +
               ", columns " + Range(c.X0, c.X1) + ", rows " + Range(c.Y0, c.Y1);
    }
    return "key, sheet " + std::to_string(sheet - L.ChartSheets() + 1) + " of " +
           std::to_string(L.KeySheets);
}

void DrawSheetHeader(TPrintCanvas& canvas, const TChartData& chart, int32_t page) {
    const TChartLayout& L = chart.Layout;
    if (L.CoverSheets == 0 && page == 0) {
        DrawFullHeader(canvas, chart);
        return;
    }
    const double left = L.Left, top = L.Top, right = L.Left + L.Width;
    canvas.Text(left, top + 12, TitleOf(chart.Design), 9, true, TCanvasAlign::Left, kBlack);
    canvas.Text(right, top + 12, SheetPlace(L, page), 8, false, TCanvasAlign::Right, kBlack);
    canvas.Line({left, top + kCompactHeaderHeight - 3}, {right, top + kCompactHeaderHeight - 3},
                0.5, kGrey);
}

void DrawChartPage(TPrintCanvas& canvas, const TChartData& chart, int32_t page) {
    const TChartLayout& L = chart.Layout;
    if (page < L.CoverSheets) {
        DrawCover(canvas, chart);
        return;
    }
    DrawSheetHeader(canvas, chart, page);
    const int32_t sheet = page - L.CoverSheets;
    if (sheet < L.ChartSheets()) {
        const TChartSheet& s = L.Sheets[size_t(sheet)];
        DrawSheetCells(canvas, chart, s);
        if (L.KeyEachSheet) DrawSheetKey(canvas, chart, s);
        return;
    }
    const int32_t k = sheet - L.ChartSheets();
    const int32_t first = k * L.KeyRowsPerSheet;
    const int32_t rows =
        std::min(L.KeyRowsPerSheet, std::max(1, int32_t(chart.Key.size()) - first));
    DrawMasterKey(canvas, chart, L.Top + L.HeaderHeight, rows, first);
}

} // namespace lw
