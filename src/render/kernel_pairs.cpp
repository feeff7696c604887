// Cells of 2 x 2 pixels (100 %): one face pixel each, drawn many cells to a
// word. "pairs" looks each cell's face pixel up by its value; "pairs by
// rule", where the face pixel always keeps its triangle's colour
// (TPairRule), computes it from the cell's bytes, eight cells at a time.
#include <bit>
#include <type_traits>

#include "render/paint_kernels.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace lw::paint_detail {

// Cells of 2 x 2 pixels: one face pixel each, and the back stitches set only
// the face pixel and the grid pixel right of it. In each band of rows the
// cells' face pairs and stroke masks are first gathered column by column,
// as the stitch grid holds them, into rows; each row is then drawn four
// cells to a word: ((screen & keep) | face pair | line pixel) with the
// strokes' bytes black, where keep holds the screen's face pixel for cells
// without a face and, without `fused`, its grid pixel.
void PaintPairs(const TCellLoop loop, const TCellRange inner) {
    const bool fused = loop.FusedGrid;
    TPaintTables& tables = *loop.Tables;
    constexpr int32_t kRows = 16;
    const uint16_t unknown = TFaceCache::UnknownPair(), noFace = TFaceCache::NoPair();
    // By the whole mask byte (the bits above bsRise draw nothing).
    uint16_t strokes[256];
    for (int mask = 0; mask < 256; ++mask) {
        uint8_t bits[8];
        std::memcpy(bits, &tables.Stamps.Rows[size_t(mask & 15)], 8);
        strokes[mask] = BytePair(bits[0], bits[1]);
    }
    const int32_t columns = inner.LastColumn - inner.FirstColumn + 1;
    // Row r of a band: its pairs at 2 * r * pitch, its stroke masks after them.
    const size_t pitch = (size_t(columns) + 3) & ~size_t{3};
    tables.RowPairs.resize(2 * kRows * pitch);
    tables.LinePairs.assign(pitch, 0);
    if (fused)
        for (int32_t i = 0; i < columns; ++i)
            tables.LinePairs[size_t(i)] = BytePair(0, loop.LinePixel(inner.FirstColumn + i + 1));
    uint16_t* const rowPairs = tables.RowPairs.data();
    const uint16_t* const linePairs = tables.LinePairs.data();
    uint16_t* const byKey = tables.Faces.Pairs();
    auto four = [](uint16_t pair) { return 0x0001000100010001ull * pair; };
    const uint64_t faceBytes = four(BytePair(0xFF, 0));
    const uint64_t keepLines = fused ? 0 : four(BytePair(0, 0xFF));
    const uint64_t black = 0x0101010101010101ull * loop.Black;
    // The no-face flag (a pair's second byte) moved onto the face pixel.
    auto flagToFace = [](uint64_t pairs) {
        if constexpr (std::endian::native == std::endian::little)
            return pairs >> 8;
        else
            return pairs << 8;
    };
    auto draw = [&](uint64_t screen, uint64_t pairs, uint64_t lines, uint64_t stroke) {
        const uint64_t keep = (flagToFace(pairs) & faceBytes) | keepLines;
        const uint64_t shown = (screen & keep) | (pairs & faceBytes) | lines;
        return (shown & ~stroke) | (black & stroke);
    };
    for (int32_t bandTop = inner.FirstRow; bandTop <= inner.LastRow; bandTop += kRows) {
        const int32_t n = std::min(inner.LastRow - bandTop + 1, kRows);
        for (int32_t i = 0; i < columns; ++i) {
            const int32_t x = inner.FirstColumn + i;
            const uint8_t* cells = loop.StitchBase + 4 * (x * loop.Column + bandTop);
            const uint8_t* backs = loop.BackBase + x * loop.BackColumn + bandTop;
            if (i + kPrefetchColumns < columns) {
                const uint8_t* ahead = cells + 4 * kPrefetchColumns * loop.Column;
                __builtin_prefetch(ahead);
                __builtin_prefetch(ahead + 4 * n - 1);
                __builtin_prefetch(backs + kPrefetchColumns * loop.BackColumn);
            }
            auto gather = [&](auto anyDiagonal, auto rows) {
                uint32_t seen = 0;
                uint16_t* pairs = rowPairs + i;
                const int32_t count = rows ? rows : n;
                for (int32_t r = 0; r < count; ++r, pairs += 2 * pitch) {
                    uint32_t value;
                    std::memcpy(&value, cells + 4 * r, 4);
                    seen |= value;
                    const uint32_t key = anyDiagonal ? FaceKey(value) : value & 0x1FFFFu;
                    uint16_t pair = byKey[key];
                    if (pair == unknown) [[unlikely]] {
                        const uint8_t* made = LookupFace(loop, key, x, bandTop + r);
                        // Without a kept face the cell is drawn already.
                        pair = made ? BytePair(*made, 0) : noFace;
                        if (made) byKey[key] = pair;
                    }
                    pairs[0] = pair;
                    pairs[pitch] = strokes[backs[r]];
                }
                return seen;
            };
            // Diagonals are 0 or 1 but for damaged data: the cells are keyed
            // by the low bit, and a column with other values is gathered
            // again with them all tested.
            const uint32_t seen =
                n == kRows ? gather(std::false_type{}, std::integral_constant<int, kRows>{})
                           : gather(std::false_type{}, std::integral_constant<int, 0>{});
            if (seen & 0xFE0000u) [[unlikely]]
                gather(std::true_type{}, std::integral_constant<int, 0>{});
        }
        for (int32_t r = 0; r < n; ++r) {
            uint8_t* screen = loop.Corner(inner.FirstColumn, bandTop + r) + loop.Stride + 1;
            const uint16_t* pairs = rowPairs + 2 * size_t(r) * pitch;
            const uint16_t* strokeMasks = pairs + pitch;
            int32_t i = 0;
            for (; i + 4 <= columns; i += 4, screen += 8) {
                uint64_t now, p, l, s;
                std::memcpy(&now, screen, 8);
                std::memcpy(&p, pairs + i, 8);
                std::memcpy(&l, linePairs + i, 8);
                std::memcpy(&s, strokeMasks + i, 8);
                now = draw(now, p, l, s);
                std::memcpy(screen, &now, 8);
            }
            for (; i < columns; ++i, screen += 2) {
                uint16_t now;
                std::memcpy(&now, screen, 2);
                now = uint16_t(draw(now, pairs[i], linePairs[i], strokeMasks[i]));
                std::memcpy(screen, &now, 2);
            }
        }
    }
}

bool PairsByRuleFit(const TCellLoop& loop) {
#if defined(__SSE2__)
    return !loop.Symbols && loop.CellW == 2 && loop.CellH == 2 &&
           !loop.Tables->Stamps.Rows.empty() && PairRuleOf(loop).Valid;
#else
    return false;
#endif
}

#if defined(__SSE2__)
// 2 x 2 cells by the pair rule: the face pixel is the pixel of the entry of
// the upper or the lower colour, by the diagonal, entry 0 for colours beyond
// the palette; no face for cells without colour. A band's cell values and
// masks are turned into rows four columns at a time, then each row is drawn
// eight cells to a 16-byte word, as the table-driven loop draws four.
void PaintPairsByRule(const TCellLoop loop, const TCellRange inner) {
    constexpr int32_t kRows = 16;
    const bool fused = loop.FusedGrid;
    TPaintTables& tables = *loop.Tables;
    // Worked out by PairsByRuleFit, which chose this kernel. Read here rather
    // than asked for, so that `loop` stays this function's own (measured).
    const TPairRule rule = tables.Faces.PairRule;
    const int32_t columns = inner.LastColumn - inner.FirstColumn + 1;
    const size_t pitch = (size_t(columns) + 7) & ~size_t{7};
    tables.RowValues.resize(kRows * pitch);
    tables.RowMasks.resize(kRows * pitch);
    tables.LinePairs.assign(pitch, 0);
    if (fused)
        for (int32_t i = 0; i < columns; ++i)
            tables.LinePairs[size_t(i)] = BytePair(0, loop.LinePixel(inner.FirstColumn + i + 1));
    uint32_t* const values = tables.RowValues.data();
    uint8_t* const masks = tables.RowMasks.data();
    const uint16_t* const linePairs = tables.LinePairs.data();

    // One cell, for the columns the wide steps leave over.
    const uint64_t black = 0x0101010101010101ull * loop.Black;
    const uint16_t keepLine = fused ? 0 : BytePair(0, 0xFF);
    auto drawOne = [&](uint8_t* screen, uint32_t value, uint8_t mask, uint16_t line) {
        const uint8_t upper = uint8_t(value), lower = uint8_t(value >> 8);
        const bool rising = (value & 0xFF0000u) != 0;
        const uint8_t colour = (rising ? rule.RisingUpper : rule.FallingUpper) ? upper : lower;
        const bool none = (upper | lower) == 0;
        const uint16_t keep = uint16_t(BytePair(none ? 0xFF : 0, 0) | keepLine);
        const uint16_t put = uint16_t(
            BytePair(none ? 0 : DesignPixel(colour < kCellCacheSlots ? colour : 0), 0) | line);
        const uint16_t stroke =
            BytePair((mask & rule.FaceBits) ? 0xFF : 0, (mask & rule.LineBits) ? 0xFF : 0);
        uint16_t now;
        std::memcpy(&now, screen, 2);
        now = uint16_t((now & keep) | put);
        now = uint16_t((now & ~stroke) | (black & stroke));
        std::memcpy(screen, &now, 2);
    };

    const __m128i zero = _mm_setzero_si128();
    const __m128i lowBytes32 = _mm_set1_epi32(0xFF);
    const __m128i facePart = _mm_set1_epi16(0x00FF), linePart = _mm_set1_epi16(short(0xFF00));
    const __m128i keepLines = fused ? zero : linePart;
    const __m128i entries = _mm_set1_epi16(kCellCacheSlots);
    const __m128i base = _mm_set1_epi16(DesignPixel(0));
    const __m128i faceBits = _mm_set1_epi16(rule.FaceBits),
                  lineBits = _mm_set1_epi16(rule.LineBits);
    const __m128i blacks = _mm_set1_epi8(char(loop.Black));
    const __m128i fallingUpper = rule.FallingUpper ? _mm_set1_epi16(-1) : zero;
    const __m128i risingUpper = rule.RisingUpper ? _mm_set1_epi16(-1) : zero;

    for (int32_t bandTop = inner.FirstRow; bandTop <= inner.LastRow; bandTop += kRows) {
        const int32_t n = std::min(inner.LastRow - bandTop + 1, kRows);
        // Rows out of the columns.
        int32_t i = 0;
        if (n == kRows) {
            for (; i + 4 <= columns; i += 4) {
                const int32_t x = inner.FirstColumn + i;
                const uint8_t* cells = loop.StitchBase + 4 * (x * loop.Column + bandTop);
                const uint8_t* backs = loop.BackBase + x * loop.BackColumn + bandTop;
                const size_t nextCells = 4 * loop.Column, nextBacks = loop.BackColumn;
                if (i + 4 + kPrefetchColumns <= columns) {
                    for (int32_t k = 0; k < 4; ++k) {
                        const uint8_t* ahead = cells + (kPrefetchColumns + k) * nextCells;
                        for (int32_t b = 0; b < 4 * kRows; b += 64)
                            __builtin_prefetch(ahead + b);
                        __builtin_prefetch(ahead + 4 * kRows - 1);
                        __builtin_prefetch(backs + (kPrefetchColumns + k) * nextBacks);
                        __builtin_prefetch(backs + (kPrefetchColumns + k) * nextBacks + kRows - 1);
                    }
                }
                for (int32_t q = 0; q < kRows; q += 4) {
                    auto column = [&](int32_t k) {
                        return _mm_loadu_si128(
                            reinterpret_cast<const __m128i*>(cells + k * nextCells + 4 * q));
                    };
                    const __m128i a = column(0), b = column(1), c = column(2), d = column(3);
                    const __m128i ab0 = _mm_unpacklo_epi32(a, b), cd0 = _mm_unpacklo_epi32(c, d);
                    const __m128i ab1 = _mm_unpackhi_epi32(a, b), cd1 = _mm_unpackhi_epi32(c, d);
                    auto row = [&](int32_t r) {
                        return reinterpret_cast<__m128i*>(values + size_t(q + r) * pitch + i);
                    };
                    _mm_storeu_si128(row(0), _mm_unpacklo_epi64(ab0, cd0));
                    _mm_storeu_si128(row(1), _mm_unpackhi_epi64(ab0, cd0));
                    _mm_storeu_si128(row(2), _mm_unpacklo_epi64(ab1, cd1));
                    _mm_storeu_si128(row(3), _mm_unpackhi_epi64(ab1, cd1));
                }
                for (int32_t q = 0; q < kRows; q += 16) {
                    auto maskColumn = [&](int32_t k) {
                        return _mm_loadu_si128(
                            reinterpret_cast<const __m128i*>(backs + k * nextBacks + q));
                    };
                    const __m128i ma = maskColumn(0), mb = maskColumn(1), mc = maskColumn(2),
                                  md = maskColumn(3);
                    const __m128i ab0 = _mm_unpacklo_epi8(ma, mb), ab1 = _mm_unpackhi_epi8(ma, mb);
                    const __m128i cd0 = _mm_unpacklo_epi8(mc, md), cd1 = _mm_unpackhi_epi8(mc, md);
                    const __m128i quarters[4] = {
                        _mm_unpacklo_epi16(ab0, cd0), _mm_unpackhi_epi16(ab0, cd0),
                        _mm_unpacklo_epi16(ab1, cd1), _mm_unpackhi_epi16(ab1, cd1)};
                    for (int32_t h = 0; h < 4; ++h) {
                        __m128i four = quarters[h];
                        for (int32_t r = 0; r < 4; ++r, four = _mm_srli_si128(four, 4)) {
                            const int32_t word = _mm_cvtsi128_si32(four);
                            std::memcpy(masks + size_t(q + 4 * h + r) * pitch + i, &word, 4);
                        }
                    }
                }
            }
        }
        for (; i < columns; ++i) {
            const int32_t x = inner.FirstColumn + i;
            const uint8_t* cells = loop.StitchBase + 4 * (x * loop.Column + bandTop);
            const uint8_t* backs = loop.BackBase + x * loop.BackColumn + bandTop;
            for (int32_t r = 0; r < n; ++r) {
                std::memcpy(values + size_t(r) * pitch + i, cells + 4 * r, 4);
                masks[size_t(r) * pitch + i] = backs[r];
            }
        }
        // Each row, eight cells to a word.
        for (int32_t r = 0; r < n; ++r) {
            uint8_t* screen = loop.Corner(inner.FirstColumn, bandTop + r) + loop.Stride + 1;
            const uint32_t* rowValues = values + size_t(r) * pitch;
            const uint8_t* rowMasks = masks + size_t(r) * pitch;
            int32_t c = 0;
            for (; c + 8 <= columns; c += 8, screen += 16) {
                const __m128i v0 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(rowValues + c));
                const __m128i v1 =
                    _mm_loadu_si128(reinterpret_cast<const __m128i*>(rowValues + c + 4));
                auto byteOf = [&](int shift) {
                    return _mm_packs_epi32(_mm_and_si128(_mm_srli_epi32(v0, shift), lowBytes32),
                                           _mm_and_si128(_mm_srli_epi32(v1, shift), lowBytes32));
                };
                const __m128i upper = byteOf(0), lower = byteOf(8), diagonal = byteOf(16);
                const __m128i falling = _mm_cmpeq_epi16(diagonal, zero);
                const __m128i chosenUpper = _mm_or_si128(_mm_and_si128(falling, fallingUpper),
                                                         _mm_andnot_si128(falling, risingUpper));
                const __m128i colour = _mm_or_si128(_mm_and_si128(chosenUpper, upper),
                                                    _mm_andnot_si128(chosenUpper, lower));
                const __m128i pixel =
                    _mm_add_epi16(_mm_and_si128(colour, _mm_cmplt_epi16(colour, entries)), base);
                const __m128i none = _mm_cmpeq_epi16(_mm_or_si128(upper, lower), zero);
                const __m128i keep = _mm_or_si128(_mm_and_si128(none, facePart), keepLines);
                const __m128i lines =
                    _mm_loadu_si128(reinterpret_cast<const __m128i*>(linePairs + c));
                const __m128i put = _mm_or_si128(_mm_andnot_si128(none, pixel), lines);
                const __m128i m = _mm_unpacklo_epi8(
                    _mm_loadl_epi64(reinterpret_cast<const __m128i*>(rowMasks + c)), zero);
                const __m128i stroke = _mm_or_si128(
                    _mm_andnot_si128(_mm_cmpeq_epi16(_mm_and_si128(m, faceBits), zero), facePart),
                    _mm_andnot_si128(_mm_cmpeq_epi16(_mm_and_si128(m, lineBits), zero), linePart));
                // With a face in every cell and the lines drawn, nothing of the
                // screen shows through.
                __m128i now = put;
                if (!fused || _mm_movemask_epi8(none) != 0)
                    now = _mm_or_si128(
                        _mm_and_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(screen)),
                                      keep),
                        put);
                now = _mm_or_si128(_mm_andnot_si128(stroke, now), _mm_and_si128(stroke, blacks));
                _mm_storeu_si128(reinterpret_cast<__m128i*>(screen), now);
            }
            for (; c < columns; ++c, screen += 2)
                drawOne(screen, rowValues[c], rowMasks[c], linePairs[c]);
        }
    }
}
#else
void PaintPairsByRule(const TCellLoop loop, const TCellRange inner) {
    PaintPairs(loop, inner);
}
#endif

} // namespace lw::paint_detail
