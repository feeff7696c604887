#pragma once
// Whether a picture file holds all of its first picture. Some of Qt's image
// readers decode a truncated JPEG, GIF or BMP without complaint, filling the
// missing part with grey or black; these checks walk the file's structure
// (without decoding) so that such a file is refused as damaged instead.
#include <cstdint>
#include <span>

namespace lw {

// False for a JPEG without its end-of-image marker, a GIF whose first
// image's data is cut off, an uncompressed BMP shorter than its rows and a
// run-length coded one without its end code.
// True for complete files and for every other format, which the decoders
// check themselves.
bool IsCompletePicture(std::span<const uint8_t> bytes);

} // namespace lw
