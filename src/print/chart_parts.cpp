#include "print/chart_parts.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace lw::chart {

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

TCanvasRgb Rgb(TRgb c) {
    return {c.Red, c.Green, c.Blue};
}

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

std::string FitText(TPrintCanvas& canvas, const std::string& text, double size, double width) {
    if (canvas.TextWidth(text, size, false) <= width) return text;
    std::string cut = text;
    while (!cut.empty()) {
        cut.pop_back();
        while (!cut.empty() && (uint8_t(cut.back()) & 0xC0) == 0x80)
            cut.pop_back(); // the rest of a UTF-8 character
        if (canvas.TextWidth(cut + "...", size, false) <= width) break;
    }
    return cut + "...";
}

double DrawPageMap(TPrintCanvas& canvas, const TChartLayout& L, double right, double top,
                   double maxW, double maxH, bool markFirst) {
    constexpr TCanvasRgb kMapShade{200, 200, 200};
    const double areaW = L.Area.Width(), areaH = L.Area.Height();
    const double scale = std::min(maxW / areaW, maxH / areaH);
    const double left = right - areaW * scale;
    for (size_t i = 0; i < L.Sheets.size(); ++i) {
        const TChartSheet& s = L.Sheets[i];
        const double x = left + (s.NewX0 - L.Area.X0) * scale;
        const double y = top + (s.NewY0 - L.Area.Y0) * scale;
        const double w = (s.Cells.X1 + 1 - s.NewX0) * scale;
        const double h = (s.Cells.Y1 + 1 - s.NewY0) * scale;
        if (i == 0 && markFirst) canvas.FillRect(x, y, w, h, kMapShade);
        canvas.FrameRect(x, y, w, h, 0.4, kBlack);
        const std::string n = std::to_string(i + 1);
        const double size = std::min({std::max(7.0, std::min(w, h) / 4), 24.0, h * 0.6});
        if (size >= 3 && canvas.TextWidth(n, size, false) < w - 1)
            canvas.Text(x + w / 2, y + h / 2 + size * 0.35, n, size, false, TCanvasAlign::Centre,
                        kBlack);
    }
    return areaH * scale;
}

} // namespace lw::chart
