#pragma once
// Decoding of portable bitmaps (PBM, plain "P1" and raw "P4"), the form in which the program's
// monochrome resources are stored.
#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "platform/raster/bitmap.h"

namespace lw {

// The largest width or height accepted; resources are far smaller.
inline constexpr int32_t kPbmMaxSide = 4096;

struct TPbmResult {
    // The picture in the raster convention: 0 where the file has ink (PBM 1), 1 elsewhere.
    std::optional<TBitmap> Bitmap;
    // Why the data could not be decoded; empty on success.
    std::string Message;
};

// Decodes one PBM image from the start of `data`. Comments ('#' to the end of the line) are
// allowed in the header; anything after the image is ignored. Malformed, truncated or
// oversized data yields no bitmap and a message.
TPbmResult DecodePbm(std::span<const uint8_t> data);

} // namespace lw
