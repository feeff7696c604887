#include "model/design_file.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <new>
#include <string>
#include <string_view>

#include "model/design_file_extension.h"
#include "model/file_stream.h"
#include "platform/raster/colour_table.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace lw {

namespace {

constexpr int kNamedEntries = kPaletteEntries - 1; // entry 0 has no name or symbol in files
constexpr size_t kTextBytes = 31;
constexpr size_t kHeaderBytes = 6 + 4 + 4 + kTextBytes;
constexpr size_t kColourBytes = kPaletteEntries * 4;
constexpr size_t kNameBytes = kNamedEntries * kTextBytes;
constexpr size_t kSymbolBytes = kNamedEntries * 2;
constexpr size_t kBackLineBytes = 9;
constexpr size_t kObjectHeadBytes = 17; // Kind, X, Y, W, H
constexpr size_t kTextPartBytes = kTextBytes + kLogFontFileSize + 1;
constexpr size_t kBitmapSizeBytes = 8;
constexpr int kOldEntries = 16;
constexpr int kMaxColour = kPaletteEntries - 1;
constexpr uint8_t kMaskBits = bsTop | bsLeft | bsFall | bsRise;
// What one back line or object record costs in memory once read (the item,
// the heap's own bookkeeping and the pointers that hold it), for the memory
// budget of hostile files.
constexpr uint64_t kBackLineCost = sizeof(TBackLine) + 32;
constexpr uint64_t kObjectCost = sizeof(TDesignObject) + 32;
// Cells move in bands of whole rows of at most this many bytes: long column
// runs on the grid side keep the transposition near memory speed (measured:
// bands of 128 rows and more of a 1200-wide design are twice as fast as 16).
constexpr size_t kCellChunkBytes = kStreamBuffer;

static_assert(sizeof(TThreadName) == kTextBytes);
static_assert(sizeof(TPaletteEntry) == 4);

int16_t Le16(const uint8_t* p) {
    return static_cast<int16_t>(p[0] | (p[1] << 8));
}
int32_t Le32(const uint8_t* p) {
    return static_cast<int32_t>(uint32_t{p[0]} | (uint32_t{p[1]} << 8) | (uint32_t{p[2]} << 16) |
                                (uint32_t{p[3]} << 24));
}
void Put16(uint8_t* p, int16_t v) {
    const auto u = static_cast<uint16_t>(v);
    p[0] = static_cast<uint8_t>(u);
    p[1] = static_cast<uint8_t>(u >> 8);
}
void Put32(uint8_t* p, int32_t v) {
    const auto u = static_cast<uint32_t>(v);
    for (int i = 0; i < 4; ++i)
        p[i] = static_cast<uint8_t>(u >> (8 * i));
}

std::string Quoted(const std::string& path) {
    return "\"" + path + "\"";
}

int32_t ObjectCount(const THugeCollection* c) {
    return c ? c->Count() : 0;
}

// ---- Cells ----------------------------------------------------------------
// File rows run along x, grid columns along y: cells move a band of rows at a
// time, column by column.

int32_t RowsPerBand(int32_t width) {
    return std::max<int32_t>(1, static_cast<int32_t>(kCellChunkBytes / (size_t(width) * 4)));
}

// A cell's four file bytes as one little-endian word, and back.
inline uint32_t LoadCell(const uint8_t* p) {
    if constexpr (std::endian::native == std::endian::little) {
        uint32_t v;
        std::memcpy(&v, p, 4);
        return v;
    } else {
        return uint32_t{p[0]} | (uint32_t{p[1]} << 8) | (uint32_t{p[2]} << 16) |
               (uint32_t{p[3]} << 24);
    }
}
inline void StoreCell(uint8_t* p, uint32_t v) {
    if constexpr (std::endian::native == std::endian::little) {
        std::memcpy(p, &v, 4);
    } else {
        for (int i = 0; i < 4; ++i)
            p[i] = static_cast<uint8_t>(v >> (8 * i));
    }
}

#if defined(__SSE2__)
// Four cells of one grid column from a transposed block: the first three
// bytes of each into the stitch cells, the fourth into the masks.
inline void StoreColumn(uint8_t* stitch, uint8_t* back, __m128i column) {
    _mm_storeu_si128(reinterpret_cast<__m128i*>(stitch),
                     _mm_and_si128(column, _mm_set1_epi32(0x00FFFFFF)));
    __m128i masks = _mm_srli_epi32(column, 24);
    masks = _mm_packus_epi16(_mm_packs_epi32(masks, masks), masks);
    const int32_t four = _mm_cvtsi128_si32(masks);
    std::memcpy(back, &four, 4);
}
#endif

// Copies `rows` file rows from `band` into the grids from row y0 on: the
// first three bytes of each file cell into the stitch cell (whose fourth byte
// stays 0), the fourth into the back-stitch mask. False when a value is out
// of range (a colour above 219, mask bits above bsRise); RepairCellBand then
// mends them. Blocks of 4 x 4 cells are transposed in SSE2 registers where
// available; the edges (and other machines) take the scalar path.
bool MoveCellBand(const uint8_t* band, int32_t w, int32_t rows, TCellArray& stitchGrid,
                  TCellArray& backGrid, int32_t y0) {
    const size_t stride = size_t(w) * 4;
    uint32_t bad = 0;
    auto scalar = [&](int32_t x, int32_t r) {
        const uint32_t v = LoadCell(band + size_t(r) * stride + size_t(x) * 4);
        StoreCell(stitchGrid.At(x, y0 + r), v & 0x00FFFFFFu);
        *backGrid.At(x, y0 + r) = static_cast<uint8_t>(v >> 24);
        bad |= uint32_t((v & 0xFFu) > kMaxColour) | uint32_t(((v >> 8) & 0xFFu) > kMaxColour) |
               ((v >> 24) & uint32_t(~kMaskBits & 0xFFu));
    };
    int32_t fullX = 0, fullRows = 0;
#if defined(__SSE2__)
    fullX = w & ~3;
    fullRows = rows & ~3;
    const __m128i colourBytes = _mm_set1_epi32(0x0000FFFF);
    const __m128i highMask = _mm_set1_epi32(int32_t(uint32_t(~kMaskBits & 0xFF) << 24));
    __m128i maxColour = _mm_setzero_si128();
    __m128i high = _mm_setzero_si128();
    const size_t columnStride = size_t(stitchGrid.Count2());
    for (int32_t x = 0; x < fullX; x += 4) {
        uint8_t* stitch = stitchGrid.At(x, y0);
        uint8_t* back = backGrid.At(x, y0);
        for (int32_t r = 0; r < fullRows; r += 4) {
            const uint8_t* in = band + size_t(r) * stride + size_t(x) * 4;
            const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in));
            const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + stride));
            const __m128i c = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + 2 * stride));
            const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + 3 * stride));
            maxColour = _mm_max_epu8(
                maxColour,
                _mm_and_si128(_mm_max_epu8(_mm_max_epu8(a, b), _mm_max_epu8(c, d)), colourBytes));
            high = _mm_or_si128(
                high,
                _mm_and_si128(_mm_or_si128(_mm_or_si128(a, b), _mm_or_si128(c, d)), highMask));
            const __m128i ab0 = _mm_unpacklo_epi32(a, b), cd0 = _mm_unpacklo_epi32(c, d);
            const __m128i ab1 = _mm_unpackhi_epi32(a, b), cd1 = _mm_unpackhi_epi32(c, d);
            uint8_t* s0 = stitch + 4 * size_t(r);
            uint8_t* b0 = back + size_t(r);
            StoreColumn(s0, b0, _mm_unpacklo_epi64(ab0, cd0));
            StoreColumn(s0 + 4 * columnStride, b0 + columnStride, _mm_unpackhi_epi64(ab0, cd0));
            StoreColumn(s0 + 8 * columnStride, b0 + 2 * columnStride, _mm_unpacklo_epi64(ab1, cd1));
            StoreColumn(s0 + 12 * columnStride, b0 + 3 * columnStride,
                        _mm_unpackhi_epi64(ab1, cd1));
        }
    }
    alignas(16) uint8_t maxBytes[16];
    _mm_store_si128(reinterpret_cast<__m128i*>(maxBytes), maxColour);
    for (uint8_t m : maxBytes)
        bad |= uint32_t(m > kMaxColour);
    bad |= uint32_t(_mm_movemask_epi8(high) != 0);
    // The rows below the last full block of four, in the SIMD columns.
    for (int32_t x = 0; x < fullX; ++x)
        for (int32_t r = fullRows; r < rows; ++r)
            scalar(x, r);
#endif
    // The columns right of the last full block (all of them without SSE2).
    for (int32_t x = fullX; x < w; ++x)
        for (int32_t r = 0; r < rows; ++r)
            scalar(x, r);
    return bad == 0;
}

// Colours above 219 become 0, mask bits above bsRise are cleared; returns
// how many values were mended.
int32_t RepairCellBand(int32_t w, int32_t rows, TCellArray& stitchGrid, TCellArray& backGrid,
                       int32_t y0) {
    int32_t repaired = 0;
    for (int32_t x = 0; x < w; ++x)
        for (int32_t y = y0; y < y0 + rows; ++y) {
            uint8_t* cell = stitchGrid.At(x, y);
            for (int k = 0; k < 2; ++k)
                if (cell[k] > kMaxColour) {
                    cell[k] = 0;
                    ++repaired;
                }
            uint8_t* mask = backGrid.At(x, y);
            if (*mask & ~kMaskBits) {
                *mask &= kMaskBits;
                ++repaired;
            }
        }
    return repaired;
}

// Writes `rows` rows from row y0 on in file order into `band`; the fourth
// byte of each cell is its back-stitch mask, where memory keeps 0. The
// inverse of MoveCellBand's transposition.
void WriteCellBand(uint8_t* band, int32_t w, int32_t rows, const TCellArray& stitchGrid,
                   const TCellArray& backGrid, int32_t y0) {
    const size_t stride = size_t(w) * 4;
    auto scalar = [&](int32_t x, int32_t r) {
        const uint32_t v = (LoadCell(stitchGrid.At(x, y0 + r)) & 0x00FFFFFFu) |
                           (uint32_t{*backGrid.At(x, y0 + r)} << 24);
        StoreCell(band + size_t(r) * stride + size_t(x) * 4, v);
    };
    int32_t fullX = 0, fullRows = 0;
#if defined(__SSE2__)
    fullX = w & ~3;
    fullRows = rows & ~3;
    const __m128i keep3 = _mm_set1_epi32(0x00FFFFFF);
    const __m128i zero = _mm_setzero_si128();
    const size_t columnStride = size_t(stitchGrid.Count2());
    for (int32_t x = 0; x < fullX; x += 4) {
        const uint8_t* stitch = stitchGrid.At(x, y0);
        const uint8_t* back = backGrid.At(x, y0);
        for (int32_t r = 0; r < fullRows; r += 4) {
            __m128i column[4];
            for (int k = 0; k < 4; ++k) {
                const size_t at = size_t(k) * columnStride + size_t(r);
                int32_t four;
                std::memcpy(&four, back + at, 4);
                __m128i masks = _mm_cvtsi32_si128(four);
                masks = _mm_unpacklo_epi16(_mm_unpacklo_epi8(masks, zero), zero);
                column[k] = _mm_or_si128(
                    _mm_and_si128(
                        _mm_loadu_si128(reinterpret_cast<const __m128i*>(stitch + 4 * at)), keep3),
                    _mm_slli_epi32(masks, 24));
            }
            const __m128i c01 = _mm_unpacklo_epi32(column[0], column[1]);
            const __m128i c23 = _mm_unpacklo_epi32(column[2], column[3]);
            const __m128i c01h = _mm_unpackhi_epi32(column[0], column[1]);
            const __m128i c23h = _mm_unpackhi_epi32(column[2], column[3]);
            uint8_t* out = band + size_t(r) * stride + size_t(x) * 4;
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm_unpacklo_epi64(c01, c23));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out + stride),
                             _mm_unpackhi_epi64(c01, c23));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 2 * stride),
                             _mm_unpacklo_epi64(c01h, c23h));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 3 * stride),
                             _mm_unpackhi_epi64(c01h, c23h));
        }
    }
    for (int32_t x = 0; x < fullX; ++x)
        for (int32_t r = fullRows; r < rows; ++r)
            scalar(x, r);
#endif
    for (int32_t x = fullX; x < w; ++x)
        for (int32_t r = 0; r < rows; ++r)
            scalar(x, r);
}

// ---- Pictures -------------------------------------------------------------

// Sets pixels (x, y0..y1-1) of `image` from the int16 palette indices at
// `values` (one per row from y0): design entry v becomes pixel DesignPixel(v);
// values outside 0..219 become the fabric entry. Returns how many were mended.
// y1 < 0 means the whole column.
int32_t PictureColumn(const uint8_t* values, TBitmap& image, int32_t x, int32_t y0 = 0,
                      int32_t y1 = -1) {
    if (y1 < 0) y1 = image.Height();
    if (y1 <= y0) return 0;
    const size_t stride = size_t(image.Width());
    uint8_t* out = image.Data() + size_t(y0) * stride + size_t(x);
    unsigned bad = 0;
    for (int32_t y = y0; y < y1; ++y, values += 2, out += stride) {
        const unsigned v = unsigned(values[0]) | (unsigned(values[1]) << 8);
        bad |= unsigned(v > unsigned(kMaxColour));
        *out = static_cast<uint8_t>(kDesignPixelBase + v);
    }
    if (!bad) return 0;
    int32_t repaired = 0;
    values -= 2 * size_t(y1 - y0);
    out = image.Data() + size_t(y0) * stride + size_t(x);
    for (int32_t y = y0; y < y1; ++y, values += 2, out += stride) {
        const unsigned v = unsigned(values[0]) | (unsigned(values[1]) << 8);
        if (v > unsigned(kMaxColour)) {
            *out = DesignPixel(0);
            ++repaired;
        }
    }
    return repaired;
}

// Sets columns x0..x0+count-1 of `image` from `count` runs of int16 values,
// one run of `runBytes` per column (as PictureColumn), a few columns at a
// time so that the picture's rows are written in short contiguous pieces.
int32_t PictureColumns(const uint8_t* runs, size_t runBytes, int32_t count, TBitmap& image,
                       int32_t x0) {
    constexpr int32_t kTile = 16;
    const int32_t h = image.Height();
    if (h <= 0 || count <= 0) return 0;
    const size_t stride = size_t(image.Width());
    int32_t repaired = 0;
    for (int32_t c0 = 0; c0 < count; c0 += kTile) {
        const int32_t n = std::min(kTile, count - c0);
        unsigned bad = 0;
        for (int32_t y = 0; y < h; ++y) {
            uint8_t* out = image.Data() + size_t(y) * stride + size_t(x0 + c0);
            const uint8_t* in = runs + size_t(c0) * runBytes + 2 * size_t(y);
            for (int32_t c = 0; c < n; ++c, in += runBytes) {
                const unsigned v = unsigned(in[0]) | (unsigned(in[1]) << 8);
                bad |= unsigned(v > unsigned(kMaxColour));
                out[c] = static_cast<uint8_t>(kDesignPixelBase + v);
            }
        }
        if (bad)
            for (int32_t c = 0; c < n; ++c)
                repaired += PictureColumn(runs + size_t(c0 + c) * runBytes, image, x0 + c0 + c);
    }
    return repaired;
}

// ---- Reading --------------------------------------------------------------

// What a file that is no design file is, told by its first 6 bytes (where a
// design file holds its version), as the reason it is refused; empty when
// they name no known kind. No version a design file holds starts so.
std::string OtherFileKind(const uint8_t* head) {
    using namespace std::string_view_literals;
    const std::string_view bytes(reinterpret_cast<const char*>(head), 6);
    auto starts = [&bytes](std::string_view magic) { return bytes.starts_with(magic); };
    const char* picture = starts("\x89PNG"sv)                      ? "a PNG"
                          : starts("\xFF\xD8\xFF"sv)               ? "a JPEG"
                          : starts("GIF8"sv)                       ? "a GIF"
                          : starts("BM"sv)                         ? "a BMP"
                          : starts("II*\0"sv) || starts("MM\0*"sv) ? "a TIFF"
                                                                   : nullptr;
    if (picture)
        return std::string("it is ") + picture + " picture (Import makes a design of a picture)";
    if (starts("<?xml"sv) || starts("\xEF\xBB\xBF<?x"sv))
        return "it is an XML file (Import OXS reads an OXS file)";
    return {};
}

class TParser {
public:
    TParser(TByteSource& source, TDesignFileImage& image) : src_(source), img_(image) {}

    // False with Reason() (what is wrong with the file) or Cancelled().
    bool Parse(const TAskLaterVersion& ask) {
        if (src_.Total() == 0) return Fail("it is empty");
        const uint8_t* v = Need(6, "the version");
        if (!v) return false;
        img_.Version = SixByteRealFromBytes(v);
        if (std::string kind = OtherFileKind(v); !kind.empty()) return Fail(kind);
        if (CompareSixByteReals(img_.Version, kVersion10) < 0) return ParseOld();
        // The size before the version question: a file of another kind, whose
        // first bytes read as a far later version, is refused, not asked about.
        const uint8_t* p = Need(8, "the design size");
        if (!p) return false;
        img_.Width = Le32(p);
        img_.Height = Le32(p + 4);
        const bool later = CompareSixByteReals(img_.Version, kVersion1197) > 0;
        if (PresetOfSize(img_.Width, img_.Height) < 0)
            return Fail(later ? std::string("its first bytes fit no design file")
                              : "its size, " + std::to_string(img_.Width) + " x " +
                                    std::to_string(img_.Height) +
                                    " stitches, is none of the design sizes");
        if (later && !(ask && ask())) {
            cancelled_ = true;
            return false;
        }
        return ParseCurrent();
    }

    const std::string& Reason() const { return reason_; }
    bool Cancelled() const { return cancelled_; }
    bool ReadError() const { return readError_; }

private:
    // A count that the rest of the file cannot hold: the file was cut short or
    // the count is damaged; either way the reader cannot tell which.
    static std::string TooMany(int32_t n, const std::string& thing) {
        return "it ends early or is damaged: it gives " + std::to_string(n) + " " + thing +
               (n == 1 ? "" : "s") + ", more than the rest of the file holds";
    }

    static std::string OverLimit(int32_t n, int32_t limit, const std::string& thing) {
        return "it gives " + std::to_string(n) + " " + thing + "s, more than the " +
               std::to_string(limit) + " this program reads";
    }

    // Counts memory the file makes the reader take; false (refused) once it
    // passes the budget for a file of this size.
    bool Charge(uint64_t bytes) {
        const uint64_t budget = kMaxMemoryPerFileByte * src_.Total() + kMemorySlackBytes;
        charged_ += bytes;
        if (charged_ <= budget) return true;
        return Fail("it would take more memory than any design needs (over " +
                    std::to_string(budget >> 20) + " MiB for a file of " +
                    std::to_string(src_.Total()) + " bytes)");
    }

    bool Fail(std::string why) {
        reason_ = std::move(why);
        return false;
    }

    const uint8_t* Need(size_t n, const std::string& what) {
        const uint8_t* p = src_.Take(n);
        if (!p) {
            if (!src_.Error().empty()) {
                readError_ = true;
                reason_ = src_.Error();
            } else {
                reason_ = "it ends early, inside " + what;
            }
        }
        return p;
    }

    // A text of at most 30 characters: without a NUL in its bytes it is cut.
    void TakeText(char* dst, const uint8_t* p, size_t size) {
        std::memcpy(dst, p, size);
        if (!std::memchr(dst, 0, size)) {
            dst[size - 1] = 0;
            ++img_.Repaired;
        }
    }

    uint8_t TakeColour(uint8_t c) {
        if (c <= kMaxColour) return c;
        ++img_.Repaired;
        return 0;
    }

    bool ParseOld() {
        img_.Layout = TFileLayout::Old16;
        img_.HasNames = CompareSixByteReals(img_.Version, kVersion02) > 0;
        img_.PaletteCount = kOldEntries;
        img_.Width = SizePresets[0].Width;
        img_.Height = SizePresets[0].Height;
        const uint8_t* p = Need(kOldEntries * 4, "the colours");
        if (!p) return false;
        std::memcpy(img_.Colours.data(), p, kOldEntries * 4);
        if (img_.HasNames) {
            p = Need((kOldEntries - 1) * kTextBytes, "the thread names");
            if (!p) return false;
            for (int i = 1; i < kOldEntries; ++i)
                TakeText(img_.Names[i].data(), p + (i - 1) * kTextBytes, kTextBytes);
        }
        if (!ParseCells()) return false;
        img_.TrailingBytes = src_.Left();
        return true;
    }

    bool ParseCurrent() {
        img_.Layout = TFileLayout::Current;
        img_.HasNames = true;
        img_.PaletteCount = kPaletteEntries;
        const uint8_t* p = Need(kTextBytes, "the title");
        if (!p) return false;
        TakeText(img_.Title, p, kTextBytes);
        if (!(p = Need(kColourBytes, "the colours"))) return false;
        std::memcpy(img_.Colours.data(), p, kColourBytes);
        if (!(p = Need(kNameBytes, "the thread names"))) return false;
        for (int i = 1; i < kPaletteEntries; ++i)
            TakeText(img_.Names[i].data(), p + (i - 1) * kTextBytes, kTextBytes);
        return ParseCells() && ParseBackLines() && ParseObjects() && ParseSymbols() &&
               ParseExtension();
    }

    bool ParseCells() {
        const int32_t w = img_.Width;
        const int32_t h = img_.Height;
        const uint64_t bytes = uint64_t(w) * uint64_t(h) * 4;
        if (src_.Left() < bytes) return Fail("it ends early, inside the cells");
        if (!Charge((uint64_t(w) + 1) * (uint64_t(h) + 1) * (sizeof(TStitchCell) + 1)))
            return false;
        img_.StitchGrid = NewCellArray(sizeof(TStitchCell), w + 1, h + 1);
        img_.BackGrid = NewCellArray(1, w + 1, h + 1);
        if (!img_.StitchGrid || !img_.BackGrid) throw std::bad_alloc();
        const int32_t rowsPerBand = RowsPerBand(w);
        for (int32_t y0 = 0; y0 < h; y0 += rowsPerBand) {
            const int32_t rows = std::min(rowsPerBand, h - y0);
            const uint8_t* band = Need(size_t(rows) * size_t(w) * 4, "the cells");
            if (!band) return false;
            if (!MoveCellBand(band, w, rows, *img_.StitchGrid, *img_.BackGrid, y0))
                img_.Repaired += RepairCellBand(w, rows, *img_.StitchGrid, *img_.BackGrid, y0);
        }
        return true;
    }

    // Room the sections after the objects need at least.
    static constexpr uint64_t kAfterObjects = kSymbolBytes;

    bool ParseBackLines() {
        const uint8_t* p = Need(4, "the number of back lines");
        if (!p) return false;
        const int32_t n = Le32(p);
        if (n < 0)
            return Fail("it gives a negative number of back lines (" + std::to_string(n) + ")");
        const uint64_t after = 4 + kAfterObjects;
        if (src_.Left() < after)
            return Fail("it ends early: the rest cannot hold the design objects and the symbols");
        if (uint64_t(n) > (src_.Left() - after) / kBackLineBytes)
            return Fail(TooMany(n, "back line"));
        if (n > kMaxBackLines) return Fail(OverLimit(n, kMaxBackLines, "back line"));
        if (!Charge(uint64_t(n) * kBackLineCost)) return false;
        img_.BackLines.reserve(size_t(n));
        constexpr int32_t kPerChunk = int32_t(kStreamBuffer / kBackLineBytes);
        for (int32_t done = 0; done < n;) {
            const int32_t count = std::min(kPerChunk, n - done);
            const uint8_t* q = Need(size_t(count) * kBackLineBytes, "the back lines");
            if (!q) return false;
            for (int32_t i = 0; i < count; ++i, q += kBackLineBytes)
                img_.BackLines.push_back(std::make_unique<TBackLine>(
                    Le16(q), Le16(q + 2), Le16(q + 4), Le16(q + 6), TakeColour(q[8])));
            done += count;
        }
        return true;
    }

    bool ParseObjects() {
        const uint8_t* p = Need(4, "the number of design objects");
        if (!p) return false;
        const int32_t m = Le32(p);
        if (m < 0)
            return Fail("it gives a negative number of design objects (" + std::to_string(m) + ")");
        if (src_.Left() < kAfterObjects)
            return Fail("it ends early: the rest cannot hold the symbols");
        if (uint64_t(m) > (src_.Left() - kAfterObjects) / kObjectHeadBytes)
            return Fail(TooMany(m, "design object"));
        if (m > kMaxDesignObjects) return Fail(OverLimit(m, kMaxDesignObjects, "design object"));
        if (!Charge(uint64_t(m) * kObjectCost)) return false;
        img_.Objects.reserve(size_t(m));
        for (int32_t i = 0; i < m; ++i) {
            // Bytes that must stay for the objects after this one and the symbols.
            const uint64_t reserved = uint64_t(m - 1 - i) * kObjectHeadBytes + kAfterObjects;
            if (!ParseObject(i + 1, reserved)) return false;
        }
        return true;
    }

    bool ParseObject(int32_t number, uint64_t reserved) {
        const std::string what = "design object " + std::to_string(number);
        const uint8_t* p = Need(kObjectHeadBytes, what);
        if (!p) return false;
        auto object = std::make_unique<TDesignObject>();
        object->Kind = p[0];
        object->X = Le32(p + 1);
        object->Y = Le32(p + 5);
        object->W = Le32(p + 9);
        object->H = Le32(p + 13);
        for (int32_t v : {object->X, object->Y, object->W, object->H}) {
            if (v < -kMaxObjectCoordinate || v > kMaxObjectCoordinate)
                return Fail(what + " has an impossible position or size");
        }
        object->Fresh = 1;
        if (object->Kind == kObjectText) {
            if (!(p = Need(kTextPartBytes, what))) return false;
            TakeText(object->Text, p, kTextBytes);
            p += kTextBytes;
            TLogFont& f = object->Font;
            f.lfHeight = Le16(p);
            f.lfWidth = Le16(p + 2);
            f.lfEscapement = Le16(p + 4);
            f.lfOrientation = Le16(p + 6);
            f.lfWeight = Le16(p + 8);
            f.lfItalic = p[10];
            f.lfUnderline = p[11];
            f.lfStrikeOut = p[12];
            f.lfCharSet = p[13];
            f.lfOutPrecision = p[14];
            f.lfClipPrecision = p[15];
            f.lfQuality = p[16];
            f.lfPitchAndFamily = p[17];
            TakeText(f.lfFaceName, p + 18, sizeof f.lfFaceName);
            object->Colour = TakeColour(p[kLogFontFileSize]);
        } else if (object->Kind == kObjectBitmap) {
            if (!ParsePicture(*object, what, reserved)) return false;
        }
        img_.Objects.push_back(std::move(object));
        return true;
    }

    bool ParsePicture(TDesignObject& object, const std::string& what, uint64_t reserved) {
        const uint8_t* p = Need(kBitmapSizeBytes, what);
        if (!p) return false;
        const int32_t bw = Le32(p);
        const int32_t bh = Le32(p + 4);
        if (bw < 0 || bh < 0) return Fail(what + " has a picture of negative size");
        const uint64_t columns = uint64_t(bw) + 1;
        const uint64_t perColumn = uint64_t(bh) + 1;
        const uint64_t values = columns * perColumn; // < 2^62, no overflow
        if (src_.Left() < reserved || values > (src_.Left() - reserved) / 2)
            return Fail("it ends early or is damaged: " + what + " is a picture of " +
                        std::to_string(bw) + " x " + std::to_string(bh) +
                        " pixels, larger than the rest of the file");
        if (!Charge(uint64_t(bw) * uint64_t(bh))) return false;
        object.Image = std::make_unique<TBitmap>(bw, bh);
        TBitmap& image = *object.Image;
        // Column by column (x outer, y inner); the values at x = bw or y = bh
        // are padding outside the picture. Whole columns at a time when one
        // fits the buffer, else value by value.
        const size_t columnBytes = size_t(perColumn) * 2;
        if (columnBytes <= kStreamBuffer) {
            const uint64_t perChunk = kStreamBuffer / columnBytes;
            for (uint64_t x0 = 0; x0 < columns; x0 += perChunk) {
                const uint64_t n = std::min(perChunk, columns - x0);
                const uint8_t* q = Need(size_t(n) * columnBytes, what);
                if (!q) return false;
                // The padding column x = bw takes no pixels.
                const int32_t inside = int32_t(
                    std::min<uint64_t>(n, uint64_t(bw) - std::min<uint64_t>(x0, uint64_t(bw))));
                img_.Repaired += PictureColumns(q, columnBytes, inside, image, int32_t(x0));
            }
            return true;
        }
        int32_t x = 0, y = 0;
        for (uint64_t done = 0; done < values;) {
            const uint64_t count = std::min<uint64_t>(kStreamBuffer / 2, values - done);
            const uint8_t* q = Need(size_t(count) * 2, what);
            if (!q) return false;
            for (uint64_t k = 0; k < count; ++k, q += 2) {
                if (x < bw && y < bh) img_.Repaired += PictureColumn(q, image, x, y, y + 1);
                if (++y > bh) {
                    y = 0;
                    ++x;
                }
            }
            done += count;
        }
        return true;
    }

    bool ParseSymbols() {
        const uint8_t* p = Need(kSymbolBytes, "the symbols");
        if (!p) return false;
        for (int i = 1; i < kPaletteEntries; ++i) {
            // Kept as stored (a later save writes the same bytes); only a
            // number whose low byte names no symbol is mended.
            int16_t s = Le16(p + 2 * (i - 1));
            if (!SymbolNumberUsable(s)) {
                img_.RepairedSymbols.emplace_back(i, s);
                s = static_cast<int16_t>(i);
                ++img_.Repaired;
            }
            img_.Symbols[i] = s;
        }
        img_.TrailingBytes = src_.Left();
        return true;
    }

    // The extension block after the symbols. Bytes there that do not start
    // with its magic are ignored as before (older files may carry them); a
    // block that is there must be whole and sound, or the file is refused,
    // since reading part of it would lose what it holds at the next save.
    bool ParseExtension() {
        if (src_.Left() < sizeof kExtensionMagic) return true;
        const uint8_t* p = Need(sizeof kExtensionMagic, "the extension block");
        if (!p) return false; // a read error: the bytes are there
        if (std::memcmp(p, kExtensionMagic, sizeof kExtensionMagic) != 0) return true;
        img_.TrailingBytes = 0;
        img_.HasExtension = true;
        if (!(p = Need(2, "the extension block's version"))) return false;
        const int version = static_cast<uint16_t>(Le16(p));
        if (version != kExtensionVersion)
            return Fail("its extension block is of version " + std::to_string(version) +
                        ", this program reads version " + std::to_string(kExtensionVersion));
        bool seen[kRecordBeads + 1] = {};
        for (int32_t number = 1; src_.Left() > 0; ++number) {
            if (number > kMaxExtensionRecords)
                return Fail("its extension block holds more than " +
                            std::to_string(kMaxExtensionRecords) + " records");
            const std::string what = "extension record " + std::to_string(number);
            if (!(p = Need(kExtensionRecordHead, what))) return false;
            const int kind = static_cast<uint16_t>(Le16(p));
            const uint64_t length = static_cast<uint32_t>(Le32(p + 2));
            if (length > src_.Left())
                return Fail("it ends early or is damaged: " + what + " gives " +
                            std::to_string(length) + " bytes, more than the rest of the file");
            uint64_t left = length;
            if (kind >= kRecordFabric && kind <= kRecordBeads) {
                if (seen[kind])
                    return Fail("its extension block gives the " + std::string(RecordName(kind)) +
                                " twice");
                seen[kind] = true;
            }
            if (kind == kRecordFabric) {
                const size_t first = size_t(std::min<uint64_t>(length, kStreamBuffer));
                const uint8_t* payload = Need(first, what);
                if (!payload) return false;
                std::string why;
                if (!DecodeFabricRecord({payload, first}, img_.Fabric, why)) return Fail(why);
                img_.FabricStored = true;
                left -= first;
            } else if (kind == kRecordPartStitches || kind == kRecordKnots ||
                       kind == kRecordBeads) {
                if (!ParseEntryRecord(kind, what, left)) return false;
            }
            // Unknown kinds, and what a later release added to a known one.
            while (left > 0) {
                const size_t n = size_t(std::min<uint64_t>(left, kStreamBuffer));
                if (!Need(n, what)) return false;
                left -= n;
            }
        }
        return true;
    }

    static const char* RecordName(int kind) {
        return kind == kRecordFabric         ? "fabric"
               : kind == kRecordPartStitches ? "part stitches"
               : kind == kRecordKnots        ? "French knots"
                                             : "beads";
    }

    // A record of part stitches, knots or beads, `left` bytes long: its count,
    // checked against its length before anything is made for it, then its
    // entries a buffer at a time. `left` keeps what follows the entries.
    bool ParseEntryRecord(int kind, const std::string& what, uint64_t& left) {
        const std::string name = RecordName(kind);
        if (left < kEntryCountBytes)
            return Fail("it is damaged: " + what + " (the " + name + ") is " +
                        std::to_string(left) + " bytes long, too short for its count");
        const uint8_t* p = Need(kEntryCountBytes, what);
        if (!p) return false;
        left -= kEntryCountBytes;
        const uint64_t count = static_cast<uint32_t>(Le32(p));
        const uint32_t entry = kind == kRecordPartStitches ? kPartEntryBytes
                               : kind == kRecordKnots      ? kKnotEntryBytes
                                                           : kBeadEntryBytes;
        if (count > left / entry)
            return Fail("it ends early or is damaged: " + what + " gives " + std::to_string(count) +
                        " " + name + " in " + std::to_string(left) + " bytes, room for " +
                        std::to_string(left / entry));
        left -= count * entry;
        if (count == 0) return true;
        std::string why;
        const uint64_t perChunk = kStreamBuffer / entry;
        auto readAll = [&](auto& reader) {
            for (uint64_t done = 0; done < count;) {
                const uint64_t n = std::min(perChunk, count - done);
                const uint8_t* q = Need(size_t(n * entry), what);
                if (!q) return false;
                if (!reader.Read({q, size_t(n * entry)}, why)) return Fail(why);
                done += n;
            }
            return true;
        };
        const int32_t w = img_.Width, h = img_.Height;
        if (kind == kRecordPartStitches) {
            if (!Charge((uint64_t(w) + 1) * (uint64_t(h) + 1) * sizeof(TPartCell))) return false;
            img_.PartGrid = NewCellArray(sizeof(TPartCell), w + 1, h + 1);
            if (!img_.PartGrid) throw std::bad_alloc();
            TPartEntryReader reader(*img_.PartGrid, w, h);
            return readAll(reader);
        }
        if (!Charge(count * sizeof(TPointStitch))) return false;
        TPointStitches::TItems items;
        items.reserve(size_t(count));
        TPointEntryReader reader(items, kind == kRecordBeads, w, h);
        if (!readAll(reader)) return false;
        (kind == kRecordBeads ? img_.Beads : img_.Knots).Assign(std::move(items));
        return true;
    }

    TByteSource& src_;
    TDesignFileImage& img_;
    std::string reason_;
    bool cancelled_ = false;
    bool readError_ = false;
    uint64_t charged_ = 0;
};

// `name` empty: the bytes came from memory.
TFileResult ParseSource(TByteSource& source, const std::string& name, TDesignFileImage& image,
                        const TAskLaterVersion& ask) {
    TFileResult result;
    image = TDesignFileImage{};
    TParser parser(source, image);
    bool ok = false;
    try {
        ok = parser.Parse(ask);
    } catch (const std::bad_alloc&) {
        image = TDesignFileImage{};
        result.Message =
            "Not enough memory to read " + (name.empty() ? "the design" : Quoted(name)) + ".";
        return result;
    }
    if (ok) {
        result.Ok = true;
        result.Repaired = image.Repaired;
    } else if (parser.Cancelled()) {
        result.Cancelled = true;
        result.Message = kLaterVersionText;
    } else if (parser.ReadError()) {
        result.Message = "Could not read " + Quoted(name) + ": " + parser.Reason() + ".";
    } else {
        result.Message = (name.empty() ? std::string("This") : Quoted(name)) +
                         " is not a usable design file: " + parser.Reason() + ".";
    }
    return result;
}

// Makes sure `c` (created on demand) can take n items without growing.
bool MakeRoom(std::unique_ptr<THugeCollection>& c, std::unique_ptr<THugeCollection>& made,
              size_t n) {
    if (n > size_t(INT32_MAX)) return false;
    if (!c) {
        made = THugeCollection::Init(static_cast<int32_t>(n), 10);
        return made != nullptr;
    }
    if (c->Limit() >= static_cast<int32_t>(n)) return true;
    // FreeAll keeps the storage, so growing now is growing for the new items.
    return c->SetLimit(std::max(static_cast<int32_t>(n), c->Count())) &&
           c->Limit() >= static_cast<int32_t>(n);
}

template <class Item> void Fill(THugeCollection& c, std::vector<std::unique_ptr<Item>>& items) {
    c.FreeAll();
    for (auto& item : items) {
        const int32_t before = c.Count();
        Item* raw = item.release();
        c.Insert(raw);
        if (c.Count() == before) delete raw; // cannot happen after MakeRoom
    }
    items.clear();
}

// ---- Writing --------------------------------------------------------------

uint64_t ObjectRecordSize(const TDesignObject& o) {
    if (o.Kind == kObjectText) return kObjectHeadBytes + kTextPartBytes;
    if (o.Kind != kObjectBitmap) return kObjectHeadBytes;
    const uint64_t bw = o.Image ? uint64_t(o.Image->Width()) : 0;
    const uint64_t bh = o.Image ? uint64_t(o.Image->Height()) : 0;
    return kObjectHeadBytes + kBitmapSizeBytes + (bw + 1) * (bh + 1) * 2;
}

int16_t EntryOfPixel(uint8_t pixel) {
    // Only design colours have a palette index; anything else is fabric.
    return IsDesignPixel(pixel) ? static_cast<int16_t>(DesignEntryOfPixel(pixel)) : 0;
}

void WriteObject(TByteSink& s, const TDesignObject& o) {
    uint8_t* p = s.Reserve(kObjectHeadBytes);
    p[0] = o.Kind;
    Put32(p + 1, o.X);
    Put32(p + 5, o.Y);
    Put32(p + 9, o.W);
    Put32(p + 13, o.H);
    if (o.Kind == kObjectText) {
        p = s.Reserve(kTextPartBytes);
        std::memcpy(p, o.Text, kTextBytes);
        p += kTextBytes;
        const TLogFont& f = o.Font;
        Put16(p, f.lfHeight);
        Put16(p + 2, f.lfWidth);
        Put16(p + 4, f.lfEscapement);
        Put16(p + 6, f.lfOrientation);
        Put16(p + 8, f.lfWeight);
        p[10] = f.lfItalic;
        p[11] = f.lfUnderline;
        p[12] = f.lfStrikeOut;
        p[13] = f.lfCharSet;
        p[14] = f.lfOutPrecision;
        p[15] = f.lfClipPrecision;
        p[16] = f.lfQuality;
        p[17] = f.lfPitchAndFamily;
        std::memcpy(p + 18, f.lfFaceName, sizeof f.lfFaceName);
        p[kLogFontFileSize] = o.Colour;
    } else if (o.Kind == kObjectBitmap) {
        const int32_t bw = o.Image ? o.Image->Width() : 0;
        const int32_t bh = o.Image ? o.Image->Height() : 0;
        p = s.Reserve(kBitmapSizeBytes);
        Put32(p, bw);
        Put32(p + 4, bh);
        const size_t column = (size_t(bh) + 1) * 2;
        for (int32_t x = 0; x <= bw; ++x) {
            // A column at a time when it fits the buffer, else value by value.
            const bool whole = column <= kStreamBuffer;
            uint8_t* q = whole ? s.Reserve(column) : nullptr;
            for (int32_t y = 0; y <= bh; ++y) {
                const int16_t v = (x < bw && y < bh) ? EntryOfPixel(o.Image->Pixel(x, y)) : 0;
                uint8_t* at = whole ? q + 2 * size_t(y) : s.Reserve(2);
                Put16(at, v);
            }
        }
    }
}

bool WritableDesign(const TDesign& d) {
    return d.StitchGrid && d.BackGrid && d.DesignWidth > 0 && d.DesignHeight > 0 &&
           d.StitchGrid->Count1() >= d.DesignWidth && d.StitchGrid->Count2() >= d.DesignHeight &&
           d.BackGrid->Count1() >= d.DesignWidth && d.BackGrid->Count2() >= d.DesignHeight &&
           d.StitchGrid->ElemSize() == sizeof(TStitchCell) && d.BackGrid->ElemSize() == 1 &&
           (!d.PartGrid ||
            (d.PartGrid->Count1() >= d.DesignWidth && d.PartGrid->Count2() >= d.DesignHeight &&
             d.PartGrid->ElemSize() == sizeof(TPartCell)));
}

void WriteDesign(const TDesign& d, const TDesignPalette& pal, TByteSink& s) {
    uint8_t* p = s.Reserve(kHeaderBytes);
    std::memcpy(p, kWrittenVersion.Bytes.data(), 6);
    Put32(p + 6, d.DesignWidth);
    Put32(p + 10, d.DesignHeight);
    std::memcpy(p + 14, d.DesignTitle, kTextBytes);
    s.Write(pal.Colours.data(), kColourBytes);
    s.Write(pal.Names[1].data(), kNameBytes);

    const int32_t w = d.DesignWidth;
    const int32_t h = d.DesignHeight;
    const int32_t rowsPerBand = RowsPerBand(w);
    for (int32_t y0 = 0; y0 < h; y0 += rowsPerBand) {
        const int32_t rows = std::min(rowsPerBand, h - y0);
        WriteCellBand(s.Reserve(size_t(rows) * size_t(w) * 4), w, rows, *d.StitchGrid, *d.BackGrid,
                      y0);
    }

    const int32_t n = ObjectCount(d.BackLines.get());
    Put32(s.Reserve(4), n);
    for (int32_t i = 0; i < n; ++i) {
        const auto& line = *static_cast<const TBackLine*>(d.BackLines->Item(i));
        p = s.Reserve(kBackLineBytes);
        Put16(p, line.X1);
        Put16(p + 2, line.Y1);
        Put16(p + 4, line.X2);
        Put16(p + 6, line.Y2);
        p[8] = line.Colour;
    }
    const int32_t m = ObjectCount(d.DesignObjects.get());
    Put32(s.Reserve(4), m);
    for (int32_t i = 0; i < m; ++i)
        WriteObject(s, *static_cast<const TDesignObject*>(d.DesignObjects->Item(i)));
    p = s.Reserve(kSymbolBytes);
    for (int i = 1; i < kPaletteEntries; ++i)
        Put16(p + 2 * (i - 1), pal.Symbols[i]);
    WriteExtensionBlock(d, s);
}

const char* kIncompleteDesign = "the design in memory has no grids of its size";

} // namespace

// ---- Public functions -----------------------------------------------------

TFileResult ReadDesignFile(const std::string& path, TDesignFileImage& image,
                           const TAskLaterVersion& askLaterVersion) {
    TFileResult result;
    try {
        TFileSource source;
        if (!source.Open(path, kMaxDesignFileBytes, result.Message)) return result;
        return ParseSource(source, path, image, askLaterVersion);
    } catch (const std::bad_alloc&) {
        result.Message = "Not enough memory to read " + Quoted(path) + ".";
        return result;
    }
}

TFileResult ParseDesignBytes(std::span<const uint8_t> bytes, TDesignFileImage& image,
                             const TAskLaterVersion& askLaterVersion) {
    if (bytes.size() > kMaxDesignFileBytes) {
        TFileResult result;
        result.Message = "This is not a design file: it is far larger than any design.";
        return result;
    }
    TMemorySource source(bytes);
    return ParseSource(source, {}, image, askLaterVersion);
}

TFileResult ApplyDesignFile(TDesign& design, TDesignPalette& palette, TDesignFileImage&& image) {
    TFileResult result;
    const int preset = PresetOfSize(image.Width, image.Height);
    const bool partsFit = !image.PartGrid || (image.PartGrid->Count1() == image.Width + 1 &&
                                              image.PartGrid->Count2() == image.Height + 1);
    if (preset < 0 || !image.StitchGrid || !image.BackGrid || !partsFit) {
        result.Message = "There is no checked design to load.";
        return result;
    }
    // Everything that can fail happens before the first change.
    std::unique_ptr<THugeCollection> madeLines, madeObjects;
    if (!MakeRoom(design.BackLines, madeLines, image.BackLines.size()) ||
        !MakeRoom(design.DesignObjects, madeObjects, image.Objects.size())) {
        result.Message = "Not enough memory to load the design.";
        return result;
    }
    if (madeLines) design.BackLines = std::move(madeLines);
    if (madeObjects) design.DesignObjects = std::move(madeObjects);

    design.StitchGrid = std::move(image.StitchGrid);
    design.BackGrid = std::move(image.BackGrid);
    design.PartGrid = std::move(image.PartGrid);
    design.Knots = std::move(image.Knots);
    design.Beads = std::move(image.Beads);
    design.DesignWidth = image.Width;
    design.DesignHeight = image.Height;
    design.Preset = preset;
    Fill(*design.BackLines, image.BackLines);
    Fill(*design.DesignObjects, image.Objects);

    for (int i = 0; i < image.PaletteCount; ++i)
        palette.Colours[i] = image.Colours[i];
    if (image.HasNames)
        for (int i = 1; i < image.PaletteCount; ++i)
            palette.Names[i] = image.Names[i];
    design.Fabric = image.Fabric;
    if (image.Layout == TFileLayout::Current) {
        std::memcpy(design.DesignTitle, image.Title, sizeof design.DesignTitle);
        for (int i = 1; i < kPaletteEntries; ++i)
            palette.Symbols[i] = image.Symbols[i];
    }
    design.Modified = false;
    design.Untitled = false;
    result.Ok = true;
    result.Repaired = image.Repaired;
    return result;
}

TFileResult LoadDesignFile(TDesign& design, TDesignPalette& palette, const std::string& path,
                           const TAskLaterVersion& askLaterVersion) {
    TDesignFileImage image;
    TFileResult read = ReadDesignFile(path, image, askLaterVersion);
    if (!read.Ok) return read;
    TFileResult applied = ApplyDesignFile(design, palette, std::move(image));
    return applied;
}

TFileResult LoadDesignBytes(TDesign& design, TDesignPalette& palette,
                            std::span<const uint8_t> bytes,
                            const TAskLaterVersion& askLaterVersion) {
    TDesignFileImage image;
    TFileResult read = ParseDesignBytes(bytes, image, askLaterVersion);
    if (!read.Ok) return read;
    return ApplyDesignFile(design, palette, std::move(image));
}

uint64_t DesignFileSize(const TDesign& design) {
    uint64_t size =
        kHeaderBytes + kColourBytes + kNameBytes +
        uint64_t(std::max(design.DesignWidth, 0)) * uint64_t(std::max(design.DesignHeight, 0)) * 4 +
        4 + uint64_t(ObjectCount(design.BackLines.get())) * kBackLineBytes + 4 + kSymbolBytes +
        ExtensionBlockSize(design);
    for (int32_t i = 0; i < ObjectCount(design.DesignObjects.get()); ++i)
        size += ObjectRecordSize(*static_cast<const TDesignObject*>(design.DesignObjects->Item(i)));
    return size;
}

std::vector<uint8_t> DesignFileBytes(const TDesign& design, const TDesignPalette& palette) {
    std::vector<uint8_t> bytes;
    if (!WritableDesign(design)) return bytes;
    try {
        TMemorySink sink(bytes, static_cast<size_t>(DesignFileSize(design)) + kExtensionWriteSlack);
        WriteDesign(design, palette, sink);
        sink.Flush();
    } catch (const std::bad_alloc&) {
        bytes.clear();
    }
    return bytes;
}

TFileResult WriteDesignFile(const TDesign& design, const TDesignPalette& palette,
                            const std::string& path, const TSaveOptions& options) {
    TFileResult result;
    if (!WritableDesign(design)) {
        result.Message = "Could not save " + Quoted(path) + ": " + kIncompleteDesign + ".";
        return result;
    }
    const TWriteOutcome written = WriteFileSafely(
        path, [&](TByteSink& sink) { WriteDesign(design, palette, sink); }, options);
    result.Ok = written.Ok;
    result.Message = written.Message;
    return result;
}

TFileResult SaveDesign(TDesign& design, const TDesignPalette& palette, const std::string& path,
                       const TSaveOptions& options) {
    TFileResult result = WriteDesignFile(design, palette, path, options);
    if (result.Ok) {
        design.Modified = false;
        design.Untitled = false;
    }
    return result;
}

} // namespace lw
