// The keys on paper: the compact key of each chart sheet and the master key.
#include <algorithm>
#include <utility>

#include "print/chart_extras.h"
#include "print/chart_page.h"
#include "print/chart_parts.h"

namespace lw {

using namespace chart;

namespace {

// Symbol box and swatch of an entry at (x, y), `box` high: the symbol of its
// stitches, the knot or bead mark with the symbol as the symbol chart shows
// them, or a back stitch in its colour when it only has back stitch.
void DrawEntryMarks(TPrintCanvas& canvas, const TKeyEntry& e, double x, double y, double box,
                    double swatchWidth) {
    constexpr TCanvasRgb kBoxFrame{110, 110, 110};
    constexpr TCanvasRgb kWhite{255, 255, 255};
    canvas.FrameRect(x, y, box, box, 0.3, kBoxFrame);
    const double cx = x + box / 2, cy = y + box / 2;
    if (e.Kind == TKeyKind::Knot) {
        DrawKnotMark(canvas, cx, cy, box - 1.5, kWhite, e.Symbol, kBlack);
    } else if (e.Kind == TKeyKind::Bead) {
        const double h = box - 1.5;
        DrawBeadMark(canvas, cx, cy, h * kBeadWidth / kBeadHeight, h, kWhite, e.Symbol, kBlack);
    } else if (e.HasStitches() && e.Symbol > 0) {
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
    if (e.HasStitches() && e.BackCells > 0) label += " + back stitch";
    if (e.Kind != TKeyKind::Thread) label = KindName(e.Kind) + (", " + label);
    return label;
}

// The master key's number columns: those of every key, and one for each
// kind of the other stitches the key holds.
struct TKeyColumn {
    const char* Head;
    double Width; // from the column before, right edge to right edge
    std::string (*Text)(const TKeyEntry& e, double count);
};

std::string CountOr(int64_t n, bool shown) {
    return shown ? std::to_string(n) : std::string();
}

bool IsThreadRow(const TKeyEntry& e) {
    return e.Kind == TKeyKind::Thread;
}

bool HasExtras(const TKeyEntry& e) {
    return e.Kind != TKeyKind::Thread || e.Quarters + e.Petites + e.Tents > 0;
}

std::vector<TKeyColumn> KeyColumns(const std::vector<TKeyEntry>& key) {
    std::vector<TKeyColumn> columns = {
        {"Full", 0, [](const TKeyEntry& e, double) { return CountOr(e.Full, IsThreadRow(e)); }},
        {"Half", 36, [](const TKeyEntry& e, double) { return CountOr(e.Half, IsThreadRow(e)); }}};
    const auto any = [&key](auto has) { return std::any_of(key.begin(), key.end(), has); };
    if (any([](const TKeyEntry& e) { return e.Quarters > 0; }))
        columns.push_back({"Quarter", 34, [](const TKeyEntry& e, double) {
                               return CountOr(e.Quarters, IsThreadRow(e));
                           }});
    if (any([](const TKeyEntry& e) { return e.Petites > 0; }))
        columns.push_back({"Petite", 30, [](const TKeyEntry& e, double) {
                               return CountOr(e.Petites, IsThreadRow(e));
                           }});
    if (any([](const TKeyEntry& e) { return e.Tents > 0; }))
        columns.push_back({"Tent", 28, [](const TKeyEntry& e, double) {
                               return CountOr(e.Tents, IsThreadRow(e));
                           }});
    if (any([](const TKeyEntry& e) { return e.Kind == TKeyKind::Knot; }))
        columns.push_back({"Knots", 30, [](const TKeyEntry& e, double) {
                               return CountOr(e.Points, e.Kind == TKeyKind::Knot);
                           }});
    if (any([](const TKeyEntry& e) { return e.Kind == TKeyKind::Bead; }))
        columns.push_back({"Beads", 30, [](const TKeyEntry& e, double) {
                               return CountOr(e.Points, e.Kind == TKeyKind::Bead);
                           }});
    columns.push_back({"Back cm", 48, [](const TKeyEntry& e, double count) {
                           if (!IsThreadRow(e)) return std::string();
                           return e.BackCells > 0 ? Fixed(e.BackCm(count), 1) : std::string("-");
                       }});
    columns.push_back(
        {"Metres", 40, [](const TKeyEntry& e, double) { return Fixed(e.Metres, 1); }});
    // A colour's later rows leave its skeins to its first one.
    columns.push_back({"Skeins", 34, [](const TKeyEntry& e, double) {
                           return CountOr(e.Skeins, IsThreadRow(e) || e.Skeins > 0);
                       }});
    return columns;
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
    const bool extras = std::any_of(key.begin(), key.end(), HasExtras);
    const std::string strands =
        extras ? "all stitches in two strands, back stitch and beads in one; metres of "
                 "six-strand floss on " +
                     FabricCountText(count) + "-count fabric, a skein is " +
                     Fixed(kSkeinMetres, 0) + " m; skeins for all rows of a colour"
               : "crosses and half stitches in two strands, back stitch in one; metres of "
                 "six-strand floss on " +
                     FabricCountText(count) + "-count fabric; a skein is " +
                     Fixed(kSkeinMetres, 0) + " m";
    canvas.Text(L.Left + 24, top + 9, strands, 6.5, false, TCanvasAlign::Left, kGrey);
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
    // The number columns end at x + 458 as far as the page allows; more of
    // them take the room from the name.
    const std::vector<TKeyColumn> columns = KeyColumns(key);
    double span = 0;
    for (const TKeyColumn& c : columns)
        span += c.Width;
    const double last = std::min(std::max(458.0, L.Width - 4), 300 + span);
    std::vector<double> right;
    for (double at = last - span; const TKeyColumn& c : columns)
        right.push_back(at += c.Width);
    for (const auto& [at, text] : left)
        canvas.Text(at, headBase, text, 6.5, true, TCanvasAlign::Left, kBlack);
    for (size_t c = 0; c < columns.size(); ++c)
        canvas.Text(right[c], headBase, columns[c].Head, 6.5, true, TCanvasAlign::Right, kBlack);
    for (int32_t r = 0; r < rows; ++r) {
        const int32_t i = firstEntry + r;
        if (i >= int32_t(key.size())) break;
        const TKeyEntry& e = key[size_t(i)];
        const double y = rowTop + r * kKeyRowHeight;
        DrawEntryMarks(canvas, e, x + 1, y + 1, kKeyRowHeight - 2, 18);
        const double base = y + kKeyRowHeight - 3;
        const std::string name = e.Kind == TKeyKind::Thread
                                     ? e.Name
                                     : KindName(e.Kind) + (e.Name.empty() ? "" : ", " + e.Name);
        const std::string texts[] = {e.Brand, e.Number, name};
        // The name ends before the first number column.
        const double room[] = {28, 34, std::max(20.0, right[0] - 140)};
        for (size_t c = 0; c < 3; ++c)
            canvas.Text(left[c].first, base, FitText(canvas, texts[c], 7.5, room[c]), 7.5, false,
                        TCanvasAlign::Left, kBlack);
        for (size_t c = 0; c < columns.size(); ++c)
            canvas.Text(right[c], base, columns[c].Text(e, count), 7.5, false, TCanvasAlign::Right,
                        kBlack);
    }
}

} // namespace lw
