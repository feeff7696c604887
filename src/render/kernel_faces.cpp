// The general kernel: cells of any size, and the symbol view. Each cell's
// face is copied row by row from the face cache, then its strokes are
// drawn, by row masks where the cell is narrow, else by their spans.
#include "render/paint_kernels.h"

namespace lw::paint_detail {

namespace {

// kFaceW, kFaceH: the face's size when fixed at compile time (0: at run time).
template <int kFaceW, int kFaceH, bool kSymbols>
void Faces(const TCellLoop loop, const TCellRange inner) {
    const int32_t faceW = kFaceW ? kFaceW : loop.FaceW, faceH = kFaceH ? kFaceH : loop.FaceH;
    const ptrdiff_t stride = loop.Stride;
    const ptrdiff_t down = stride * loop.CellH;
    const uint8_t** const byKey = kSymbols ? nullptr : loop.Tables->Faces.Faces();
    const uint8_t* const none = TFaceCache::NoFace();
    // Strokes by row masks: eight bytes read and written back per face row,
    // so only where those stay inside the screen's rows.
    const std::vector<uint64_t>& stampRows = loop.Tables->Stamps.Rows;
    const int32_t maskRows = stampRows.empty() ? 0 : loop.CellH - 1;
    const uint64_t* const rowStamps = stampRows.data();
    const int32_t lastMaskColumn =
        maskRows > 0 ? FloorDiv(int32_t(stride) - 9 - loop.Left0, loop.CellW) : -1;
    const uint64_t black = 0x0101010101010101ull * loop.Black;
    const int32_t bandRows = BandRows(stride, loop.CellH);
    for (int32_t bandTop = inner.FirstRow; bandTop <= inner.LastRow; bandTop += bandRows) {
        const int32_t n = std::min(inner.LastRow, bandTop + bandRows - 1) - bandTop + 1;
        for (int32_t x = inner.FirstColumn; x <= inner.LastColumn; ++x) {
            const bool byRows = x <= lastMaskColumn;
            const uint8_t* cells = loop.StitchBase + 4 * (x * loop.Column + bandTop);
            const uint8_t* backs = loop.BackBase + x * loop.BackColumn + bandTop;
            loop.Prefetch(x, inner.LastColumn, bandTop, n);
            uint8_t* corner = loop.Corner(x, bandTop);
            for (int32_t i = 0; i < n; ++i, corner += down) {
                uint32_t value;
                std::memcpy(&value, cells + 4 * i, 4);
                const uint8_t* face;
                if constexpr (kSymbols) {
                    face = LookupFace(loop, value, x, bandTop + i);
                } else {
                    const uint32_t key = FaceKey(value);
                    face = byKey[key];
                    if (face == TFaceCache::kUnknownFace) [[unlikely]] {
                        face = LookupFace(loop, value, x, bandTop + i);
                        // A face the cell images could not keep is drawn already.
                        if (face) byKey[key] = face;
                    }
                    if (face == none) face = nullptr;
                }
                if (face) {
                    uint8_t* d = corner + stride + 1;
#pragma GCC unroll 24
                    for (int32_t r = 0; r < faceH; ++r, d += stride, face += faceW)
                        CopyFaceRow<kFaceW>(d, face, faceW);
                }
                const uint8_t mask = backs[i];
                if (mask == 0) continue;
                if (byRows) {
                    // A fixed number of rows, without branches on the mask.
                    const uint64_t* bits = rowStamps + (mask & 15) * maskRows;
                    uint8_t* row = corner + stride + 1;
                    for (int32_t r = 0; r < maskRows; ++r, row += stride) {
                        uint64_t pixels;
                        std::memcpy(&pixels, row, 8);
                        pixels = (pixels & ~bits[r]) | (black & bits[r]);
                        std::memcpy(row, &pixels, 8);
                    }
                } else {
                    loop.Strokes(corner, mask);
                }
            }
        }
    }
}

} // namespace

// The square faces of the two widest zooms with their size fixed: their rows
// are then copied by a few word stores, unrolled (measured with
// scripts/bench-compare.sh, paint.full_ratio.zoom4 and zoom5).
void PaintFaces(const TCellLoop loop, const TCellRange inner) {
    if (loop.Symbols) return Faces<0, 0, true>(loop, inner);
    if (loop.FaceW == 11 && loop.FaceH == 11) return Faces<11, 11, false>(loop, inner);
    if (loop.FaceW == 23 && loop.FaceH == 23) return Faces<23, 23, false>(loop, inner);
    Faces<0, 0, false>(loop, inner);
}

} // namespace lw::paint_detail
