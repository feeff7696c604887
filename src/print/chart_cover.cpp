// The cover: what the piece is, what to buy and cut, a picture of the
// finished design and the map of the chart sheets.
#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <utility>
#include <vector>

#include "print/chart_extras.h"
#include "print/chart_page.h"
#include "print/chart_parts.h"

namespace lw {

using namespace chart;

namespace {

// Where the key is: with sheet keys alone there is no key sheet to count.
std::string KeyPlaces(const TChartLayout& L) {
    const std::string master =
        "key on " + std::to_string(L.KeySheets) + (L.KeySheets == 1 ? " sheet" : " sheets");
    if (!L.KeyEachSheet) return master;
    return L.KeySheets ? "a key on each sheet, the master " + master : "a key on each sheet";
}

// Cells smaller than this on the cover are drawn in blocks of cells.
constexpr double kMinPictureCell = 1.0;

// The finished design in a box: the fabric, then one shape per run of
// equal full crosses (runs repeated in the rows below made one taller
// shape; gathered by colour, so each colour is one path), the half
// stitches' triangles, the part stitches, the back lines, then knots and
// beads. Where a cell would be smaller than kMinPictureCell, blocks of
// k x k cells take the place of cells, each in its most used colour, and
// the part stitches, knots and beads are left out: finer detail would not
// show on paper and would only make the file large.
void DrawPicture(TPrintCanvas& canvas, const TChartData& chart, double x, double y, double cell) {
    const TDesign& d = chart.Design;
    const TDesignPalette& palette = chart.Palette;
    const TCellBox& a = chart.Layout.Area;
    canvas.FillRect(x, y, a.Width() * cell, a.Height() * cell,
                    Rgb(ShownFabricColour(d.Fabric, palette.ColourOf(0))));
    const int32_t k = std::max(1, int32_t(std::ceil(kMinPictureCell / cell - 1e-9)));
    const int32_t across = (a.Width() + k - 1) / k, down = (a.Height() + k - 1) / k;
    // Picture column or row n in design cells, cut to the area.
    auto px = [&](double n) { return x + std::min(n * k, double(a.Width())) * cell; };
    auto py = [&](double n) { return y + std::min(n * k, double(a.Height())) * cell; };
    auto fullColour = [&](int32_t pc, int32_t pr) -> int32_t {
        if (k == 1) {
            const TStitchCell& c = d.Stitch(a.X0 + pc, a.Y0 + pr);
            return c.UpperColour != 0 && c.UpperColour == c.LowerColour ? c.UpperColour : 0;
        }
        std::array<int32_t, 256> count{};
        int32_t triangles = 0, stitched = 0, best = 0;
        for (int32_t gx = a.X0 + pc * k; gx < std::min(a.X0 + (pc + 1) * k, a.X1 + 1); ++gx)
            for (int32_t gy = a.Y0 + pr * k; gy < std::min(a.Y0 + (pr + 1) * k, a.Y1 + 1); ++gy) {
                const TStitchCell& c = d.Stitch(gx, gy);
                for (uint8_t colour : {c.UpperColour, c.LowerColour}) {
                    ++triangles;
                    if (!colour) continue;
                    ++stitched;
                    if (++count[colour] > count[size_t(best)]) best = colour;
                }
            }
        // Mostly fabric stays fabric.
        return 2 * stitched >= triangles ? best : 0;
    };
    std::map<int32_t, std::vector<std::vector<TCanvasPoint>>> shapes;
    // A run of equal full crosses; one that repeats the run above it (same
    // columns, same colour) grows that one down instead.
    struct TRun {
        int32_t X0, X1, Colour, Y0;
    };
    std::vector<TRun> above, here;
    auto emit = [&](const TRun& r, int32_t y1) {
        shapes[r.Colour].push_back(
            {{px(r.X0), py(r.Y0)}, {px(r.X1), py(r.Y0)}, {px(r.X1), py(y1)}, {px(r.X0), py(y1)}});
    };
    for (int32_t row = 0; row < down; ++row) {
        here.clear();
        int32_t runStart = -1, runColour = 0;
        auto endRun = [&](int32_t end) {
            if (runStart >= 0) here.push_back({runStart, end, runColour, row});
            runStart = -1;
        };
        for (int32_t col = 0; col < across; ++col) {
            const int32_t full = fullColour(col, row);
            if (full) {
                if (runStart >= 0 && runColour != full) endRun(col);
                if (runStart < 0) runStart = col, runColour = full;
                continue;
            }
            endRun(col);
            const TStitchCell& c = d.Stitch(a.X0 + col, a.Y0 + row);
            if (k > 1 || c.IsEmpty()) continue;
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
        endRun(across);
        // Both lists run left to right: match them in one pass.
        size_t j = 0;
        for (TRun& r : here) {
            while (j < above.size() && above[j].X0 < r.X0)
                emit(above[j++], row);
            if (j < above.size() && above[j].X0 == r.X0 && above[j].X1 == r.X1 &&
                above[j].Colour == r.Colour)
                r.Y0 = above[j++].Y0;
        }
        while (j < above.size())
            emit(above[j++], row);
        std::swap(above, here);
    }
    for (const TRun& r : above)
        emit(r, down);
    for (const auto& [colour, list] : shapes) {
        const TCanvasRgb fill = Rgb(palette.ColourOf(colour));
        for (const auto& shape : list)
            canvas.FillPolygon(shape, fill);
    }
    // The smaller stitches where cells are large enough to show them.
    const TGridGeometry g{x, y, cell, a};
    const TExtrasStyle plain{true, false, false};
    if (k == 1) DrawPartStitches(canvas, d, palette, g, plain);
    const THugeCollection& lines = *d.BackLines;
    for (int32_t i = 0; i < lines.Count(); ++i) {
        const auto* b = static_cast<const TBackLine*>(lines.Item(i));
        if (b)
            canvas.Line({x + (b->X1 - a.X0) * cell, y + (b->Y1 - a.Y0) * cell},
                        {x + (b->X2 - a.X0) * cell, y + (b->Y2 - a.Y0) * cell},
                        std::max(0.3, cell / 4), Rgb(palette.ColourOf(b->Colour)));
    }
    if (k == 1) DrawPointStitches(canvas, d, palette, g, plain);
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

    int64_t full = 0, half = 0, quarters = 0, petites = 0, tents = 0, knots = 0, beads = 0;
    double backCm = 0;
    int32_t threads = 0;
    for (size_t i = 0; i < chart.Key.size(); ++i) {
        const TKeyEntry& e = chart.Key[i];
        full += e.Full, half += e.Half, backCm += e.BackCm(count);
        quarters += e.Quarters, petites += e.Petites, tents += e.Tents;
        if (e.Kind == TKeyKind::Knot) knots += e.Points;
        if (e.Kind == TKeyKind::Bead) beads += e.Points;
        // A colour's rows follow each other.
        threads += e.Colour != kBackStitchColour && (i == 0 || chart.Key[i - 1].Colour != e.Colour);
    }
    std::string others;
    const std::pair<int64_t, const char*> kinds[] = {{quarters, " quarter stitches, "},
                                                     {petites, " petite stitches, "},
                                                     {tents, " tent stitches, "},
                                                     {knots, " French knots, "},
                                                     {beads, " beads, "}};
    for (const auto& [n, what] : kinds)
        if (n > 0) others += std::to_string(n) + what;
    std::string size = std::to_string(w) + " x " + std::to_string(h) + " stitches";
    if (w != d.DesignWidth || h != d.DesignHeight)
        size += " (columns " + Range(L.Area.X0, L.Area.X1) + ", rows " +
                Range(L.Area.Y0, L.Area.Y1) + " of the " + std::to_string(d.DesignWidth) + " x " +
                std::to_string(d.DesignHeight) + " design)";
    const std::string countText = FabricCountText(count) + "-count";
    const TRgb fabricColour = ShownFabricColour(d.Fabric, chart.Palette.ColourOf(0));
    std::vector<std::string> lines = {
        "Size: " + size,
        "Finished size on " + countText + " fabric: " + Fixed(f.WidthCm, 1) + " x " +
            Fixed(f.HeightCm, 1) + " cm (" + Fixed(f.WidthIn, 1) + " x " + Fixed(f.HeightIn, 1) +
            " in)",
        "Fabric to cut: " + Fixed(f.CutWidthCm, 1) + " x " + Fixed(f.CutHeightCm, 1) + " cm (" +
            Fixed(f.CutWidthIn, 1) + " x " + Fixed(f.CutHeightIn, 1) +
            " in): the design plus 5 cm (2 in) on each side",
        "Fabric: " + countText + ", " + FabricColourName(fabricColour),
        "Colours: " + std::to_string(threads) + "; stitches: " + std::to_string(full) +
            " full crosses, " + std::to_string(half) + " half stitches, " + others +
            Fixed(backCm / 100, 2) + " m of back stitch",
        "Chart: " + std::to_string(L.ChartSheets()) +
            (L.ChartSheets() == 1 ? " sheet" : " sheets") + " (" + std::to_string(L.SheetColumns) +
            " across, " + std::to_string(L.SheetRows) + " down), " +
            (L.Landscape ? "landscape" : "portrait") + ", " +
            Fixed(L.Cell / kCellPointsAt100 * 100, 0) + " %; " + KeyPlaces(L),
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
            const TCanvasRgb fabric = Rgb(fabricColour);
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
