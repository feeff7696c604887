#include "cli/cells_picture.h"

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

} // namespace

std::vector<uint32_t> CellsPicture(const TDesign& design, const TDesignPalette& palette) {
    const int32_t w = design.DesignWidth, h = design.DesignHeight;
    std::vector<uint32_t> pixels(size_t(w) * size_t(h));
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x) {
            const TStitchCell& cell = design.Stitch(x, y);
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
