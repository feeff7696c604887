/*
 * Converts between uncompressed palette bitmaps and pictures of one byte per pixel. Reading runs
 * in two steps: the headers are checked and turned into a layout of sizes, then the rows are
 * unpacked by that layout, so the unpacking relies on the earlier checks. Reading from memory and
 * from disk share both steps, while fetching the colour table alone needs just the first. Writing
 * produces 8-bit files only. Rejected input comes back as an empty result.
 */
#include "images/bmp_image.h"

#include <cstring>
#include <fstream>
#include <new>

namespace lw {

namespace {

constexpr size_t kFileHeader = 14;
constexpr size_t kInfoHeader = 40;

// Assembles the value low byte first, whatever the machine's own byte order. There is no bounds
// check: the caller must have made sure of at + 4 bytes.
uint32_t Get32(std::span<const uint8_t> b, size_t at) {
    return uint32_t(b[at]) | uint32_t(b[at + 1]) << 8 | uint32_t(b[at + 2]) << 16 |
           uint32_t(b[at + 3]) << 24;
}
uint16_t Get16(std::span<const uint8_t> b, size_t at) {
    return uint16_t(b[at] | b[at + 1] << 8);
}
void Put32(std::vector<uint8_t>& b, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        b[at + i] = uint8_t(v >> (8 * i));
}
void Put16(std::vector<uint8_t>& b, size_t at, uint16_t v) {
    b[at] = uint8_t(v);
    b[at + 1] = uint8_t(v >> 8);
}

// What the headers say, checked: the size, depth and where everything lies.
struct TLayout {
    int32_t Width = 0;
    int32_t Height = 0; // rows, always positive
    bool TopDown = false;
    int Bits = 0;
    size_t TableEntries = 0; // 2^Bits
    size_t UsedEntries = 0;  // the colours in use (biClrUsed, else all)
    size_t Stride = 0;
    size_t Total = 0; // bytes up to the end of the last row
};

// Needs the file and information headers and the colour table in `head`.
std::optional<TLayout> ParseLayout(std::span<const uint8_t> head) {
    if (head.size() < kFileHeader + kInfoHeader) return std::nullopt;
    // Only the 40-byte header is accepted, which is what puts the colour table at byte 54 for all
    // the code below.
    if (Get32(head, 14) != kInfoHeader) return std::nullopt;
    TLayout l;
    l.Bits = Get16(head, 28);
    if (l.Bits != 1 && l.Bits != 2 && l.Bits != 4 && l.Bits != 8) return std::nullopt;
    if (Get32(head, 30) != 0) return std::nullopt; // compressed
    const int32_t width = static_cast<int32_t>(Get32(head, 18));
    const int32_t height = static_cast<int32_t>(Get32(head, 22));
    // INT32_MIN is refused because negating it further down would overflow.
    if (width <= 0 || height == 0 || height == INT32_MIN) return std::nullopt;
    l.Width = width;
    l.TopDown = height < 0;
    l.Height = height < 0 ? -height : height;
    if (int64_t(l.Width) * l.Height > kMaxPicturePixels) return std::nullopt;
    l.TableEntries = size_t(1) << l.Bits;
    const uint32_t used = Get32(head, 46);
    // A count of 0, or one larger than the depth allows, means all entries. TableEntries stays the
    // full size because the rows are located behind the full table.
    l.UsedEntries = used > 0 && used <= l.TableEntries ? used : l.TableEntries;
    // Rows are padded to whole 4-byte units: 10 pixels at 4 bits are 40 bits, (40 + 31) / 32 = 2
    // units, so 8 bytes.
    l.Stride = ((size_t(l.Width) * l.Bits + 31) / 32) * 4;
    l.Total = kFileHeader + kInfoHeader + 4 * l.TableEntries + l.Stride * size_t(l.Height);
    return l;
}

std::vector<TRgbQuad> TableOf(std::span<const uint8_t> bytes, size_t entries) {
    std::vector<TRgbQuad> table(entries);
    const uint8_t* t = bytes.data() + kFileHeader + kInfoHeader;
    for (size_t i = 0; i < entries; ++i)
        table[i] = {t[4 * i], t[4 * i + 1], t[4 * i + 2], t[4 * i + 3]};
    return table;
}

std::optional<TBmpImage> Decode(std::span<const uint8_t> bytes, const TLayout& l) {
    // This one test covers the table and every row, so the reads below need no checks of their
    // own.
    if (bytes.size() < l.Total) return std::nullopt;
    TBmpImage bmp;
    try {
        bmp.Width = l.Width;
        bmp.Height = l.Height;
        bmp.Bits = l.Bits;
        bmp.Table = TableOf(bytes, l.TableEntries);
        bmp.UsedColours = int32_t(l.UsedEntries);
        bmp.Indexes.resize(size_t(l.Width) * l.Height);
    } catch (const std::bad_alloc&) {
        return std::nullopt;
    }
    const uint8_t* rows = bytes.data() + kFileHeader + kInfoHeader + 4 * l.TableEntries;
    const int perByte = 8 / l.Bits;
    const uint8_t mask = uint8_t((1u << l.Bits) - 1);
    for (int32_t y = 0; y < l.Height; ++y) {
        const uint8_t* src = rows + l.Stride * size_t(l.TopDown ? y : l.Height - 1 - y);
        uint8_t* dst = bmp.Indexes.data() + size_t(y) * l.Width;
        if (l.Bits == 8) {
            std::memcpy(dst, src, size_t(l.Width));
            continue;
        }
        for (int32_t x = 0; x < l.Width; ++x) {
            // The leftmost pixel sits in the highest bits. At 4 bits, x = 0 gives shift 4 and x =
            // 1 gives shift 0; at 1 bit, x = 0 gives shift 7.
            const int shift = 8 - l.Bits * (x % perByte + 1);
            dst[x] = uint8_t((src[x / perByte] >> shift) & mask);
        }
    }
    return bmp;
}

} // namespace

std::vector<uint8_t> EncodeBmp(const TIndexedPicture& picture) {
    if (picture.Empty() || picture.Table.size() > 256) return {};
    const size_t stride = (size_t(picture.Width) + 3) / 4 * 4;
    const size_t offset = kFileHeader + kInfoHeader + 4 * 256;
    const size_t imageSize = stride * size_t(picture.Height);
    std::vector<uint8_t> b;
    try {
        // The zero filling matters: the compression field, the unused table entries, the fourth
        // byte of each entry and the row padding are not written later.
        b.assign(offset + imageSize, 0);
    } catch (const std::bad_alloc&) {
        return {};
    }
    b[0] = 'B';
    b[1] = 'M';
    Put32(b, 2, uint32_t(b.size()));
    Put32(b, 10, uint32_t(offset));
    Put32(b, 14, uint32_t(kInfoHeader));
    Put32(b, 18, uint32_t(picture.Width));
    Put32(b, 22, uint32_t(picture.Height));
    Put16(b, 26, 1);
    Put16(b, 28, 8);
    Put32(b, 34, uint32_t(imageSize));
    // The colours in use: the table is padded to 256 entries, and the padding
    // must not count as colours of the picture.
    Put32(b, 46, uint32_t(picture.Table.size()));
    for (size_t i = 0; i < picture.Table.size(); ++i) {
        uint8_t* e = b.data() + kFileHeader + kInfoHeader + 4 * i;
        e[0] = picture.Table[i].Blue;
        e[1] = picture.Table[i].Green;
        e[2] = picture.Table[i].Red;
    }
    // The height was stored positive, which means bottom-up, so the top row goes last.
    for (int32_t y = 0; y < picture.Height; ++y)
        std::memcpy(b.data() + offset + stride * size_t(picture.Height - 1 - y),
                    picture.Pixels.data() + size_t(y) * picture.Width, size_t(picture.Width));
    return b;
}

std::optional<TBmpImage> ReadBmp(std::span<const uint8_t> bytes) {
    const auto layout = ParseLayout(bytes);
    if (!layout) return std::nullopt;
    return Decode(bytes, *layout);
}

std::optional<TBmpImage> ReadBmpFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) return std::nullopt;
    // The headers and the largest colour table first; they say how much more
    // there must be.
    std::vector<uint8_t> bytes(kFileHeader + kInfoHeader + 4 * 256);
    file.read(reinterpret_cast<char*>(bytes.data()), std::streamsize(bytes.size()));
    // A small picture may end before these 1078 bytes. The buffer must shrink to what was read, or
    // the length checks would accept zeros that are not in the file.
    bytes.resize(size_t(file.gcount()));
    const auto layout = ParseLayout(bytes);
    if (!layout) return std::nullopt;
    const size_t have = bytes.size();
    if (layout->Total > have) {
        try {
            bytes.resize(layout->Total);
        } catch (const std::bad_alloc&) {
            return std::nullopt;
        }
        file.read(reinterpret_cast<char*>(bytes.data() + have),
                  std::streamsize(layout->Total - have));
        // After a short first read the stream is in a failed state; this read then yields 0 bytes
        // and the truncated file is refused here.
        if (size_t(file.gcount()) != layout->Total - have) return std::nullopt;
    }
    return Decode(bytes, *layout);
}

std::optional<std::vector<TRgbQuad>> ReadColourTable(std::span<const uint8_t> bytes) {
    const auto layout = ParseLayout(bytes);
    // The full table must be present even though just the used entries are returned; the pixel
    // rows may be absent.
    if (!layout || bytes.size() < kFileHeader + kInfoHeader + 4 * layout->TableEntries)
        return std::nullopt;
    return TableOf(bytes, layout->UsedEntries);
}

TBitmap BmpToDeviceBitmap(const TBmpImage& bmp, const TDeviceColourTable& colours) {
    if (bmp.Width <= 0 || bmp.Height <= 0) return {};
    // The nearest colour is looked up once per table entry, not per pixel. Indexes beyond the
    // table keep device pixel 0.
    uint8_t pixelOf[256] = {};
    for (size_t i = 0; i < bmp.Table.size() && i < 256; ++i)
        pixelOf[i] =
            colours.NearestPixel({bmp.Table[i].Red, bmp.Table[i].Green, bmp.Table[i].Blue});
    TBitmap bitmap;
    try {
        bitmap = TBitmap(bmp.Width, bmp.Height);
    } catch (const std::bad_alloc&) {
        return {};
    }
    const size_t n = size_t(bmp.Width) * bmp.Height;
    uint8_t* dst = bitmap.Data();
    for (size_t i = 0; i < n && i < bmp.Indexes.size(); ++i)
        dst[i] = pixelOf[bmp.Indexes[i]];
    return bitmap;
}

} // namespace lw
