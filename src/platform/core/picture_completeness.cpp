#include "platform/core/picture_completeness.h"

#include <cstdlib>
#include <cstring>

namespace lw {

namespace {

using TBytes = std::span<const uint8_t>;

uint32_t U16(TBytes b, size_t at) {
    return uint32_t(b[at]) | uint32_t(b[at + 1]) << 8;
}
uint32_t U32(TBytes b, size_t at) {
    return U16(b, at) | U16(b, at + 2) << 16;
}

// Marker segments up to the end-of-image marker; the entropy-coded data after
// each start-of-scan runs to the next marker (0xFF followed by anything but
// a stuffed 0x00, a restart marker or a fill byte).
bool CompleteJpeg(TBytes b) {
    const size_t n = b.size();
    size_t pos = 2;
    for (;;) {
        if (pos >= n || b[pos] != 0xFF) return false;
        while (pos < n && b[pos] == 0xFF)
            ++pos;
        if (pos >= n) return false;
        const uint8_t marker = b[pos++];
        if (marker == 0xD9) return true;
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) continue;
        if (pos + 2 > n) return false;
        const size_t length = size_t(b[pos]) << 8 | b[pos + 1];
        if (length < 2 || pos + length > n) return false;
        pos += length;
        if (marker != 0xDA) continue;
        while (pos < n) {
            if (b[pos] != 0xFF) {
                ++pos;
                continue;
            }
            if (pos + 1 >= n) return false;
            const uint8_t next = b[pos + 1];
            if (next == 0x00 || (next >= 0xD0 && next <= 0xD7))
                pos += 2;
            else if (next == 0xFF)
                ++pos;
            else
                break; // the next marker
        }
    }
}

// Data sub-blocks up to their zero terminator; false when cut off.
bool SkipSubBlocks(TBytes b, size_t& pos) {
    for (;;) {
        if (pos >= b.size()) return false;
        const size_t size = b[pos++];
        if (size == 0) return true;
        pos += size;
    }
}

// Blocks up to the end of the first image's data.
bool CompleteGif(TBytes b) {
    if (b.size() < 13) return false;
    size_t pos = 13;
    if (b[10] & 0x80) pos += 3 * (size_t(2) << (b[10] & 7));
    for (;;) {
        if (pos >= b.size()) return false;
        const uint8_t block = b[pos++];
        if (block == 0x21) { // extension: label, then sub-blocks
            ++pos;
            if (!SkipSubBlocks(b, pos)) return false;
        } else if (block == 0x2C) { // image descriptor, colour table, LZW data
            if (pos + 9 > b.size()) return false;
            const uint8_t flags = b[pos + 8];
            pos += 9;
            if (flags & 0x80) pos += 3 * (size_t(2) << (flags & 7));
            ++pos; // LZW minimum code size
            return SkipSubBlocks(b, pos);
        } else {
            // The trailer before any image, or damage: the reader decides.
            return block == 0x3B;
        }
    }
}

// Run-length coded rows (RLE8, RLE4) up to their end-of-bitmap code.
bool CompleteRle(TBytes b, size_t pos, bool fourBits) {
    for (;;) {
        if (pos + 2 > b.size()) return false;
        const uint8_t count = b[pos], value = b[pos + 1];
        pos += 2;
        if (count != 0) continue;    // a run
        if (value == 1) return true; // end of bitmap
        if (value == 0) continue;    // end of line
        if (value == 2) {            // a move by the next two bytes
            pos += 2;
            continue;
        }
        // Literal pixels, padded to an even number of bytes.
        const size_t bytes = fourBits ? (size_t(value) + 1) / 2 : value;
        pos += (bytes + 1) / 2 * 2;
    }
}

// Uncompressed rows (and bit-field layouts) must all be there, run-length
// coded ones up to their end; other compressions are left to the reader.
bool CompleteBmp(TBytes b) {
    if (b.size() < 26) return false;
    const uint32_t header = U32(b, 14);
    int64_t width = 0, height = 0;
    uint32_t bits = 0, compression = 0;
    if (header == 12) {
        width = U16(b, 18);
        height = U16(b, 20);
        bits = U16(b, 24);
    } else {
        if (b.size() < 34) return false;
        width = int32_t(U32(b, 18));
        height = int32_t(U32(b, 22));
        bits = U16(b, 28);
        compression = U32(b, 30);
    }
    if (compression == 1 || compression == 2) return CompleteRle(b, U32(b, 10), compression == 2);
    if (compression != 0 && compression != 3 && compression != 6) return true;
    if (width <= 0 || height == 0 || bits == 0 || bits > 64) return true;
    const uint64_t stride = (uint64_t(width) * bits + 31) / 32 * 4;
    const uint64_t need = uint64_t(U32(b, 10)) + stride * uint64_t(std::llabs(height));
    return need <= b.size();
}

} // namespace

bool IsCompletePicture(std::span<const uint8_t> bytes) {
    if (bytes.size() >= 3 && bytes[0] == 0xFF && bytes[1] == 0xD8 && bytes[2] == 0xFF)
        return CompleteJpeg(bytes);
    if (bytes.size() >= 6 && (std::memcmp(bytes.data(), "GIF87a", 6) == 0 ||
                              std::memcmp(bytes.data(), "GIF89a", 6) == 0))
        return CompleteGif(bytes);
    if (bytes.size() >= 2 && bytes[0] == 'B' && bytes[1] == 'M') return CompleteBmp(bytes);
    return true;
}

} // namespace lw
