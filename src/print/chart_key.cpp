#include "print/chart_key.h"

#include <cmath>
#include <cstring>

#include "palette/thread_catalogue.h"

namespace lw {

namespace {

std::string Trimmed(const char* text, size_t size) {
    std::string s(text, strnlen(text, size));
    const size_t end = s.find_last_not_of(' ');
    s.erase(end == std::string::npos ? 0 : end + 1);
    const size_t begin = s.find_first_not_of(' ');
    return begin == std::string::npos ? std::string() : s.substr(begin);
}

} // namespace

TUsedColours ComputeUsedColours(const TDesign& design) {
    TUsedColours used{};
    for (int32_t x = 0; x < design.DesignWidth; ++x) {
        const TStitchCell* column = design.StitchColumn(x);
        for (int32_t y = 0; y < design.DesignHeight; ++y) {
            used[column[y].UpperColour] = true;
            used[column[y].LowerColour] = true;
        }
    }
    return used;
}

double ThreadMetres(int64_t full, int64_t half, double count) {
    if (count <= 0) count = kDefaultFabricCount;
    const double side = 0.0254 / count;
    const double perCross = (2 + 2 * std::sqrt(2.0)) * side;
    return (double(full) * perCross + double(half) * perCross / 2) * 1.2;
}

int32_t SkeinsFor(double metres) {
    return metres <= 0 ? 0 : int32_t(std::ceil(metres / kSkeinMetres - 1e-9));
}

std::string ThreadLabel(const TDesignPalette& palette, int32_t colour) {
    if (colour < 0 || colour >= kPaletteEntries) return "Colour " + std::to_string(colour);
    const std::string name = Trimmed(palette.Names[size_t(colour)].data(), 31);
    if (name.empty()) return "Colour " + std::to_string(colour);
    // Brand, number and the catalogue's name ("DMC 321 Red"); a name of the
    // user's own stands as written.
    return lw::ThreadLabel(name);
}

std::vector<TKeyEntry> BuildKey(const TDesign& design, const TDesignPalette& palette,
                                const TUsedColours& used, const TCellBox& area,
                                double fabricCount) {
    std::array<int64_t, 256> full{}, half{};
    for (int32_t x = std::max(0, area.X0); x <= area.X1 && x < design.DesignWidth; ++x) {
        const TStitchCell* column = design.StitchColumn(x);
        for (int32_t y = std::max(0, area.Y0); y <= area.Y1 && y < design.DesignHeight; ++y) {
            const TStitchCell c = column[y];
            if (c.UpperColour == c.LowerColour) {
                if (c.UpperColour) ++full[c.UpperColour];
            } else {
                if (c.UpperColour) ++half[c.UpperColour];
                if (c.LowerColour) ++half[c.LowerColour];
            }
        }
    }
    std::vector<TKeyEntry> key;
    for (int32_t i = 1; i < int32_t(used.size()); ++i) {
        if (!used[size_t(i)]) continue;
        TKeyEntry e;
        e.Colour = i;
        e.Symbol = palette.SymbolOf(i);
        e.Rgb = palette.ColourOf(i);
        e.Thread = ThreadLabel(palette, i);
        e.Full = full[size_t(i)];
        e.Half = half[size_t(i)];
        e.Metres = ThreadMetres(e.Full, e.Half, fabricCount);
        e.Skeins = SkeinsFor(e.Metres);
        key.push_back(std::move(e));
    }
    return key;
}

} // namespace lw
