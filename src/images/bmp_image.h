#pragma once
// The 8-bit-or-less Windows BMP form through which the pipeline hands a
// reduced picture on: a 14-byte file header, a 40-byte information header, a
// colour table of 2^bits four-byte entries (blue, green, red, 0) and the
// pixel rows right after it, bottom row first, each padded to 4 bytes.
//
// The reader accepts only that form: an information header of 40 bytes (read
// at offset 14) and at most 8 bits per pixel (offset 28), uncompressed, with
// the rows following the colour table. Anything else, and any file too short
// for what its header says, is refused; the reader never reads or allocates
// past what the bytes it was given hold.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "images/picture_pipeline.h"
#include "platform/raster/bitmap.h"
#include "platform/raster/colour_table.h"

namespace lw {

// One colour-table entry, in file order.
struct TRgbQuad {
    uint8_t Blue = 0, Green = 0, Red = 0, Reserved = 0;
    bool operator==(const TRgbQuad&) const = default;
};

// A BMP as read: the header's size and depth, the 2^bits table entries and
// one table index per pixel, rows top to bottom.
struct TBmpImage {
    int32_t Width = 0;
    int32_t Height = 0;
    int Bits = 8;
    std::vector<TRgbQuad> Table;  // 2^Bits entries
    int32_t UsedColours = 0;      // the header's count of colours in use, else 2^Bits
    std::vector<uint8_t> Indexes; // Width * Height, top row first
};

// The picture as an 8-bit BMP (2^8 table entries, unused ones black).
std::vector<uint8_t> EncodeBmp(const TIndexedPicture& picture);

// Reads a BMP of the form above; nothing for anything else.
std::optional<TBmpImage> ReadBmp(std::span<const uint8_t> bytes);
// The same for a file (nothing when it cannot be opened or read). Files
// larger than a BMP of the largest accepted picture are refused unread.
std::optional<TBmpImage> ReadBmpFile(const std::string& path);

// The colour table only: the entries in use (the header's count of used
// colours when it gives one, else all 2^bits entries).
std::optional<std::vector<TRgbQuad>> ReadColourTable(std::span<const uint8_t> bytes);

// The picture in device pixels: each table colour drawn as the colour table
// draws a plain RGB colour (its nearest fixed or design entry), as a bitmap
// made from the BMP with the design palette selected.
TBitmap BmpToDeviceBitmap(const TBmpImage& bmp, const TDeviceColourTable& colours);

} // namespace lw
