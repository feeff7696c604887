#include "cli/cells_picture.h"

#include <array>

#include "images/srgb.h"

namespace lw::cli {

namespace {

uint32_t Pack(TRgb c) {
    return uint32_t(c.Red) << 16 | uint32_t(c.Green) << 8 | c.Blue;
}

uint8_t Mean(uint8_t a, uint8_t b) {
    const auto& lin = SrgbToLinearTable();
    return LinearToSrgb((lin[a] + lin[b]) / 2);
}

// A cell with part stitches: the mean in linear light of its four quarters,
// each showing its quarter or petite stitch, else the tent across it, else
// the triangles over it (a quarter the diagonal cuts shows both halves).
uint32_t PartCellColour(const TStitchCell& cell, const TPartCell& part,
                        const TDesignPalette& palette) {
    const auto& lin = SrgbToLinearTable();
    // The triangles' colours in each quarter, as pairs of halves.
    const bool rising = cell.Diagonal != 0;
    const uint8_t u = cell.UpperColour, l = cell.LowerColour;
    std::array<std::array<uint8_t, 2>, 4> halves;
    halves[qTopLeft] = rising ? std::array{u, u} : std::array{u, l};
    halves[qTopRight] = rising ? std::array{u, l} : std::array{u, u};
    halves[qBottomLeft] = rising ? std::array{u, l} : std::array{l, l};
    halves[qBottomRight] = rising ? std::array{l, l} : std::array{u, l};
    for (int q = 0; q < 4; ++q) {
        const bool onFall = q == qTopLeft || q == qBottomRight;
        const uint8_t tent = onFall ? part.TentFall : part.TentRise;
        const uint8_t stitch = part.Quarter[q] ? part.Quarter[q] : tent;
        if (stitch) halves[size_t(q)] = {stitch, stitch};
    }
    float sum[3] = {0, 0, 0};
    for (const auto& quarter : halves)
        for (const uint8_t colour : quarter) {
            const TRgb c = palette.ColourOf(colour);
            sum[0] += lin[c.Red];
            sum[1] += lin[c.Green];
            sum[2] += lin[c.Blue];
        }
    return Pack({LinearToSrgb(sum[0] / 8), LinearToSrgb(sum[1] / 8), LinearToSrgb(sum[2] / 8)});
}

} // namespace

std::vector<uint32_t> CellsPicture(const TDesign& design, const TDesignPalette& palette) {
    const int32_t w = design.DesignWidth, h = design.DesignHeight;
    std::vector<uint32_t> pixels(size_t(w) * size_t(h));
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x) {
            const TStitchCell& cell = design.Stitch(x, y);
            const TPartCell part = design.Part(x, y);
            if (!part.IsEmpty()) {
                pixels[size_t(y) * w + x] = PartCellColour(cell, part, palette);
                continue;
            }
            const TRgb upper = palette.ColourOf(cell.UpperColour);
            const TRgb lower = palette.ColourOf(cell.LowerColour);
            pixels[size_t(y) * w + x] =
                upper == lower ? Pack(upper)
                               : Pack({Mean(upper.Red, lower.Red), Mean(upper.Green, lower.Green),
                                       Mean(upper.Blue, lower.Blue)});
        }
    return pixels;
}

} // namespace lw::cli
