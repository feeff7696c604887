#pragma once
// Picture objects from files: the bitmap tool's pipeline. The picture is
// decoded (platform/core/picture_decoder.h), fitted into the design size without
// being enlarged and keeping its proportions (FitPicture), resized to that
// size, and each pixel is matched to its nearest design palette entry
// (ReduceColours over the palette's 220 colours, so the same perceptual
// matching as picture import). Its pixels are design entries only: white
// parts become the fabric entry 0 and stay transparent, and every pixel
// keeps its colour when the design is saved and read again.
#include <cstdint>
#include <memory>
#include <string>

#include "model/design.h"
#include "palette/design_palette.h"
#include "platform/core/picture_decoder.h"

namespace lw {

struct TPictureObjectResult {
    std::unique_ptr<TDesignObject> Object; // null when refused
    std::string Error;                     // the message box text then
};

// A picture object at cell (x, y) from an already decoded picture: Kind 1,
// Fresh 1, Image the fitted picture in design entries, W x H its size (the
// recorded size of the picture), ImageCellWidth = cellWidth, no ScaledImage.
// A refused picture gives PictureErrorText ("Error:Format not recognised"
// for a damaged or unknown file); a failed allocation says so.
TPictureObjectResult MakePictureObject(const TDecodedPicture& decoded, int32_t x, int32_t y,
                                       int32_t designWidth, int32_t designHeight,
                                       const TDesignPalette& palette, int32_t cellWidth);

// The same from a file.
TPictureObjectResult LoadPictureObject(const std::string& path, int32_t x, int32_t y,
                                       int32_t designWidth, int32_t designHeight,
                                       const TDesignPalette& palette, int32_t cellWidth);

} // namespace lw
