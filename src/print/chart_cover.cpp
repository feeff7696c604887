// The cover: what the piece is, what to buy and cut, a picture of the
// finished design and the map of the chart sheets.
#include <algorithm>
#include <map>
#include <vector>

#include "print/chart_page.h"
#include "print/chart_parts.h"

namespace lw {

using namespace chart;

namespace {

std::string FabricColourName(TRgb c) {
    if (c == TRgb{255, 255, 255}) return "white";
    if (c == TRgb{0, 0, 0}) return "black";
    return "RGB " + std::to_string(c.Red) + ", " + std::to_string(c.Green) + ", " +
           std::to_string(c.Blue);
}

// The finished design in a box: the fabric, then one shape per run of
// equal full crosses (gathered by colour, so each colour is one path),
// the half stitches' triangles and the back lines.
void DrawPicture(TPrintCanvas& canvas, const TChartData& chart, double x, double y, double cell) {
    const TDesign& d = chart.Design;
    const TDesignPalette& palette = chart.Palette;
    const TCellBox& a = chart.Layout.Area;
    canvas.FillRect(x, y, a.Width() * cell, a.Height() * cell, Rgb(palette.ColourOf(0)));
    auto px = [&](double gx) { return x + (gx - a.X0) * cell; };
    auto py = [&](double gy) { return y + (gy - a.Y0) * cell; };
    std::map<int32_t, std::vector<std::vector<TCanvasPoint>>> shapes;
    for (int32_t row = a.Y0; row <= a.Y1; ++row) {
        int32_t runStart = -1, runColour = 0;
        auto endRun = [&](int32_t end) {
            if (runStart >= 0)
                shapes[runColour].push_back({{px(runStart), py(row)},
                                             {px(end), py(row)},
                                             {px(end), py(row + 1)},
                                             {px(runStart), py(row + 1)}});
            runStart = -1;
        };
        for (int32_t col = a.X0; col <= a.X1; ++col) {
            const TStitchCell& c = d.Stitch(col, row);
            const bool full = c.UpperColour != 0 && c.UpperColour == c.LowerColour;
            if (full) {
                if (runStart >= 0 && runColour != c.UpperColour) endRun(col);
                if (runStart < 0) runStart = col, runColour = c.UpperColour;
                continue;
            }
            endRun(col);
            if (c.IsEmpty()) continue;
            const TCanvasPoint tl{px(col), py(row)}, tr{px(col + 1), py(row)};
            const TCanvasPoint bl{px(col), py(row + 1)}, br{px(col + 1), py(row + 1)};
            const bool fall = c.Diagonal == 0;
            if (c.UpperColour)
                shapes[c.UpperColour].push_back(fall ? std::vector{tl, tr, br}
                                                     : std::vector{tl, tr, bl});
            if (c.LowerColour)
                shapes[c.LowerColour].push_back(fall ? std::vector{tl, bl, br}
                                                     : std::vector{tr, br, bl});
        }
        endRun(a.X1 + 1);
    }
    for (const auto& [colour, list] : shapes) {
        const TCanvasRgb fill = Rgb(palette.ColourOf(colour));
        for (const auto& shape : list)
            canvas.FillPolygon(shape, fill);
    }
    const THugeCollection& lines = *d.BackLines;
    for (int32_t i = 0; i < lines.Count(); ++i) {
        const auto* b = static_cast<const TBackLine*>(lines.Item(i));
        if (b)
            canvas.Line({px(b->X1), py(b->Y1)}, {px(b->X2), py(b->Y2)}, std::max(0.3, cell / 4),
                        Rgb(palette.ColourOf(b->Colour)));
    }
    canvas.FrameRect(x, y, a.Width() * cell, a.Height() * cell, 0.5, kBlack);
}

} // namespace

void DrawCover(TPrintCanvas& canvas, const TChartData& chart) {
    const TChartLayout& L = chart.Layout;
    const TDesign& d = chart.Design;
    const double left = L.Left, top = L.Top, width = L.Width;
    const double count = chart.FabricCount;
    const int32_t w = L.Area.Width(), h = L.Area.Height();
    const TFabricSizes f = FabricSizes(w, h, count);
    canvas.Text(left, top + 20, TitleOf(d), 18, true, TCanvasAlign::Left, kBlack);

    int64_t full = 0, half = 0;
    double backCm = 0;
    int32_t threads = 0;
    for (const TKeyEntry& e : chart.Key) {
        full += e.Full, half += e.Half, backCm += e.BackCm(count);
        threads += e.Colour != kBackStitchColour;
    }
    std::string size = std::to_string(w) + " x " + std::to_string(h) + " stitches";
    if (w != d.DesignWidth || h != d.DesignHeight)
        size += " (columns " + Range(L.Area.X0, L.Area.X1) + ", rows " +
                Range(L.Area.Y0, L.Area.Y1) + " of the " + std::to_string(d.DesignWidth) + " x " +
                std::to_string(d.DesignHeight) + " design)";
    const std::string countText = Fixed(count, 0) + "-count";
    std::vector<std::string> lines = {
        "Size: " + size,
        "Finished size on " + countText + " fabric: " + Fixed(f.WidthCm, 1) + " x " +
            Fixed(f.HeightCm, 1) + " cm (" + Fixed(f.WidthIn, 1) + " x " + Fixed(f.HeightIn, 1) +
            " in)",
        "Fabric to cut: " + Fixed(f.CutWidthCm, 1) + " x " + Fixed(f.CutHeightCm, 1) + " cm (" +
            Fixed(f.CutWidthIn, 1) + " x " + Fixed(f.CutHeightIn, 1) +
            " in): the design plus 5 cm (2 in) on each side",
        "Fabric: " + countText + ", " + FabricColourName(chart.Palette.ColourOf(0)),
        "Colours: " + std::to_string(threads) + "; stitches: " + std::to_string(full) +
            " full crosses, " + std::to_string(half) + " half stitches, " + Fixed(backCm / 100, 2) +
            " m of back stitch",
        "Chart: " + std::to_string(L.ChartSheets()) +
            (L.ChartSheets() == 1 ? " sheet" : " sheets") + " (" + std::to_string(L.SheetColumns) +
            " across, " + std::to_string(L.SheetRows) + " down), " +
            (L.Landscape ? "landscape" : "portrait") + ", " +
            Fixed(L.Cell / kCellPointsAt100 * 100, 0) + " %; key on " +
            std::to_string(L.KeySheets) + (L.KeySheets == 1 ? " sheet" : " sheets"),
    };
    if (L.DividedForLegibility)
        lines.push_back("Fit to Page: divided so that cells stay at least " +
                        Fixed(kMinFitCellPoints / kPointsPerMm, 2) + " mm (10 to the inch).");
    if (L.ChartSheets() > 1)
        lines.push_back(
            "Shaded rows and columns on the chart sheets repeat the neighbouring sheet.");
    if (L.KeyMovedToOwnSheet)
        lines.push_back("The sheets carry no key of their own: too many colours for each sheet.");
    double y = top + 38;
    for (size_t i = 0; i < lines.size(); ++i) {
        if (i == 3) { // the fabric colour beside its line
            const TCanvasRgb fabric = Rgb(chart.Palette.ColourOf(0));
            canvas.FillRect(left + width - 30, y - 8, 30, 9, fabric);
            canvas.FrameRect(left + width - 30, y - 8, 30, 9, 0.3, kBlack);
        }
        for (const std::string& part : WrapWords(canvas, {lines[i]}, 9, width - 36)) {
            canvas.Text(left, y, part, 9, false, TCanvasAlign::Left, kBlack);
            y += 12;
        }
    }

    // The picture takes what the map leaves, keeping its shape.
    y += 6;
    const double bottom = top + L.Height;
    const double mapHeight = L.ChartSheets() > 1 ? std::min(160.0, (bottom - y) * 0.3) : 0;
    const double pictureHeight = bottom - y - (mapHeight > 0 ? mapHeight + 24 : 0);
    const double cell = std::min(width / w, pictureHeight / h);
    DrawPicture(canvas, chart, left + (width - w * cell) / 2, y, cell);
    if (mapHeight > 0) {
        const double mapTop = y + h * cell + 20;
        canvas.Text(left, mapTop - 6, "The chart sheets", 9, true, TCanvasAlign::Left, kBlack);
        const double mapW = std::min(width, mapHeight * w / h);
        DrawPageMap(canvas, L, left + (width + mapW) / 2, mapTop, width, mapHeight, false);
    }
}

} // namespace lw
