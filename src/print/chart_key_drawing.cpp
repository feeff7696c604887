// The keys on paper: the compact key of each chart sheet and the master key.
#include <algorithm>
#include <utility>

#include "print/chart_page.h"
#include "print/chart_parts.h"

namespace lw {

using namespace chart;

namespace {

bool HasStitches(const TKeyEntry& e) {
    return e.Full + e.Half > 0;
}

// Symbol box and swatch of an entry at (x, y), `box` high: the symbol of its
// stitches, or a back stitch in its colour when it only has back stitch.
void DrawEntryMarks(TPrintCanvas& canvas, const TKeyEntry& e, double x, double y, double box,
                    double swatchWidth) {
    constexpr TCanvasRgb kBoxFrame{110, 110, 110};
    canvas.FrameRect(x, y, box, box, 0.3, kBoxFrame);
    if (HasStitches(e) && e.Symbol > 0) {
        canvas.Symbol(e.Symbol, x + 1, y + 1, box - 2, kBlack);
    } else if (e.BackCells > 0) {
        canvas.Line({x + 1.5, y + box - 1.5}, {x + box - 1.5, y + 1.5}, BackStitchWidth(box / 2),
                    Rgb(e.Rgb));
    }
    canvas.FillRect(x + box + 3, y, swatchWidth, box, Rgb(e.Rgb));
    canvas.FrameRect(x + box + 3, y, swatchWidth, box, 0.3, kBlack);
}

std::string ShortLabel(const TKeyEntry& e) {
    std::string label = e.Thread;
    if (!e.Name.empty() && e.Name != e.Thread) label += " " + e.Name;
    if (HasStitches(e) && e.BackCells > 0) label += " + back stitch";
    return label;
}

} // namespace

void DrawSheetKey(TPrintCanvas& canvas, const TChartData& chart, const TChartSheet& sheet) {
    const TChartLayout& L = chart.Layout;
    const std::vector<const TKeyEntry*> entries =
        EntriesIn(chart.Key, KeyColoursIn(chart.Design, sheet.Cells));
    const double top = L.Top + L.Height - kSheetKeyHeadHeight - L.KeyRows * kSheetKeyRowHeight;
    canvas.Text(L.Left, top + 8, "Key of this sheet", 7.5, true, TCanvasAlign::Left, kBlack);
    if (L.KeySheets > 0)
        canvas.Text(L.Left + 70, top + 8, "amounts for the whole design: see the key sheet", 6.5,
                    false, TCanvasAlign::Left, kGrey);
    const double rowTop = top + kSheetKeyHeadHeight;
    if (entries.empty()) {
        canvas.Text(L.Left, rowTop + 7, "No stitches on this sheet.", 7, false, TCanvasAlign::Left,
                    kBlack);
        return;
    }
    const int32_t rows = std::max(1, L.KeyRows);
    for (size_t i = 0; i < entries.size(); ++i) {
        const int32_t col = int32_t(i) / rows, row = int32_t(i) % rows;
        const double x = L.Left + col * kSheetKeyColumnWidth;
        const double y = rowTop + row * kSheetKeyRowHeight;
        const double box = kSheetKeyRowHeight - 2;
        DrawEntryMarks(canvas, *entries[i], x + 1, y + 1, box, 12);
        const double textLeft = box + 20;
        canvas.Text(
            x + textLeft, y + kSheetKeyRowHeight - 2.5,
            FitText(canvas, ShortLabel(*entries[i]), 6.5, kSheetKeyColumnWidth - textLeft - 4), 6.5,
            false, TCanvasAlign::Left, kBlack);
    }
}

void DrawMasterKey(TPrintCanvas& canvas, const TChartData& chart, double top, int32_t rows,
                   int32_t firstEntry) {
    const TChartLayout& L = chart.Layout;
    const std::vector<TKeyEntry>& key = chart.Key;
    const double count = chart.FabricCount;
    canvas.Text(L.Left, top + 9, "Key", 9, true, TCanvasAlign::Left, kBlack);
    canvas.Text(L.Left + 24, top + 9,
                "crosses and half stitches in two strands, back stitch in one; metres of "
                "six-strand floss on " +
                    FabricCountText(count) + "-count fabric; a skein is " + Fixed(kSkeinMetres, 0) +
                    " m",
                6.5, false, TCanvasAlign::Left, kGrey);
    const double headBase = top + kKeyHeadHeight - 2;
    const double rowTop = top + kKeyHeadHeight;
    if (key.empty()) {
        canvas.Text(L.Left, rowTop + 8, "No stitches: the chart has no colours.", 7.5, false,
                    TCanvasAlign::Left, kBlack);
        return;
    }
    const double x = L.Left;
    const std::pair<double, const char*> left[] = {
        {x + 38, "Brand"}, {x + 68, "Number"}, {x + 104, "Name"}};
    const std::pair<double, const char*> right[] = {{x + 300, "Full"},
                                                    {x + 336, "Half"},
                                                    {x + 384, "Back cm"},
                                                    {x + 424, "Metres"},
                                                    {x + 458, "Skeins"}};
    for (const auto& [at, text] : left)
        canvas.Text(at, headBase, text, 6.5, true, TCanvasAlign::Left, kBlack);
    for (const auto& [at, text] : right)
        canvas.Text(at, headBase, text, 6.5, true, TCanvasAlign::Right, kBlack);
    for (int32_t r = 0; r < rows; ++r) {
        const int32_t i = firstEntry + r;
        if (i >= int32_t(key.size())) break;
        const TKeyEntry& e = key[size_t(i)];
        const double y = rowTop + r * kKeyRowHeight;
        DrawEntryMarks(canvas, e, x + 1, y + 1, kKeyRowHeight - 2, 18);
        const double base = y + kKeyRowHeight - 3;
        const std::string texts[] = {e.Brand, e.Number, e.Name};
        // The name ends before the first number column.
        const double room[] = {28, 34, 160};
        for (size_t c = 0; c < 3; ++c)
            canvas.Text(left[c].first, base, FitText(canvas, texts[c], 7.5, room[c]), 7.5, false,
                        TCanvasAlign::Left, kBlack);
        const std::string numbers[] = {std::to_string(e.Full), std::to_string(e.Half),
                                       e.BackCells > 0 ? Fixed(e.BackCm(count), 1)
                                                       : std::string("-"),
                                       Fixed(e.Metres, 1), std::to_string(e.Skeins)};
        for (size_t c = 0; c < 5; ++c)
            canvas.Text(right[c].first, base, numbers[c], 7.5, false, TCanvasAlign::Right, kBlack);
    }
}

} // namespace lw
