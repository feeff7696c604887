// The sheets around the grid: header with title, size and place, the page
// map, and the colour key.
#include "print/chart_page.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace lw {

namespace {

constexpr TCanvasRgb kBlack{0, 0, 0};
constexpr TCanvasRgb kGrey{110, 110, 110};
constexpr TCanvasRgb kMapShade{200, 200, 200};

std::string Fixed(double v, int decimals) {
    char text[32];
    std::snprintf(text, sizeof text, "%.*f", decimals, v);
    return text;
}

std::string Range(int32_t a, int32_t b) {
    return std::to_string(a + 1) + "-" + std::to_string(b + 1);
}

std::string TitleOf(const TDesign& d) {
    std::string t(d.DesignTitle, strnlen(d.DesignTitle, sizeof d.DesignTitle));
    return t.empty() ? "Untitled design" : t;
}

// The sheets as small boxes in their places, the first one dark.
void DrawPageMap(TPrintCanvas& canvas, const TChartLayout& L, double right, double top, double maxW,
                 double maxH) {
    const double areaW = L.Area.Width(), areaH = L.Area.Height();
    const double scale = std::min(maxW / areaW, maxH / areaH);
    const double left = right - areaW * scale;
    for (size_t i = 0; i < L.Sheets.size(); ++i) {
        const TChartSheet& s = L.Sheets[i];
        const double x = left + (s.NewX0 - L.Area.X0) * scale;
        const double y = top + (s.NewY0 - L.Area.Y0) * scale;
        const double w = (s.Cells.X1 + 1 - s.NewX0) * scale;
        const double h = (s.Cells.Y1 + 1 - s.NewY0) * scale;
        if (i == 0) canvas.FillRect(x, y, w, h, kMapShade);
        canvas.FrameRect(x, y, w, h, 0.4, kBlack);
        const std::string n = std::to_string(i + 1);
        const double size = std::min(7.0, h * 0.6);
        if (size >= 3 && canvas.TextWidth(n, size, false) < w - 1)
            canvas.Text(x + w / 2, y + h / 2 + size * 0.35, n, size, false, TCanvasAlign::Centre,
                        kBlack);
    }
}

// The sentences as lines of at most `width` points, breaking between words.
std::vector<std::string> WrapWords(TPrintCanvas& canvas, const std::vector<std::string>& sentences,
                                   double size, double width) {
    std::vector<std::string> lines;
    std::string line;
    for (const std::string& sentence : sentences) {
        size_t at = 0;
        while (at < sentence.size()) {
            const size_t end = std::min(sentence.find(' ', at), sentence.size());
            const std::string word = sentence.substr(at, end - at);
            at = end + 1;
            const std::string longer = line.empty() ? word : line + " " + word;
            if (!line.empty() && canvas.TextWidth(longer, size, false) > width) {
                lines.push_back(line);
                line = word;
            } else {
                line = longer;
            }
        }
    }
    if (!line.empty()) lines.push_back(line);
    return lines;
}

} // namespace

std::string SheetPlace(const TChartLayout& L, int32_t sheet) {
    std::string place =
        "sheet " + std::to_string(sheet + 1) + " of " + std::to_string(L.TotalSheets());
    if (sheet < int32_t(L.Sheets.size())) {
        const TCellBox& c = L.Sheets[size_t(sheet)].Cells;
        place += ", columns " + Range(c.X0, c.X1) + ", rows " + Range(c.Y0, c.Y1);
    } else {
        place += ", key";
    }
    return place;
}

void DrawSheetHeader(TPrintCanvas& canvas, const TChartData& chart, int32_t sheet) {
    const TChartLayout& L = chart.Layout;
    const double left = L.Left, top = L.Top, right = L.Left + L.Width;
    const bool first = sheet == 0;
    const bool map = first && L.Sheets.size() > 1;
    canvas.Text(left, top + 12, TitleOf(chart.Design), first ? 13 : 9, true, TCanvasAlign::Left,
                kBlack);
    if (!first) {
        canvas.Text(right, top + 12, SheetPlace(L, sheet), 8, false, TCanvasAlign::Right, kBlack);
    } else {
        const int32_t w = L.Area.Width(), h = L.Area.Height();
        const double count = chart.FabricCount;
        const double wIn = w / count, hIn = h / count;
        std::string size = std::to_string(w) + " x " + std::to_string(h) + " stitches";
        if (w != chart.Design.DesignWidth || h != chart.Design.DesignHeight)
            size += " (columns " + Range(L.Area.X0, L.Area.X1) + ", rows " +
                    Range(L.Area.Y0, L.Area.Y1) + " of the " +
                    std::to_string(chart.Design.DesignWidth) + " x " +
                    std::to_string(chart.Design.DesignHeight) + " design)";
        canvas.Text(left, top + 24,
                    size + "; " + Fixed(wIn * 2.54, 1) + " x " + Fixed(hIn * 2.54, 1) + " cm, " +
                        Fixed(wIn, 1) + " x " + Fixed(hIn, 1) + " in on " + Fixed(count, 0) +
                        "-count fabric",
                    8, false, TCanvasAlign::Left, kBlack);
        canvas.Text(left, top + 35, SheetPlace(L, 0), 8, false, TCanvasAlign::Left, kBlack);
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
            notes.push_back("The key is on its own sheet: too many colours for each sheet.");
        const double room = right - left - (map ? 120 : 0);
        double y = top + 45;
        for (const std::string& line : WrapWords(canvas, notes, 6.5, room)) {
            canvas.Text(left, y, line, 6.5, false, TCanvasAlign::Left, kGrey);
            y += 8;
        }
        if (map) DrawPageMap(canvas, L, right, top + 1, 110, kHeaderHeight - 6);
    }
    canvas.Line({left, top + kHeaderHeight - 1.5},
                {map ? right - 116 : right, top + kHeaderHeight - 1.5}, 0.5, kGrey);
}

void DrawKey(TPrintCanvas& canvas, const TChartData& chart, double top, int32_t rows,
             int32_t firstEntry) {
    const TChartLayout& L = chart.Layout;
    const std::vector<TKeyEntry>& key = chart.Key;
    canvas.Text(L.Left, top + 9, "Key", 9, true, TCanvasAlign::Left, kBlack);
    canvas.Text(L.Left + 24, top + 9,
                "two strands; metres on " + Fixed(chart.FabricCount, 0) +
                    "-count fabric, 20 % allowed for starts and ends; a skein gives " +
                    Fixed(kSkeinMetres, 0) + " m",
                6.5, false, TCanvasAlign::Left, kGrey);
    const double headBase = top + kKeyHeadHeight - 2;
    const double rowTop = top + kKeyHeadHeight;
    if (key.empty()) {
        canvas.Text(L.Left, rowTop + 8, "No stitches: the chart has no colours.", 7.5, false,
                    TCanvasAlign::Left, kBlack);
        return;
    }
    const int32_t columns = L.KeyColumns;
    for (int32_t col = 0; col < columns; ++col) {
        const int32_t first = firstEntry + col * rows;
        if (first >= int32_t(key.size())) break;
        const double x = L.Left + col * kKeyColumnWidth;
        const std::pair<double, const char*> heads[] = {
            {x + 150, "Full"}, {x + 182, "Half"}, {x + 214, "Metres"}, {x + 240, "Skeins"}};
        canvas.Text(x + 38, headBase, "Thread", 6.5, true, TCanvasAlign::Left, kBlack);
        for (const auto& [at, text] : heads)
            canvas.Text(at, headBase, text, 6.5, true, TCanvasAlign::Right, kBlack);
        for (int32_t r = 0; r < rows; ++r) {
            const int32_t i = first + r;
            if (i >= int32_t(key.size())) break;
            const TKeyEntry& e = key[size_t(i)];
            const double y = rowTop + r * kKeyRowHeight;
            const double box = kKeyRowHeight - 2;
            canvas.FrameRect(x + 1, y + 1, box, box, 0.3, kGrey);
            canvas.Symbol(e.Symbol, x + 2, y + 2, box - 2, kBlack);
            canvas.FillRect(x + 14, y + 2, 18, box - 2, {e.Rgb.Red, e.Rgb.Green, e.Rgb.Blue});
            canvas.FrameRect(x + 14, y + 2, 18, box - 2, 0.3, kBlack);
            const double base = y + kKeyRowHeight - 3;
            canvas.Text(x + 38, base, e.Thread, 7.5, false, TCanvasAlign::Left, kBlack);
            canvas.Text(x + 150, base, std::to_string(e.Full), 7.5, false, TCanvasAlign::Right,
                        kBlack);
            canvas.Text(x + 182, base, std::to_string(e.Half), 7.5, false, TCanvasAlign::Right,
                        kBlack);
            canvas.Text(x + 214, base, Fixed(e.Metres, 1), 7.5, false, TCanvasAlign::Right, kBlack);
            canvas.Text(x + 240, base, std::to_string(e.Skeins), 7.5, false, TCanvasAlign::Right,
                        kBlack);
        }
    }
}

void DrawChartPage(TPrintCanvas& canvas, const TChartData& chart, int32_t sheet) {
    const TChartLayout& L = chart.Layout;
    DrawSheetHeader(canvas, chart, sheet);
    const int32_t chartSheets = int32_t(L.Sheets.size());
    if (sheet < chartSheets) {
        DrawSheetCells(canvas, chart, L.Sheets[size_t(sheet)]);
        if (L.KeyEachSheet)
            DrawKey(canvas, chart, L.Top + L.Height - kKeyHeadHeight - L.KeyRows * kKeyRowHeight,
                    L.KeyRows, 0);
        return;
    }
    const int32_t k = sheet - chartSheets;
    const int32_t perSheet = L.KeyRowsPerSheet * L.KeyColumns;
    const int32_t remaining = int32_t(chart.Key.size()) - k * perSheet;
    const int32_t rows =
        std::min(L.KeyRowsPerSheet, (std::max(remaining, 1) + L.KeyColumns - 1) / L.KeyColumns);
    DrawKey(canvas, chart, L.Top + kHeaderHeight, rows, k * perSheet);
}

} // namespace lw
