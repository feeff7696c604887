#pragma once
// Picture files into plain RGB pixels: every format the Qt image readers of
// the system know (PNG, JPEG, BMP, GIF, PBM/PGM/PPM, XPM, TIFF, WebP, ICO with
// the image-formats plugins). The decoded picture is upright (the orientation
// tag of a JPEG photo is applied) and opaque (transparent parts are laid onto
// white, so they become fabric after import). Of an animation or a file of
// several pictures the first one is taken.
//
// Picture files come from outside: a damaged, truncated or hostile file is
// refused, never trusted. The pixel count is read from the file's header and
// checked against the limit before any pixel memory is allocated, and Qt's
// own allocation limit is set so that a header that lies cannot make the
// decoder allocate more either.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace lw {

// A picture as 0x00RRGGBB per pixel, rows top to bottom, Width pixels each.
struct TRgbPicture {
    int32_t Width = 0;
    int32_t Height = 0;
    std::vector<uint32_t> Pixels;

    bool Empty() const { return Width <= 0 || Height <= 0; }
    uint32_t At(int32_t x, int32_t y) const {
        return Pixels[static_cast<size_t>(y) * static_cast<size_t>(Width) + x];
    }
};

// Pictures with more pixels than this are refused before decoding. 100
// million pixels is a 12,000 x 8,000 photo; decoding one takes 400 MB.
inline constexpr int64_t kMaxPicturePixels = 100'000'000;

enum class TPictureError {
    None,
    NotRecognised, // not a picture, an unknown format, or damaged or truncated
    TooLarge,      // the header claims more pixels than the limit
    OutOfMemory,   // memory ran short while reading or decoding
    CannotRead,    // the file is missing, no regular file, or could not be read (Message)
};

struct TDecodedPicture {
    TPictureError Error = TPictureError::NotRecognised;
    TRgbPicture Picture;      // empty unless Error is None
    int64_t ClaimedWidth = 0; // the size the header gave (when it gave one)
    int64_t ClaimedHeight = 0;
    std::string Message; // CannotRead: why, as a whole sentence naming the file
    bool Ok() const { return Error == TPictureError::None; }
};

// Decodes the picture file at `path`. Never throws; a refusal comes back in
// Error with an empty Picture.
TDecodedPicture DecodePictureFile(const std::string& path, int64_t maxPixels = kMaxPicturePixels);
// The same for a picture held in memory (the fuzz target and tests use it).
TDecodedPicture DecodePictureBytes(std::span<const uint8_t> bytes,
                                   int64_t maxPixels = kMaxPicturePixels);

} // namespace lw
