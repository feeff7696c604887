#pragma once
// The property the picture fuzzer checks, shared with the unit test that
// replays its seeds and regressions: any bytes either are refused by the
// decoder, or decode to a consistent picture that goes through the whole
// import pipeline (fit, resize, reduction, the BMP form and its reader, the
// cells of a design) with every result inside its bounds. The raw bytes also
// go to the BMP reader, which must refuse or read them consistently.
#include <cstdint>
#include <span>
#include <string>

#include "images/bmp_image.h"
#include "images/picture_import.h"
#include "model/design.h"
#include "palette/design_palette.h"

namespace lw::fuzz {

// Pictures are kept small while fuzzing so that each input stays fast.
inline constexpr int64_t kFuzzMaxPixels = 1 << 22;

inline bool CheckBmpReader(std::span<const uint8_t> bytes, std::string& why) {
    const auto bmp = ReadBmp(bytes);
    if (!bmp) return true;
    if (bmp->Width <= 0 || bmp->Height <= 0 || bmp->Bits < 1 || bmp->Bits > 8)
        return why = "BMP header values out of range", false;
    if (bmp->Table.size() != size_t(1) << bmp->Bits ||
        bmp->UsedColours > int32_t(bmp->Table.size()) || bmp->UsedColours < 1)
        return why = "BMP colour table size", false;
    if (bmp->Indexes.size() != size_t(bmp->Width) * size_t(bmp->Height))
        return why = "BMP pixel count", false;
    for (uint8_t i : bmp->Indexes)
        if (i >= bmp->Table.size()) return why = "BMP index outside the table", false;
    return true;
}

inline bool CheckPictureInput(std::span<const uint8_t> bytes, std::string& why,
                              bool* decoded = nullptr) {
    if (!CheckBmpReader(bytes, why)) return false;
    const TDecodedPicture d = DecodePictureBytes(bytes, kFuzzMaxPixels);
    if (decoded) *decoded = d.Ok();
    if (!d.Ok()) {
        if (!d.Picture.Pixels.empty()) return why = "a refused picture kept pixels", false;
        return true;
    }
    const TRgbPicture& p = d.Picture;
    if (p.Width <= 0 || p.Height <= 0 || int64_t(p.Width) * p.Height > kFuzzMaxPixels)
        return why = "decoded size out of range", false;
    if (p.Pixels.size() != size_t(p.Width) * size_t(p.Height))
        return why = "decoded pixel count", false;
    for (uint32_t px : p.Pixels)
        if (px > 0xFFFFFF) return why = "a decoded pixel kept alpha bits", false;

    TDesign design;
    TDesignPalette palette;
    const TPictureSize fit = FitPicture(p.Width, p.Height, design.DesignWidth, design.DesignHeight);
    if (fit.Width < 1 || fit.Height < 1 || fit.Width > design.DesignWidth ||
        fit.Height > design.DesignHeight || fit.Width > p.Width || fit.Height > p.Height)
        return why = "fit out of range", false;
    const std::vector<uint8_t> bmp = MakeImportBmp(p, design.DesignWidth, design.DesignHeight, 12);
    const auto back = ReadBmp(bmp);
    if (!back) return why = "the pipeline's BMP was refused", false;
    if (back->Width != fit.Width || back->Height != fit.Height)
        return why = "the pipeline's BMP has the wrong size", false;
    if (back->UsedColours < 1 || back->UsedColours > 11) return why = "colour count", false;
    if (!ApplyImportBmp(bmp, 12, design, palette, nullptr)) return why = "import refused", false;
    for (int32_t y = 0; y < design.DesignHeight; ++y)
        for (int32_t x = 0; x < design.DesignWidth; ++x) {
            const TStitchCell& c = design.Stitch(x, y);
            if (c.UpperColour != c.LowerColour || c.UpperColour > 11)
                return why = "cell outside the import's entries", false;
            if ((x >= fit.Width || y >= fit.Height) && c.UpperColour != 0)
                return why = "cell outside the picture stitched", false;
        }
    return true;
}

} // namespace lw::fuzz
