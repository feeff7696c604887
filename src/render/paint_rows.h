#pragma once
// Row writers, face keys and band sizes shared by the paint's cell kernels
// (paint_kernels.h). Internal to the renderer.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "platform/raster/colour_table.h"

namespace lw::paint_detail {

constexpr TColour kBlack = RgbColour(0, 0, 0);
// Cells are visited in bands of rows, column by column inside a band: the
// stitch grid keeps each column in one run, so a band's cells of one column
// lie together, and the screen rows of a band stay in the second-level
// cache (bands of about 256 KB of screen measured fastest). Faces,
// their right grid pixels and back stitches of different cells never
// overlap (a cell's strokes stay on its face and the grid pixels right of
// it), so the order does not change the picture.
constexpr size_t kBandScreenBytes = size_t{256} << 10;
constexpr int32_t kMaxBandRows = 64;
constexpr int32_t kPrefetchColumns = 4;
// Cells up to this width and one more face rows keep their back-stitch
// stamps as row masks of 8 bytes.
constexpr int32_t kMaxMaskCellWidth = 8;
constexpr int32_t kMaxMaskRows = 16;
constexpr size_t kTileBlockWords = size_t{8} << 10;

// Copies n bytes for the short rows of cell faces without a library call.
inline void CopyRow(uint8_t* d, const uint8_t* s, int32_t n) {
    if (n > 32) {
        std::memcpy(d, s, static_cast<size_t>(n));
    } else if (n >= 16) {
        std::memcpy(d, s, 16);
        std::memcpy(d + n - 16, s + n - 16, 16);
    } else if (n >= 8) {
        std::memcpy(d, s, 8);
        std::memcpy(d + n - 8, s + n - 8, 8);
    } else if (n >= 4) {
        std::memcpy(d, s, 4);
        std::memcpy(d + n - 4, s + n - 4, 4);
    } else if (n >= 2) {
        std::memcpy(d, s, 2);
        std::memcpy(d + n - 2, s + n - 2, 2);
    } else if (n == 1) {
        *d = *s;
    }
}

// Copies one face row of a width fixed when compiled (0: n at run time), as
// a few word stores for the faces of the wider zooms.
template <int kW> inline void CopyFaceRow(uint8_t* d, const uint8_t* s, int32_t n) {
    if constexpr (kW == 11) {
        std::memcpy(d, s, 8);
        std::memcpy(d + 7, s + 7, 4);
    } else if constexpr (kW == 23) {
        std::memcpy(d, s, 16);
        std::memcpy(d + 15, s + 15, 8);
    } else {
        static_assert(kW == 0, "no fixed copy for this width");
        CopyRow(d, s, n);
    }
}

// Sets n bytes to v for the short spans of back-stitch strokes.
inline void FillRow(uint8_t* d, uint8_t v, int32_t n) {
    if (n > 8) {
        std::memset(d, v, static_cast<size_t>(n));
        return;
    }
    const uint64_t pattern = 0x0101010101010101ull * v;
    if (n >= 4) {
        std::memcpy(d, &pattern, 4);
        std::memcpy(d + n - 4, &pattern, 4);
    } else if (n >= 2) {
        std::memcpy(d, &pattern, 2);
        std::memcpy(d + n - 2, &pattern, 2);
    } else if (n == 1) {
        *d = v;
    }
}

// A small direct-mapped table from a cell's three bytes to its face, for
// the cells of two colours, which the table by key does not hold.
constexpr uint32_t kFaceHashSize = 4096;
inline uint32_t FaceHash(uint32_t key) {
    return (key * 2654435761u) >> 20;
}

// The index of a cell value in the tables by value: upper, lower and
// diagonal != 0 in 17 bits.
inline uint32_t FaceKey(uint32_t value) {
    // Diagonals are 0 or 1 but for damaged data: the low bit, and only for
    // other values a test of all of them.
    uint32_t key = value & 0x1FFFFu;
    if (value & 0xFE0000u) [[unlikely]]
        key = (value & 0xFFFFu) | 0x10000u;
    return key;
}

// Rows of cells per band: the screen rows of a band stay in the cache while
// the band is drawn column by column.
inline int32_t BandRows(ptrdiff_t stride, int32_t cellH) {
    return std::clamp<int32_t>(
        static_cast<int32_t>(kBandScreenBytes / (static_cast<size_t>(stride) * size_t(cellH))), 1,
        kMaxBandRows);
}

// Screen bytes as words, in memory order whatever the machine's byte order:
// two bytes; byte `at` of eight set to v; bytes from..to-1 of eight set.
inline uint16_t BytePair(uint8_t first, uint8_t second) {
    const uint8_t bytes[2] = {first, second};
    uint16_t v;
    std::memcpy(&v, bytes, 2);
    return v;
}
inline uint64_t ByteAt(int32_t at, uint8_t v) {
    uint8_t bytes[8] = {};
    bytes[at] = v;
    uint64_t w;
    std::memcpy(&w, bytes, 8);
    return w;
}
inline uint64_t ByteSpan(int32_t from, int32_t to) {
    uint8_t bytes[8] = {};
    for (int32_t i = from; i < to; ++i)
        bytes[i] = 0xFF;
    uint64_t w;
    std::memcpy(&w, bytes, 8);
    return w;
}

} // namespace lw::paint_detail
