/*
 * Draws a range of design cells into a device context's pixel buffer: a face in stitch colours or
 * a symbol, with back stitches over it. PaintCells prepares shared tables, sends cells outside the
 * plan's inner range to a per-cell routine, and hands the inner range to one loop chosen by symbol
 * view, cell size and fused grid. Those loops write pixels without clip tests, so the inner range
 * must hold cells that may be written in full. Faces found by colour key are remembered in byKey_
 * or facePairs_, and stroke shapes come from rowStamps_, which has to match the current cell size.
 */
#include "render/grid_painter.h"

#include "model/design.h"
#include "palette/design_palette.h"
#include "render/paint_rows.h"

namespace lw {

using namespace paint_detail;

// An empty range or clip leaves the screen and the painter's tables untouched. Otherwise the setup
// must come first, since the loops keep raw pointers into spanOffsets_, stamps_ and both grids:
// none of these may be resized before the painting ends.
void TGridPainter::PaintCells(TDeviceContext& dc, const TCellPlan& plan) {
    const TCellRange& range = plan.Range;
    if (range.Empty()) return;
    const TRect clip = dc.ClipRect();
    if (clip.IsEmpty()) return;
    BuildStamps();
    cells_.BeginPaint();
    CheckGeneration();
    symbolKnown_.fill(false);

    // A rising stroke starts on its cell's right grid line, which belongs to
    // the next column: a paint whose first column is that next one draws it
    // too, so that a partial repaint matches the full one.
    if (range.FirstColumn > 0) {
        // Just the rising bit is tested here, but the call draws the cell's strokes by its
        // coordinates, as for a cell inside the range.
        for (int32_t y = range.FirstRow; y <= range.LastRow; ++y)
            if (design_.Back(range.FirstColumn - 1, y) & bsRise)
                DrawBackStitches(dc, range.FirstColumn - 1, y);
    }

    const TPoint o = dc.Origin();
    const int32_t cw = view_.CellWidth, ch = view_.CellHeight;
    const bool symbols = view_.SymbolView;
    // A cell's first pixel row and column belong to the grid, so a face is one pixel smaller than
    // its cell. Symbol faces are square and follow the shorter side: a cell of 12 x 8 has a symbol
    // face of 7 x 7 but a colour face of 11 x 7.
    const int32_t faceW = symbols ? std::min(cw, ch) - 1 : cw - 1;
    const int32_t faceH = symbols ? faceW : ch - 1;
    const ptrdiff_t stride = dc.Target().Width();
    // The spans of the stamps are flattened into one array of pixel offsets from a cell's corner,
    // with First and End marking each stamp's half-open part. With a stride of 640, a span at Dy 2
    // from X0 1 to X1 4 becomes offset 1281, length 3. The offsets depend on the target's stride,
    // so they are rebuilt for each paint that gets this far.
    spanOffsets_.clear();
    for (TStamp& stamp : stamps_) {
        stamp.First = uint32_t(spanOffsets_.size());
        for (const TSpan& span : stamp.Spans)
            spanOffsets_.push_back({span.Dy * stride + span.X0, span.X1 - span.X0});
        stamp.End = uint32_t(spanOffsets_.size());
    }
    // Built after spanOffsets_ is complete, because a later push_back could move the array and
    // leave its pointer dangling. The grids are held by column: Count2 is the step from one column
    // to the next, and rows of one column are neighbours in memory.
    const TCellLoop loop{&dc,
                         clip,
                         dc.Target().Data(),
                         stride,
                         design_.StitchGrid->At(0, 0),
                         design_.BackGrid->At(0, 0),
                         static_cast<size_t>(design_.StitchGrid->Count2()),
                         static_cast<size_t>(design_.BackGrid->Count2()),
                         view_.WindowX(0) - o.X,
                         view_.WindowY(0) - o.Y,
                         cw,
                         ch,
                         faceW,
                         faceH,
                         dc.Table().Resolve(kBlack),
                         dc.Table().Resolve(PaletteIndex(219)),
                         symbols,
                         spanOffsets_.data(),
                         stamps_.data()};
    // A cell one pixel wide or high has a face size of 0, and the loops below need at least one
    // face pixel.
    if (faceW < 1 || faceH < 1) {
        // No face to draw: only the strokes.
        for (int32_t y = range.FirstRow; y <= range.LastRow; ++y)
            for (int32_t x = range.FirstColumn; x <= range.LastColumn; ++x)
                if (design_.Back(x, y)) DrawBackStitches(dc, x, y);
        return;
    }

    // The cells around the inner range go one at a time through PaintEdgeCell, which is given the
    // clip in the loop data; the inner cells are left for the fast loops.
    const TCellRange& inner = plan.Inner;
    for (int32_t y = range.FirstRow; y <= range.LastRow; ++y) {
        const bool innerRow = y >= inner.FirstRow && y <= inner.LastRow;
        for (int32_t x = range.FirstColumn; x <= range.LastColumn; ++x) {
            // Jumps over the inner columns: with inner columns 3 to 8, x goes from 3 to 8 and the
            // loop's own step then moves it to 9.
            if (innerRow && x == inner.FirstColumn) {
                x = inner.LastColumn;
                continue;
            }
            PaintEdgeCell(loop, x, y);
        }
    }
    if (inner.Empty()) return;

    // The order of the choices matters: symbol faces are not keyed by colours, so they must be
    // taken out before the loops that use the face tables. The template sizes 0, 0 mean that both
    // are read from the loop data.
    if (symbols) {
        PaintInner<0, 0, true>(loop, inner);
        return;
    }
    // The pair loop reads the stroke masks straight from rowStamps_, even for cells without
    // strokes, so it cannot run while that table is empty.
    if (cw == 2 && ch == 2 && !rowStamps_.empty()) {
        PaintInnerPairs(loop, inner, plan.FusedGrid);
        return;
    }
    // Square faces get a height fixed in the template. A height of 0 means it is read at run time:
    // cells of 4 x 4 have faces of 3 x 3 and take the fixed form, cells of 4 x 6 have faces of 3 x
    // 5 and take the other.
    const bool square = faceW == faceH;
    if (plan.FusedGrid) {
        // The unit loop stores a whole cell row from one 64-bit word, so 8 is the widest cell it
        // can serve. Wider cells and the widths not listed fall through to the face loop below.
        switch (cw) {
        case 2:
            PaintInnerUnits<2, 0>(loop, inner);
            return;
        case 4:
            square ? PaintInnerUnits<4, 3>(loop, inner) : PaintInnerUnits<4, 0>(loop, inner);
            return;
        case 6:
            square ? PaintInnerUnits<6, 5>(loop, inner) : PaintInnerUnits<6, 0>(loop, inner);
            return;
        case 8:
            square ? PaintInnerUnits<8, 7>(loop, inner) : PaintInnerUnits<8, 0>(loop, inner);
            return;
        default:
            break;
        }
    }
    // Faces of the square cells of each zoom with their sizes fixed when
    // compiled; other aspect ratios with their height at run time.
    switch (faceW) {
    case 1:
        square ? PaintInner<1, 1, false>(loop, inner) : PaintInner<1, 0, false>(loop, inner);
        break;
    case 3:
        square ? PaintInner<3, 3, false>(loop, inner) : PaintInner<3, 0, false>(loop, inner);
        break;
    case 5:
        square ? PaintInner<5, 5, false>(loop, inner) : PaintInner<5, 0, false>(loop, inner);
        break;
    case 7:
        square ? PaintInner<7, 7, false>(loop, inner) : PaintInner<7, 0, false>(loop, inner);
        break;
    case 11:
        square ? PaintInner<11, 11, false>(loop, inner) : PaintInner<11, 0, false>(loop, inner);
        break;
    case 23:
        square ? PaintInner<23, 23, false>(loop, inner) : PaintInner<23, 0, false>(loop, inner);
        break;
    default:
        PaintInner<0, 0, false>(loop, inner);
        break;
    }
}

// Copies a stored face into each inner cell and lays the strokes over it, leaving the grid pixels
// as they are apart from strokes. It goes down a column within a band of rows, then to the next
// column, which follows the order of the cells in memory while keeping the screen rows in use few.
template <int kFaceW, int kFaceH, bool kSymbols>
void TGridPainter::PaintInner(const TCellLoop loop, const TCellRange inner) {
    const int32_t faceW = kFaceW ? kFaceW : loop.FaceW, faceH = kFaceH ? kFaceH : loop.FaceH;
    const ptrdiff_t stride = loop.Stride;
    const ptrdiff_t down = stride * loop.CellH;
    // byKey_ is shared with PaintInnerUnits, which stores tiles of 64-bit rows in it instead of
    // plain face bytes. byKeyTiles_ tells which kind it holds; on a change the whole table is
    // dropped, since one kind read as the other would draw garbage.
    if (!kSymbols && (byKey_.empty() || byKeyTiles_)) {
        byKey_.assign(kFaceKeys, nullptr);
        // The two keys without colours, one for each diagonal, are marked as having no face from
        // the start. A null entry means something else: a key not looked up yet.
        byKey_[0] = byKey_[kFaceKeys / 2] = NoFace();
        byKeyTiles_ = false;
    }
    const void** const byKey = byKey_.data();
    const uint8_t* const none = NoFace();
    // Strokes by row masks: eight bytes read and written back per face row,
    // so only where those stay inside the screen's rows.
    const int32_t maskRows = rowStamps_.empty() ? 0 : loop.CellH - 1;
    const uint64_t* const rowStamps = rowStamps_.data();
    // The eight bytes start one pixel right of the corner, so the corner must be at least 9 pixels
    // before the row's end. With a stride of 640, Left0 0 and cells 6 wide, 631 / 6 gives column
    // 105: it starts at 630 and touches pixels 631 to 638, while column 106 would run to 644. The
    // division has to round down, as -3 / 6 cut to 0 would let column 0 through.
    const int32_t lastMaskColumn =
        maskRows > 0 ? FloorDiv(int32_t(stride) - 9 - loop.Left0, loop.CellW) : -1;
    // The black pixel repeated in all eight bytes, so that a stroke mask can pick it at any
    // position.
    const uint64_t black = 0x0101010101010101ull * loop.Black;
    const int32_t bandRows = BandRows(stride, loop.CellH);
    for (int32_t bandTop = inner.FirstRow; bandTop <= inner.LastRow; bandTop += bandRows) {
        const int32_t bandBottom = std::min(inner.LastRow, bandTop + bandRows - 1);
        const int32_t n = bandBottom - bandTop + 1;
        for (int32_t x = inner.FirstColumn; x <= inner.LastColumn; ++x) {
            const bool byRows = x <= lastMaskColumn;
            const uint8_t* cells = loop.StitchBase + 4 * (x * loop.Column + bandTop);
            const uint8_t* backs = loop.BackBase + x * loop.BackColumn + bandTop;
            // The next columns' cells are far apart in memory: ask for them early.
            if (x + kPrefetchColumns <= inner.LastColumn) {
                const uint8_t* ahead = cells + 4 * kPrefetchColumns * loop.Column;
                for (int32_t b = 0; b < 4 * n; b += 64)
                    __builtin_prefetch(ahead + b);
                __builtin_prefetch(backs + kPrefetchColumns * loop.BackColumn);
            }
            uint8_t* corner = loop.Corner(x, bandTop);
            for (int32_t i = 0; i < n; ++i, corner += down) {
                uint32_t value;
                // Cells are four bytes: the upper colour in the lowest byte of the value, the
                // lower colour in the next and the diagonal in the third.
                std::memcpy(&value, cells + 4 * i, 4);
                const uint8_t* face;
                if constexpr (kSymbols) {
                    // In symbol view the upper colour alone picks the symbol, and 0 means that the
                    // cell has none. The strokes are still drawn after it.
                    const uint8_t upper = uint8_t(value);
                    face = upper != 0 ? SymbolFace(loop, upper) : nullptr;
                } else {
                    const uint32_t key = FaceKey(value);
                    face = static_cast<const uint8_t*>(byKey[key]);
                    if (!face) [[unlikely]] {
                        // LookupFace gives null when it has drawn the cell itself. That result
                        // must not be remembered, or later cells of the same colours would be left
                        // undrawn; their entry stays null and they come here again.
                        face = LookupFace(loop, value, x, bandTop + i);
                        // A face the store could not keep is drawn already.
                        if (face) byKey[key] = face;
                    }
                    if (face == none) face = nullptr;
                }
                if (face) {
                    // One row down and one pixel right of the corner, past the grid lines above
                    // and left of the face. Stored faces have no padding, so the source moves by
                    // faceW while the screen moves by a full row.
                    uint8_t* d = corner + stride + 1;
#pragma GCC unroll 12
                    for (int32_t r = 0; r < faceH; ++r, d += stride, face += faceW)
                        CopyFaceRow<kFaceW>(d, face, faceW);
                }
                const uint8_t mask = backs[i];
                // Strokes have to come after the face, which would cover them otherwise. They may
                // also reach the grid pixel right of the face, which the next column's face does
                // not overwrite.
                if (mask == 0) continue;
                if (byRows) {
                    // A fixed number of rows, without branches on the mask.
                    const uint64_t* bits = rowStamps + (mask & 15) * maskRows;
                    uint8_t* row = corner + stride + 1;
                    for (int32_t r = 0; r < maskRows; ++r, row += stride) {
                        uint64_t pixels;
                        std::memcpy(&pixels, row, 8);
                        // Bytes outside the mask are written back as they were read, so the
                        // neighbouring cells under this eight-byte window are not changed.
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

// Narrow cells with the grid shown: each face row and the grid pixel right
// of it are one store of CellWidth bytes, from the face's tile, the line's
// pixel and, for back stitches, the stroke masks of that row.
template <int kCellW, int kFaceH>
void TGridPainter::PaintInnerUnits(const TCellLoop loop, const TCellRange inner) {
    // The last byte of the unit is the grid pixel, the ones before it are the face: a cell 4 wide
    // stores three face pixels and one line pixel at once.
    constexpr int32_t kFaceW = kCellW - 1;
    const int32_t faceH = kFaceH ? kFaceH : loop.FaceH;
    const ptrdiff_t stride = loop.Stride;
    const ptrdiff_t down = stride * loop.CellH;
    // The tables of the two loops differ in kind, so a table left by PaintInner is emptied before
    // tiles go in. The keys without colours are filled at once and do not reach LookupFace.
    if (byKey_.empty() || !byKeyTiles_) {
        byKey_.assign(kFaceKeys, nullptr);
        byKey_[0] = byKey_[kFaceKeys / 2] = NoFace();
        byKeyTiles_ = true;
    }
    const void** const byKey = byKey_.data();
    const void* const none = NoFace();
    const uint64_t* const rowStamps = rowStamps_.data();
    const uint64_t black = 0x0101010101010101ull * loop.Black;
    // Selects the face part of a word, for cells whose face pixels must survive while their line
    // pixel is replaced.
    const uint64_t faceBytes = ByteSpan(0, kFaceW);
    const int32_t bandRows = BandRows(stride, loop.CellH);
    for (int32_t bandTop = inner.FirstRow; bandTop <= inner.LastRow; bandTop += bandRows) {
        const int32_t bandBottom = std::min(inner.LastRow, bandTop + bandRows - 1);
        const int32_t n = bandBottom - bandTop + 1;
        for (int32_t x = inner.FirstColumn; x <= inner.LastColumn; ++x) {
            // Each column draws the line at its right edge, which is the left line of column x +
            // 1, hence the colour asked for that column. It is the same for every row of the
            // column, so it is computed once.
            const uint8_t linePixel = loop.LinePixel(x + 1);
            const uint64_t line = ByteAt(kFaceW, linePixel);
            const uint8_t* cells = loop.StitchBase + 4 * (x * loop.Column + bandTop);
            const uint8_t* backs = loop.BackBase + x * loop.BackColumn + bandTop;
            if (x + kPrefetchColumns <= inner.LastColumn) {
                const uint8_t* ahead = cells + 4 * kPrefetchColumns * loop.Column;
                for (int32_t b = 0; b < 4 * n; b += 64)
                    __builtin_prefetch(ahead + b);
                __builtin_prefetch(backs + kPrefetchColumns * loop.BackColumn);
            }
            // The first row of grid pixels above a face is skipped and not written by this loop.
            // Successive cells lie `down` bytes apart.
            uint8_t* const faces = loop.Corner(x, bandTop) + stride + 1;
            // The argument's type fixes the way of keying when compiled. The result is the OR of
            // the values seen, so that one test after the column finds an odd diagonal anywhere in
            // it.
            auto column = [&](auto anyDiagonal) {
                uint32_t seen = 0;
                uint8_t* face = faces;
                for (int32_t i = 0; i < n; ++i, face += down) {
                    uint32_t value;
                    std::memcpy(&value, cells + 4 * i, 4);
                    // For example, a value of 0x020503 has diagonal 2. The short key is 0x00503,
                    // the same as for diagonal 0, but bit 17 stays set in `seen` and makes the
                    // column be drawn again.
                    seen |= value;
                    const uint32_t key = anyDiagonal ? FaceKey(value) : value & 0x1FFFFu;
                    const void* tile = byKey[key];
                    if (!tile) [[unlikely]] {
                        const uint8_t* made = LookupFace(loop, key, x, bandTop + i);
                        // A face the store could not keep is drawn already.
                        tile = made ? MakeTile(made, kFaceW, faceH) : none;
                        if (made) byKey[key] = tile;
                    }
                    const uint8_t mask = backs[i];
                    uint8_t* d = face;
                    if (tile != none) {
                        const uint64_t* rows = static_cast<const uint64_t*>(tile);
                        if (mask == 0) {
#pragma GCC unroll 8
                            for (int32_t r = 0; r < faceH; ++r, d += stride) {
                                // The OR needs the tile's bytes from kFaceW on to be zero, or the
                                // line pixel would come out mixed. The copy takes just CellW
                                // bytes, so the next cell is not touched.
                                const uint64_t w = rows[r] | line;
                                std::memcpy(d, &w, kCellW);
                            }
                        } else {
                            // The table holds one word for each mask and face row, so mask 5 with
                            // three rows starts at word 15. The strokes are applied after the line
                            // pixel is in place, since they may cover it too.
                            const uint64_t* bits = rowStamps + (mask & 15) * faceH;
                            for (int32_t r = 0; r < faceH; ++r, d += stride) {
                                const uint64_t w =
                                    ((rows[r] | line) & ~bits[r]) | (black & bits[r]);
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
                            // The copy fills only the first CellW bytes, so the rest must be set
                            // beforehand.
                            uint64_t w = 0;
                            std::memcpy(&w, d, kCellW);
                            w = (w & faceBytes) | line;
                            w = (w & ~bits[r]) | (black & bits[r]);
                            std::memcpy(d, &w, kCellW);
                        }
                    }
                }
                return seen;
            };
            // Diagonals are 0 or 1 but for damaged data: the cells are keyed
            // by the low bit, and a column with other values is drawn again
            // with them all tested (each cell comes out the same).
            if (column(std::false_type{}) & 0xFE0000u) [[unlikely]]
                column(std::true_type{});
        }
    }
}

// Cells of 2 x 2 pixels: one face pixel each, and the back stitches set only
// the face pixel and the grid pixel right of it. In each band of rows the
// cells' face pairs and stroke masks are first gathered column by column,
// as the stitch grid holds them, into rows; each row is then drawn four
// cells to a word: ((screen & keep) | face pair | line pixel) with the
// strokes' bytes black, where keep holds the screen's face pixel for cells
// without a face and, without `fused`, its grid pixel.
void TGridPainter::PaintInnerPairs(const TCellLoop loop, const TCellRange inner, bool fused) {
#if defined(__SSE2__)
    if (PairRule().Valid) {
        PaintInnerPairsByRule(loop, inner, fused);
        return;
    }
#endif
    constexpr size_t kRising = kFaceKeys / 2;
    constexpr int32_t kRows = 16;
    // A pair's first byte is the face pixel and its second a flag: 0 for a known face, 1 for a key
    // not looked up, 0xFF for no face. The last value is chosen so that the flag can serve
    // directly as a mask that keeps the screen's pixel.
    const uint16_t unknown = BytePair(0, 1), noFace = BytePair(0, 0xFF);
    if (facePairs_.empty()) {
        facePairs_.assign(kFaceKeys, unknown);
        facePairs_[0] = facePairs_[kRising] = noFace;
    }
    // By the whole mask byte (the bits above bsRise draw nothing).
    uint16_t strokes[256];
    for (int mask = 0; mask < 256; ++mask) {
        uint8_t bits[8];
        std::memcpy(bits, &rowStamps_[size_t(mask & 15)], 8);
        strokes[mask] = BytePair(bits[0], bits[1]);
    }
    const int32_t columns = inner.LastColumn - inner.FirstColumn + 1;
    // Row r of a band: its pairs at 2 * r * pitch, its stroke masks after them.
    const size_t pitch = (size_t(columns) + 3) & ~size_t{3};
    rowPairs_.resize(2 * kRows * pitch);
    // Without a fused grid the line pairs stay 0 and add nothing, while keepLines lets the
    // screen's own grid pixels through. The two settings must go together, or lines would be lost
    // or mixed.
    linePairs_.assign(pitch, 0);
    if (fused)
        for (int32_t i = 0; i < columns; ++i)
            linePairs_[size_t(i)] = BytePair(0, loop.LinePixel(inner.FirstColumn + i + 1));
    uint16_t* const rowPairs = rowPairs_.data();
    const uint16_t* const linePairs = linePairs_.data();
    uint16_t* const byKey = facePairs_.data();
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
        // The shift also brings a neighbouring cell's byte onto the grid pixel, so it is cut back
        // to the face bytes. A pair (0x25, 0) gives keep 0 and shows 0x25; a pair (0, 0xFF) gives
        // keep 0xFF and shows the screen's pixel.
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
            // At most 16 cells of four bytes are 64 bytes, which touch no more than two cache
            // lines of that size, so asking for the first and the last byte is enough.
            if (i + kPrefetchColumns < columns) {
                const uint8_t* ahead = cells + 4 * kPrefetchColumns * loop.Column;
                __builtin_prefetch(ahead);
                __builtin_prefetch(ahead + 4 * n - 1);
                __builtin_prefetch(backs + kPrefetchColumns * loop.BackColumn);
            }
            // The second argument is a row count fixed when compiled, or 0 for the shorter last
            // band, whose count is n.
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
                        // LookupFace may draw straight to the screen here. The rows must therefore
                        // be drawn after the gathering, so that they read and keep that pixel
                        // through the noFace pair.
                        const uint8_t* made = LookupFace(loop, key, x, bandTop + r);
                        // Without a kept face the cell is drawn already.
                        pair = made ? BytePair(*made, 0) : noFace;
                        // The face is a single pixel, so it is copied into the table itself and no
                        // pointer to the stored face is needed later.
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
            // Gathering again just overwrites this column's places in the row buffers, which have
            // not been drawn yet.
            if (seen & 0xFE0000u) [[unlikely]]
                gather(std::true_type{}, std::integral_constant<int, 0>{});
        }
        for (int32_t r = 0; r < n; ++r) {
            // A row starts at the first cell's face pixel and takes two bytes a cell, ending with
            // the grid pixel right of the last cell.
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
            // The columns left over from the words of four, at most three, go through the same
            // formula in its 16-bit part; 7 columns are one word and three single cells.
            for (; i < columns; ++i, screen += 2) {
                uint16_t now;
                std::memcpy(&now, screen, 2);
                now = uint16_t(draw(now, pairs[i], linePairs[i], strokeMasks[i]));
                std::memcpy(screen, &now, 2);
            }
        }
    }
}

// Works out, by probing real faces and stroke masks, whether a 2 x 2 cell can be computed instead
// of looked up. A rule comes back with Valid set only if the probes all agree; otherwise the
// table-driven loop is used.
const TGridPainter::TPairRule& TGridPainter::PairRule() {
    if (pairRuleKnown_) return pairRule_;
    // Set before the tests, so that a failed attempt is remembered too and not repeated for each
    // paint.
    pairRuleKnown_ = true;
    pairRule_ = {};
    if (view_.CellWidth != 2 || view_.CellHeight != 2 || view_.SymbolView || rowStamps_.empty() ||
        !cells_.KeepsStitchColour(0, 0))
        return pairRule_;
    // Which triangle holds the face pixel: seen on a cell of two colours.
    auto owner = [this](uint8_t diagonal, bool* upper) {
        // Colours 1 and 2 stand for the upper and lower triangle, and the one whose pixel appears
        // owns the face pixel. A missing face, or a pixel that is neither, means that no simple
        // rule exists.
        const TCellImages::TFace face = cells_.PaintFace(1, 2, diagonal);
        if (!face.Pixels) return false;
        *upper = face.Pixels[0] == DesignPixel(1);
        return *upper || face.Pixels[0] == DesignPixel(2);
    };
    TPairRule rule;
    if (!owner(0, &rule.FallingUpper) || !owner(1, &rule.RisingUpper)) return pairRule_;
    // Each mask's strokes are those of its bits together.
    auto reaches = [this](int mask, int byte) {
        uint8_t bytes[8];
        std::memcpy(bytes, &rowStamps_[size_t(mask)], 8);
        return bytes[byte] != 0;
    };
    // Each of the four stroke bits is tried alone, against byte 0, the face pixel, and byte 1, the
    // grid pixel.
    for (int bit = 1; bit < 16; bit <<= 1) {
        if (reaches(bit, 0)) rule.FaceBits |= uint8_t(bit);
        if (reaches(bit, 1)) rule.LineBits |= uint8_t(bit);
    }
    // Then the combinations are checked: if bits 4 and 8 reach the face pixel, mask 5 must reach
    // it and mask 3 must not. One mismatch in the 16 masks rejects the rule.
    for (int mask = 0; mask < 16; ++mask)
        if (reaches(mask, 0) != ((mask & rule.FaceBits) != 0) ||
            reaches(mask, 1) != ((mask & rule.LineBits) != 0))
            return pairRule_;
    rule.Valid = true;
    pairRule_ = rule;
    return pairRule_;
}

#if defined(__SSE2__)
// 2 x 2 cells by the pair rule: the face pixel is the pixel of the entry of
// the upper or the lower colour, by the diagonal, entry 0 for colours beyond
// the palette; no face for cells without colour. A band's cell values and
// masks are turned into rows four columns at a time, then each row is drawn
// eight cells to a 16-byte word, as the table-driven loop draws four.
void TGridPainter::PaintInnerPairsByRule(const TCellLoop loop, const TCellRange inner, bool fused) {
    constexpr int32_t kRows = 16;
    // Taken without a test: the caller must have had a valid rule from PairRule() first, as
    // PaintInnerPairs does.
    const TPairRule rule = pairRule_;
    const int32_t columns = inner.LastColumn - inner.FirstColumn + 1;
    // A multiple of eight, the number of cells drawn from one 16-byte word, so that loading the
    // line pairs and masks stays within a row.
    const size_t pitch = (size_t(columns) + 7) & ~size_t{7};
    rowValues_.resize(kRows * pitch);
    rowMasks_.resize(kRows * pitch);
    linePairs_.assign(pitch, 0);
    if (fused)
        for (int32_t i = 0; i < columns; ++i)
            linePairs_[size_t(i)] = BytePair(0, loop.LinePixel(inner.FirstColumn + i + 1));
    uint32_t* const values = rowValues_.data();
    uint8_t* const masks = rowMasks_.data();
    const uint16_t* const linePairs = linePairs_.data();

    // One cell, for the columns the wide steps leave over.
    const uint64_t black = 0x0101010101010101ull * loop.Black;
    const uint16_t keepLine = fused ? 0 : BytePair(0, 0xFF);
    // Must give the same pixels as the wide steps below, since both draw parts of the same row; a
    // change to one has to be made in the other.
    auto drawOne = [&](uint8_t* screen, uint32_t value, uint8_t mask, uint16_t line) {
        const uint8_t upper = uint8_t(value), lower = uint8_t(value >> 8);
        // The whole diagonal byte is tested, not its low bit, so values above 1 count as rising at
        // once and no second pass is needed.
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
    // In each 16-bit lane the low byte is the face pixel and the high byte the grid pixel right of
    // it, as they follow each other on the screen.
    const __m128i facePart = _mm_set1_epi16(0x00FF), linePart = _mm_set1_epi16(short(0xFF00));
    const __m128i keepLines = fused ? zero : linePart;
    const __m128i entries = _mm_set1_epi16(kCellCacheSlots);
    // The wide form adds the colour to the pixel of entry 0, so it relies on DesignPixel giving
    // consecutive values, and on the sum fitting in a byte; a carry would spill into the grid
    // pixel.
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
        // The wide steps read 16 rows from a column, so they are used for full bands only. In a
        // shorter band i stays 0 and the loop after them gathers all the columns.
        if (n == kRows) {
            for (; i + 4 <= columns; i += 4) {
                const int32_t x = inner.FirstColumn + i;
                const uint8_t* cells = loop.StitchBase + 4 * (x * loop.Column + bandTop);
                const uint8_t* backs = loop.BackBase + x * loop.BackColumn + bandTop;
                const size_t nextCells = 4 * loop.Column, nextBacks = loop.BackColumn;
                // All four columns asked for must be inside the range, hence the extra 4 in the
                // test.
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
                    // A 4 x 4 transpose: a to d hold four rows of one column each. The first
                    // unpacking gives a0 b0 a1 b1 and c0 d0 c1 d1, and joining their halves gives
                    // the rows a0 b0 c0 d0 and a1 b1 c1 d1.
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
                    // The same for single bytes: each quarter holds four rows of four masks, with
                    // row 0 in the lowest four bytes of the first.
                    const __m128i quarters[4] = {
                        _mm_unpacklo_epi16(ab0, cd0), _mm_unpackhi_epi16(ab0, cd0),
                        _mm_unpacklo_epi16(ab1, cd1), _mm_unpackhi_epi16(ab1, cd1)};
                    for (int32_t h = 0; h < 4; ++h) {
                        __m128i four = quarters[h];
                        // The lowest four bytes are one row's masks, and the shift brings up the
                        // next row. Quarter 2, step 1 is row 9 of the band.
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
                // Takes one byte of each of the eight cell values into 16-bit lanes, in cell
                // order. The values are at most 255, so the saturating pack does not alter them.
                auto byteOf = [&](int shift) {
                    return _mm_packs_epi32(_mm_and_si128(_mm_srli_epi32(v0, shift), lowBytes32),
                                           _mm_and_si128(_mm_srli_epi32(v1, shift), lowBytes32));
                };
                const __m128i upper = byteOf(0), lower = byteOf(8), diagonal = byteOf(16);
                const __m128i falling = _mm_cmpeq_epi16(diagonal, zero);
                // A choice for each lane without branches: falling cells take the rule's answer
                // for diagonal 0, the others that for a rising one.
                const __m128i chosenUpper = _mm_or_si128(_mm_and_si128(falling, fallingUpper),
                                                         _mm_andnot_si128(falling, risingUpper));
                const __m128i colour = _mm_or_si128(_mm_and_si128(chosenUpper, upper),
                                                    _mm_andnot_si128(chosenUpper, lower));
                // The comparison zeroes a colour at or above kCellCacheSlots, which leaves the
                // pixel of entry 0; colour 5 gives the base plus 5.
                const __m128i pixel =
                    _mm_add_epi16(_mm_and_si128(colour, _mm_cmplt_epi16(colour, entries)), base);
                const __m128i none = _mm_cmpeq_epi16(_mm_or_si128(upper, lower), zero);
                const __m128i keep = _mm_or_si128(_mm_and_si128(none, facePart), keepLines);
                const __m128i lines =
                    _mm_loadu_si128(reinterpret_cast<const __m128i*>(linePairs + c));
                // Lanes without a face are cleared, so that the screen's pixel, let through by
                // keep, is not mixed with the pixel of entry 0.
                const __m128i put = _mm_or_si128(_mm_andnot_si128(none, pixel), lines);
                // Eight mask bytes are widened to 16 bits to line up with the cells' lanes.
                const __m128i m = _mm_unpacklo_epi8(
                    _mm_loadl_epi64(reinterpret_cast<const __m128i*>(rowMasks + c)), zero);
                // A lane's comparison is true where none of the rule's bits is set, so the
                // inverted AND turns its byte on where at least one is.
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
                // Strokes go on last, over both face and line pixels, in the same order as in
                // drawOne.
                now = _mm_or_si128(_mm_andnot_si128(stroke, now), _mm_and_si128(stroke, blacks));
                _mm_storeu_si128(reinterpret_cast<__m128i*>(screen), now);
            }
            // Up to seven cells remain after the words of eight; a 16-byte store for them could
            // write past the inner range.
            for (; c < columns; ++c, screen += 2)
                drawOne(screen, rowValues[c], rowMasks[c], linePairs[c]);
        }
    }
}
#endif

} // namespace lw
