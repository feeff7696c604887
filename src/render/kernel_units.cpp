// Narrow cells with the grid shown: each face row and the grid pixel right
// of it are one store of CellWidth bytes, from the face's tile, the line's
// pixel and, for back stitches, the stroke masks of that row. The width of
// the store is fixed when compiled, one kernel per narrow cell width.
#include <type_traits>

#include "render/paint_kernels.h"

namespace lw::paint_detail {

namespace {

// kFaceH: the face's height when fixed at compile time (0: at run time).
template <int kCellW, int kFaceH> void Units(const TCellLoop loop, const TCellRange inner) {
    constexpr int32_t kFaceW = kCellW - 1;
    const int32_t faceH = kFaceH ? kFaceH : loop.FaceH;
    const ptrdiff_t stride = loop.Stride;
    const ptrdiff_t down = stride * loop.CellH;
    TFaceCache& cache = loop.Tables->Faces;
    const uint64_t** const byKey = cache.Tiles();
    const uint64_t* const none = TFaceCache::NoTile();
    const uint64_t* const rowStamps = loop.Tables->Stamps.Rows.data();
    const uint64_t black = 0x0101010101010101ull * loop.Black;
    const uint64_t faceBytes = ByteSpan(0, kFaceW);
    const int32_t bandRows = BandRows(stride, loop.CellH);
    for (int32_t bandTop = inner.FirstRow; bandTop <= inner.LastRow; bandTop += bandRows) {
        const int32_t n = std::min(inner.LastRow, bandTop + bandRows - 1) - bandTop + 1;
        for (int32_t x = inner.FirstColumn; x <= inner.LastColumn; ++x) {
            const uint8_t linePixel = loop.LinePixel(x + 1);
            const uint64_t line = ByteAt(kFaceW, linePixel);
            const uint8_t* cells = loop.StitchBase + 4 * (x * loop.Column + bandTop);
            const uint8_t* backs = loop.BackBase + x * loop.BackColumn + bandTop;
            loop.Prefetch(x, inner.LastColumn, bandTop, n);
            uint8_t* const faces = loop.Corner(x, bandTop) + stride + 1;
            auto column = [&](auto anyDiagonal) {
                uint8_t* face = faces;
                for (int32_t i = 0; i < n; ++i, face += down) {
                    uint32_t value;
                    std::memcpy(&value, cells + 4 * i, 4);
                    const uint32_t key = anyDiagonal ? FaceKey(value) : value & 0x1FFFFu;
                    const uint64_t* tile = byKey[key];
                    if (tile == TFaceCache::kUnknownTile) [[unlikely]] {
                        const uint8_t* made = LookupFace(loop, key, x, bandTop + i);
                        // A face the cell images could not keep is drawn already.
                        tile = made ? cache.MakeTile(made, kFaceW, faceH) : none;
                        if (made) byKey[key] = tile;
                    }
                    const uint8_t mask = backs[i];
                    uint8_t* d = face;
                    if (tile != none) {
                        if (mask == 0) {
#pragma GCC unroll 8
                            for (int32_t r = 0; r < faceH; ++r, d += stride) {
                                const uint64_t w = tile[r] | line;
                                std::memcpy(d, &w, kCellW);
                            }
                        } else {
                            const uint64_t* bits = rowStamps + (mask & 15) * faceH;
                            for (int32_t r = 0; r < faceH; ++r, d += stride) {
                                const uint64_t w =
                                    ((tile[r] | line) & ~bits[r]) | (black & bits[r]);
                                std::memcpy(d, &w, kCellW);
                            }
                        }
                    } else if (mask == 0) {
                        for (int32_t r = 0; r < faceH; ++r, d += stride)
                            d[kFaceW] = linePixel;
                    } else {
                        // No face: the face pixels stay, the line and strokes are drawn.
                        const uint64_t* bits = rowStamps + (mask & 15) * faceH;
                        for (int32_t r = 0; r < faceH; ++r, d += stride) {
                            uint64_t w = 0;
                            std::memcpy(&w, d, kCellW);
                            w = (w & faceBytes) | line;
                            w = (w & ~bits[r]) | (black & bits[r]);
                            std::memcpy(d, &w, kCellW);
                        }
                    }
                }
            };
            // Diagonals are 0 or 1 but for damaged data: the cells are keyed
            // by the low bit unless the column holds other values. Looked at
            // in a pass of its own, so that the drawing loop carries nothing
            // from cell to cell.
            uint32_t seen = 0;
            for (int32_t i = 0; i < n; ++i) {
                uint32_t value;
                std::memcpy(&value, cells + 4 * i, 4);
                seen |= value;
            }
            if (seen & 0xFE0000u) [[unlikely]]
                column(std::true_type{});
            else
                column(std::false_type{});
        }
    }
}

} // namespace

// Square cells with the face height fixed too, so that each face's rows
// are unrolled (measured with scripts/bench-compare.sh,
// paint.full_ratio.zoom1..3); other aspects with it at run time.
template <int kCellW> void SquareOrNot(const TCellLoop loop, const TCellRange inner) {
    if (loop.FaceH == kCellW - 1)
        Units<kCellW, kCellW - 1>(loop, inner);
    else
        Units<kCellW, 0>(loop, inner);
}

void PaintUnits2(const TCellLoop loop, const TCellRange inner) {
    Units<2, 0>(loop, inner);
}
void PaintUnits4(const TCellLoop loop, const TCellRange inner) {
    SquareOrNot<4>(loop, inner);
}
void PaintUnits6(const TCellLoop loop, const TCellRange inner) {
    SquareOrNot<6>(loop, inner);
}
void PaintUnits8(const TCellLoop loop, const TCellRange inner) {
    SquareOrNot<8>(loop, inner);
}

} // namespace lw::paint_detail
