#include "images/picture_objects.h"

#include <array>
#include <new>

#include "images/picture_pipeline.h"
#include "platform/raster/colour_table.h"

namespace lw {

TPictureObjectResult MakePictureObject(const TDecodedPicture& decoded, int32_t x, int32_t y,
                                       int32_t designWidth, int32_t designHeight,
                                       const TDesignPalette& palette, int32_t cellWidth) {
    TPictureObjectResult result;
    if (!decoded.Ok()) {
        result.Error = PictureErrorText(decoded);
        return result;
    }
    const TRgbPicture& picture = decoded.Picture;
    const TPictureSize size = FitPicture(picture.Width, picture.Height, designWidth, designHeight);
    const TRgbPicture fitted = ResizePicture(picture, size.Width, size.Height);
    std::array<TRgb, kPaletteEntries> entries;
    for (int e = 0; e < kPaletteEntries; ++e)
        entries[e] = palette.ColourOf(e);
    const TIndexedPicture reduced =
        fitted.Empty() ? TIndexedPicture{} : ReduceColours(fitted, entries, kPaletteEntries);
    std::unique_ptr<TDesignObject> o(new (std::nothrow) TDesignObject);
    if (reduced.Empty() || !o) {
        result.Error = kNoMemoryForPicture;
        return result;
    }
    // The table holds palette colours: each back to its (lowest) entry.
    std::array<uint8_t, 256> pixelOf{};
    for (size_t i = 0; i < reduced.Table.size() && i < pixelOf.size(); ++i)
        pixelOf[i] = DesignPixel(NearestColourIndex(entries, reduced.Table[i]));
    o->Kind = kObjectBitmap;
    o->X = x;
    o->Y = y;
    o->W = reduced.Width;
    o->H = reduced.Height;
    o->Fresh = 1;
    o->ImageCellWidth = static_cast<uint16_t>(cellWidth);
    o->Image = std::make_unique<TBitmap>(reduced.Width, reduced.Height);
    uint8_t* p = o->Image->Data();
    for (size_t i = 0; i < reduced.Pixels.size(); ++i)
        p[i] = pixelOf[reduced.Pixels[i]];
    result.Object = std::move(o);
    return result;
}

TPictureObjectResult LoadPictureObject(const std::string& path, int32_t x, int32_t y,
                                       int32_t designWidth, int32_t designHeight,
                                       const TDesignPalette& palette, int32_t cellWidth) {
    return MakePictureObject(DecodePictureFile(path), x, y, designWidth, designHeight, palette,
                             cellWidth);
}

} // namespace lw
