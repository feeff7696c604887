#include "view/grid_painter.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <type_traits>

#include "model/design.h"
#include "palette/design_palette.h"
#include "view/centre_marks.h"
#include "view/object_frame.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace lw {

namespace {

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

// Copies one face row of a width known when compiled (0: n at run time).
template <int kW> inline void CopyFaceRow(uint8_t* d, const uint8_t* s, int32_t n) {
    if constexpr (kW == 1) {
        *d = *s;
    } else if constexpr (kW == 3) {
        std::memcpy(d, s, 2);
        d[2] = s[2];
    } else if constexpr (kW == 5) {
        std::memcpy(d, s, 4);
        d[4] = s[4];
    } else if constexpr (kW == 7) {
        std::memcpy(d, s, 4);
        std::memcpy(d + 3, s + 3, 4);
    } else if constexpr (kW == 11) {
        std::memcpy(d, s, 8);
        std::memcpy(d + 7, s + 7, 4);
    } else {
        CopyRow(d, s, n);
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
int32_t BandRows(ptrdiff_t stride, int32_t cellH) {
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

} // namespace

int32_t BackStitchPenWidth(const TViewState& view) {
    return std::max<int32_t>(1, std::min(view.CellWidth, view.CellHeight) / 6);
}

TGridPainter::TGridPainter(TDesign& design, const TDesignPalette& palette, TViewState& view,
                           TCellImages& cells)
    : design_(design), palette_(palette), view_(view), cells_(cells) {}

TCellRange TGridPainter::CellRangeFor(const TRect& paint) const {
    const int32_t maxX = design_.DesignWidth - 1, maxY = design_.DesignHeight - 1;
    TCellRange r;
    r.FirstColumn = std::clamp(view_.ColumnAt(paint.Left), 0, maxX);
    r.LastColumn = std::clamp(view_.ColumnAt(paint.Right), 0, maxX);
    r.FirstRow = std::clamp(view_.RowAt(paint.Top), 0, maxY);
    r.LastRow = std::clamp(view_.RowAt(paint.Bottom), 0, maxY);
    return r;
}

TCellRange TGridPainter::GridRangeFor(const TRect& paint) const {
    const int32_t maxX = design_.DesignWidth - 1, maxY = design_.DesignHeight - 1;
    TCellRange r;
    r.FirstColumn = std::clamp(view_.ColumnAt(paint.Left) - 1, 0, maxX);
    r.LastColumn = std::clamp(view_.ColumnAt(paint.Right) + 1, 0, maxX);
    r.FirstRow = std::clamp(view_.RowAt(paint.Top) - 1, 0, maxY);
    r.LastRow = std::clamp(view_.RowAt(paint.Bottom) + 1, 0, maxY);
    return r;
}

void TGridPainter::Paint(TDeviceContext& dc, const TRect& paint) {
    const TDcState saved = dc.State();
    dc.SetClipRect(paint.Offset(-saved.Origin.X, -saved.Origin.Y).Intersect(saved.Clip));
    dc.SetDrawMode(EDrawMode::Copy);
    const TDcState clipped = dc.State();

    const TCellPlan plan = PlanCells(dc, CellRangeFor(paint));
    if (view_.GridVisible) DrawGridLinesAround(dc, GridRangeFor(paint), plan.Skip);
    if (!view_.MouseBusy) {
        // The marks are drawn on the window as a whole, not only in the paint.
        dc.SetState(saved);
        DrawCentreMarks(dc, design_, view_);
        dc.SetState(clipped);
    }
    PaintCells(dc, plan);
    if (Hooks.DrawObjects) {
        Hooks.DrawObjects(dc, plan.Range);
        dc.SetState(clipped);
    }
    if (Hooks.DrawBackLines) {
        Hooks.DrawBackLines(dc);
        dc.SetState(clipped);
    }
    const int32_t selected = view_.SelectedObject;
    if (selected >= 0 && design_.DesignObjects && selected < design_.DesignObjects->Count())
        ShowObjectFrame(dc, design_.ObjectAt(selected), true, view_);
    dc.SetState(saved);
}

void TGridPainter::DrawGridLines(TDeviceContext& dc, const TCellRange& lines) {
    DrawGridLinesAround(dc, lines, {});
}

void TGridPainter::DrawGridLinesAround(TDeviceContext& dc, const TCellRange& lines,
                                       const TGridSkip& skip) {
    if (lines.Empty()) return;
    // 1-pixel solid lines in copy mode, written straight into the target row
    // by row: the same pixels as LineTo gives, without a call per pixel.
    const uint8_t thin = dc.Table().Resolve(PaletteIndex(219));
    const uint8_t bold = dc.Table().Resolve(kBlack);
    TBitmap& target = dc.Target();
    const TRect clip = dc.ClipRect();
    if (clip.IsEmpty()) return;
    const TPoint o = dc.Origin();

    // Horizontal lines from the left window strip (document x 0) to the right
    // of LastColumn, the end excluded; drawn after the vertical ones, so that
    // on their rows the vertical lines matter only outside them.
    const int32_t hLeft = std::max(clip.Left, -view_.ScrollPixelsX() - o.X);
    const int32_t hRight = std::min(clip.Right, view_.WindowX(lines.LastColumn + 1) - o.X);
    const bool horizontals = hLeft < hRight;
    const int32_t hFirst = view_.WindowY(lines.FirstRow) - o.Y;
    const int32_t hLast = view_.WindowY(lines.LastRow + 1) - o.Y;
    const int32_t ch = view_.CellHeight;

    // Vertical lines from the top of the design (document y 0) to the bottom
    // of LastRow, the end excluded.
    const int32_t vTop = std::max(clip.Top, view_.WindowY(0) - o.Y);
    const int32_t vBottom = std::min(clip.Bottom, view_.WindowY(lines.LastRow + 1) - o.Y);
    struct TVertical {
        int32_t X;
        uint8_t Pixel;
    };
    std::vector<TVertical> verticals, besideHorizontal, besideSkip;
    verticals.reserve(static_cast<size_t>(lines.LastColumn - lines.FirstColumn + 2));
    for (int32_t i = lines.FirstColumn; i <= lines.LastColumn + 1; ++i) {
        const int32_t x = view_.WindowX(i) - o.X;
        if (x < clip.Left || x >= clip.Right) continue;
        const TVertical v{x, i % 10 == 0 ? bold : thin};
        verticals.push_back(v);
        if (!horizontals || x < hLeft || x >= hRight) besideHorizontal.push_back(v);
        if (x < skip.Left || x > skip.Right) besideSkip.push_back(v);
    }
    if (!verticals.empty() && vTop < vBottom) {
        // Dense lines: blend each row with a mask, eight pixels at a time.
        const bool dense = view_.CellWidth <= 8;
        const int32_t x0 = verticals.front().X, n = verticals.back().X - x0 + 1;
        const size_t words = dense ? (static_cast<size_t>(n) + 7) / 8 : 0;
        std::vector<uint64_t> keep(words, ~uint64_t{0}), put(words, 0);
        auto* keepBytes = reinterpret_cast<uint8_t*>(keep.data());
        auto* putBytes = reinterpret_cast<uint8_t*>(put.data());
        if (dense) {
            for (const TVertical& v : verticals) {
                keepBytes[v.X - x0] = 0;
                putBytes[v.X - x0] = v.Pixel;
            }
        }
        const size_t whole = static_cast<size_t>(n) / 8;
        for (int32_t y = vTop; y < vBottom; ++y) {
            uint8_t* row = target.Row(y);
            const std::vector<TVertical>* few = nullptr;
            if (horizontals && y >= hFirst && y <= hLast && (y - hFirst) % ch == 0)
                few = &besideHorizontal;
            else if (y >= skip.Top && y < skip.Bottom)
                few = &besideSkip;
            if (few || !dense) {
                for (const TVertical& v : few ? *few : verticals)
                    row[v.X] = v.Pixel;
                continue;
            }
            row += x0;
            for (size_t w = 0; w < whole; ++w) {
                uint64_t pixels;
                std::memcpy(&pixels, row + 8 * w, 8);
                pixels = (pixels & keep[w]) | put[w];
                std::memcpy(row + 8 * w, &pixels, 8);
            }
            for (size_t i = whole * 8; i < static_cast<size_t>(n); ++i)
                row[i] = static_cast<uint8_t>((row[i] & keepBytes[i]) | putBytes[i]);
        }
    }

    if (!horizontals) return;
    for (int32_t j = lines.FirstRow; j <= lines.LastRow + 1; ++j) {
        const int32_t y = view_.WindowY(j) - o.Y;
        if (y < clip.Top || y >= clip.Bottom) continue;
        std::memset(target.Row(y) + hLeft, j % 10 == 0 ? bold : thin,
                    static_cast<size_t>(hRight - hLeft));
    }
}

int TGridPainter::SymbolNumber(uint8_t colour) const {
    const int entry = colour < kPaletteEntries ? colour : 0;
    return palette_.Symbols[entry] & 0xFF;
}

void TGridPainter::DrawCell(TDeviceContext& dc, int32_t x, int32_t y) {
    const TStitchCell& cell = design_.Stitch(x, y);
    const int32_t left = view_.WindowX(x) + 1, top = view_.WindowY(y) + 1;
    if (view_.SymbolView) {
        if (cell.UpperColour == 0) return;
        const TBitmap* symbol = cells_.SymbolBitmap(SymbolNumber(cell.UpperColour));
        const int32_t side = std::min(view_.CellWidth, view_.CellHeight) - 1;
        if (!symbol || symbol->Empty() || side < 1) return;
        dc.StretchMonoBlt(left, top, side, side, *symbol, 0, 0, symbol->Width(), symbol->Height());
        return;
    }
    if (cell.UpperColour == 0 && cell.LowerColour == 0) return;
    const TBitmap* image = cells_.PaintImage(cell.UpperColour, cell.LowerColour, cell.Diagonal);
    if (image) dc.BitBlt(left, top, view_.CellWidth - 1, view_.CellHeight - 1, *image, 0, 0);
}

void TGridPainter::DrawBackStitchStrokes(TDeviceContext& dc, int32_t left, int32_t top,
                                         uint8_t mask) {
    const int32_t p = BackStitchPenWidth(view_);
    const int32_t e = p / 2;
    const int32_t right = left + view_.CellWidth, bottom = top + view_.CellHeight;
    const TDcState saved = dc.State();
    dc.SetDrawMode(EDrawMode::Copy);
    const TColour colour = saved.Pen.Colour;
    dc.SetPen(TPen::Solid(colour, p));
    if (mask & bsTop) dc.Line(left + e + 1, top + e + 1, right - e, top + e + 1);
    if (mask & bsLeft) dc.Line(left + e + 1, top + e + 1, left + e + 1, bottom - e);
    if (mask & bsFall) dc.Line(left + e + 1, top + e + 1, right - e, bottom - e);
    if (mask & bsRise) dc.Line(right - e, top + e + 1, left + e + 1, bottom - e);
    dc.SetState(saved);
}

void TGridPainter::DrawBackStitches(TDeviceContext& dc, int32_t x, int32_t y) {
    const uint8_t mask = design_.Back(x, y);
    if (mask == 0) return;
    const TPen pen = dc.Pen();
    dc.SetPen(TPen::Solid(kBlack));
    DrawBackStitchStrokes(dc, view_.WindowX(x), view_.WindowY(y), mask);
    dc.SetPen(pen);
}

void TGridPainter::BuildStamps() {
    if (stampWidth_ == view_.CellWidth && stampHeight_ == view_.CellHeight) return;
    stampWidth_ = view_.CellWidth;
    stampHeight_ = view_.CellHeight;
    // Each mask drawn once with the device's own line rules on a scratch
    // bitmap with room around the cell, and kept as spans.
    const int32_t room = BackStitchPenWidth(view_) + 2;
    const int32_t w = stampWidth_ + 2 * room, h = stampHeight_ + 2 * room;
    stampUnion_ = {};
    for (int mask = 0; mask < 16; ++mask) {
        TStamp& stamp = stamps_[mask];
        stamp.Spans.clear();
        stamp.Bounds = {};
        if (mask == 0) continue;
        TBitmap scratch(w, h, 0);
        TDeviceContext sdc(scratch);
        sdc.SetPen(TPen::Solid(TColour::Pixel(1)));
        DrawBackStitchStrokes(sdc, room, room, uint8_t(mask));
        for (int32_t y = 0; y < h; ++y) {
            const uint8_t* row = scratch.Row(y);
            for (int32_t x = 0; x < w;) {
                if (!row[x]) {
                    ++x;
                    continue;
                }
                int32_t end = x;
                while (end < w && row[end])
                    ++end;
                const TSpan span{y - room, x - room, end - room};
                stamp.Spans.push_back(span);
                stamp.Bounds = stamp.Bounds.Union({span.X0, span.Dy, span.X1, span.Dy + 1});
                x = end;
            }
        }
        stampUnion_ = stampUnion_.Union(stamp.Bounds);
    }

    // Row masks, when every stroke stays on the face rows, between the
    // face's first column and the grid pixel right of it.
    rowStamps_.clear();
    const TRect& u = stampUnion_;
    const int32_t rows = stampHeight_ - 1;
    if (stampWidth_ > kMaxMaskCellWidth || rows < 1 || rows > kMaxMaskRows) return;
    if (!u.IsEmpty() &&
        (u.Left < 1 || u.Right > stampWidth_ + 1 || u.Top < 1 || u.Bottom > stampHeight_))
        return;
    rowStamps_.assign(size_t{16} * size_t(rows), 0);
    for (int mask = 1; mask < 16; ++mask) {
        for (const TSpan& span : stamps_[mask].Spans) {
            uint64_t& word = rowStamps_[size_t(mask) * size_t(rows) + size_t(span.Dy - 1)];
            word |= ByteSpan(span.X0 - 1, span.X1 - 1);
        }
    }
}

// What the cell loops read, gathered in one value: the stores into the
// screen may alias any byte, so whatever is read through a reference or a
// member would be read again after each of them.
struct TGridPainter::TCellLoop {
    TDeviceContext* Dc;
    TRect Clip;
    uint8_t* Screen;
    ptrdiff_t Stride;
    const uint8_t* StitchBase; // cell (x, y) at StitchBase + 4 * (x * Column + y)
    const uint8_t* BackBase;   // mask (x, y) at BackBase + x * BackColumn + y
    size_t Column, BackColumn;
    int32_t Left0, Top0; // device position of cell (0, 0)'s corner
    int32_t CellW, CellH, FaceW, FaceH;
    uint8_t Black, Thin; // back stitches and bold grid lines; thin grid lines
    bool Symbols;
    const TSpanOffset* Spans; // spanOffsets_
    const TStamp* Stamps;     // stamps_

    uint8_t* Corner(int32_t x, int32_t y) const {
        return Screen + static_cast<ptrdiff_t>(Top0 + y * CellH) * Stride + Left0 + x * CellW;
    }
    uint32_t Cell(int32_t x, int32_t y) const {
        uint32_t v;
        std::memcpy(&v, StitchBase + 4 * (static_cast<size_t>(x) * Column + y), 4);
        return v;
    }
    uint8_t Mask(int32_t x, int32_t y) const {
        return BackBase[static_cast<size_t>(x) * BackColumn + y];
    }
    // The pixel of the grid line at column boundary i.
    uint8_t LinePixel(int32_t i) const { return i % 10 == 0 ? Black : Thin; }
    void Strokes(uint8_t* corner, uint8_t mask) const {
        const TStamp& stamp = Stamps[mask & 15];
        for (uint32_t i = stamp.First; i < stamp.End; ++i)
            FillRow(corner + Spans[i].Offset, Black, Spans[i].Length);
    }
};

void TGridPainter::CopyFaceClipped(const TCellLoop& loop, const uint8_t* pixels, int32_t stride,
                                   int32_t x, int32_t y) {
    const TRect r = TRect::FromSize(x, y, loop.FaceW, loop.FaceH).Intersect(loop.Clip);
    if (r.IsEmpty()) return;
    pixels += static_cast<ptrdiff_t>(r.Top - y) * stride + (r.Left - x);
    uint8_t* d = loop.Screen + static_cast<ptrdiff_t>(r.Top) * loop.Stride + r.Left;
    for (int32_t row = r.Top; row < r.Bottom; ++row, pixels += stride, d += loop.Stride)
        std::memcpy(d, pixels, static_cast<size_t>(r.Width()));
}

void TGridPainter::CheckGeneration() {
    if (haveGeneration_ && generation_ == cells_.FaceGeneration()) return;
    generation_ = cells_.FaceGeneration();
    haveGeneration_ = true;
    faceHash_.assign(kFaceHashSize, {0xFFFFFFFFu, nullptr});
    byKey_.clear();
    facePairs_.clear();
    pairRuleKnown_ = false;
    tileBlocks_.clear();
    tileBlockUsed_ = 0;
}

// The faces of cells outside the small table, and faces not made yet. A face
// the store cannot keep is drawn at once (clipped) and nullptr returned.
const uint8_t* TGridPainter::SlowFace(const TCellLoop& loop, uint32_t value, int32_t x, int32_t y) {
    const uint32_t key = value & 0xFFFFFFu;
    TFaceHashSlot& slot = faceHash_[FaceHash(key)];
    if (slot.Key == key) return slot.Face;
    const TCellImages::TFace face =
        cells_.PaintFace(uint8_t(value), uint8_t(value >> 8), uint8_t(value >> 16));
    if (!face.Pixels) return nullptr;
    if (face.Kept) {
        slot = {key, face.Pixels};
        return face.Pixels;
    }
    CopyFaceClipped(loop, face.Pixels, face.Stride, loop.Left0 + x * loop.CellW + 1,
                    loop.Top0 + y * loop.CellH + 1);
    return nullptr;
}

const uint8_t* TGridPainter::SymbolFace(const TCellLoop& loop, uint8_t upper) {
    if (!symbolKnown_[upper]) {
        const TBitmap* image = cells_.SymbolImage(SymbolNumber(upper), loop.FaceW);
        symbolFaces_[upper] = image ? image->Data() : nullptr;
        symbolKnown_[upper] = true;
    }
    return symbolFaces_[upper];
}

// The face a cell shows (stride FaceW), or nullptr for none.
const uint8_t* TGridPainter::LookupFace(const TCellLoop& loop, uint32_t value, int32_t x,
                                        int32_t y) {
    const uint8_t upper = uint8_t(value), lower = uint8_t(value >> 8);
    if (loop.Symbols) return upper != 0 ? SymbolFace(loop, upper) : nullptr;
    if (upper == 0 && lower == 0) return nullptr;
    const uint8_t* face =
        cells_.SmallFaceTable()[TCellImages::SmallFaceIndex(upper, lower, uint8_t(value >> 16))];
    return face ? face : SlowFace(loop, value, x, y);
}

const uint64_t* TGridPainter::MakeTile(const uint8_t* face, int32_t faceW, int32_t faceH) {
    const size_t words = static_cast<size_t>(faceH);
    if (tileBlocks_.empty() || tileBlockUsed_ + words > kTileBlockWords) {
        tileBlocks_.push_back(std::make_unique<uint64_t[]>(std::max(kTileBlockWords, words)));
        tileBlockUsed_ = 0;
    }
    uint64_t* tile = tileBlocks_.back().get() + tileBlockUsed_;
    tileBlockUsed_ += words;
    for (int32_t r = 0; r < faceH; ++r) {
        uint8_t bytes[8] = {};
        std::memcpy(bytes, face + static_cast<ptrdiff_t>(r) * faceW, static_cast<size_t>(faceW));
        std::memcpy(&tile[r], bytes, 8);
    }
    return tile;
}

// A cell whose face or strokes may cross the clip: everything clipped.
void TGridPainter::PaintEdgeCell(const TCellLoop& loop, int32_t x, int32_t y) {
    // Device position of the corner, which may lie outside the screen.
    const int32_t cx = loop.Left0 + x * loop.CellW, cy = loop.Top0 + y * loop.CellH;
    if (!TRect::FromSize(cx + 1, cy + 1, loop.FaceW, loop.FaceH).Intersect(loop.Clip).IsEmpty()) {
        if (const uint8_t* face = LookupFace(loop, loop.Cell(x, y), x, y))
            CopyFaceClipped(loop, face, loop.FaceW, cx + 1, cy + 1);
    }
    const uint8_t mask = loop.Mask(x, y);
    if (mask == 0) return;
    const TRect b = stamps_[mask & 15].Bounds.Offset(cx, cy);
    const TRect seen = b.Intersect(loop.Clip);
    if (seen.IsEmpty()) return;
    if (seen == b)
        loop.Strokes(loop.Corner(x, y), mask);
    else
        DrawBackStitches(*loop.Dc, x, y);
}

TGridPainter::TCellPlan TGridPainter::PlanCells(const TDeviceContext& dc, const TCellRange& range) {
    TCellPlan plan;
    plan.Range = range;
    plan.Inner = {range.FirstColumn, range.FirstRow, range.FirstColumn - 1, range.FirstRow - 1};
    const TRect clip = dc.ClipRect();
    if (range.Empty() || clip.IsEmpty()) return plan;
    BuildStamps();
    const int32_t cw = view_.CellWidth, ch = view_.CellHeight;
    const bool symbols = view_.SymbolView;
    const int32_t faceW = symbols ? std::min(cw, ch) - 1 : cw - 1;
    const int32_t faceH = symbols ? faceW : ch - 1;
    if (faceW < 1 || faceH < 1) return plan;
    const TPoint o = dc.Origin();
    // The inner cells of narrow faces write their right grid pixels when
    // those are plain grid lines by then. The centre marks drawn in between
    // erase themselves with the grid's own pens on their own lines; only
    // when a mark lies outside the window or the design does its erasing
    // line move to the window's edge (-1) or the design's (see
    // DrawCentreMarks), where it must not cross the faces' rows or columns.
    bool plainLines = view_.MouseBusy;
    if (!plainLines && !view_.CentreMarksVisible) {
        const int32_t markX = view_.WindowX(view_.CentreX), markY = view_.WindowY(view_.CentreY);
        const bool column = markX >= 0 ? view_.CentreX <= design_.DesignWidth : o.X >= 0;
        const bool row = markY >= 0 || o.Y >= 0; // beyond the bottom it is a grid row
        plainLines = column && row;
    }
    plan.FusedGrid = view_.GridVisible && !symbols && plainLines && !rowStamps_.empty() &&
                     (cw == 2 || cw == 4 || cw == 6 || cw == 8);
    const int32_t left0 = view_.WindowX(0) - o.X, top0 = view_.WindowY(0) - o.Y;
    TRect reach = TRect{1, 1, 1 + faceW, 1 + faceH}.Union(stampUnion_);
    if (plan.FusedGrid) reach = reach.Union({cw, 1, cw + 1, ch});
    TCellRange inner;
    inner.FirstColumn =
        std::max(range.FirstColumn, -FloorDiv(-(clip.Left - reach.Left - left0), cw));
    inner.LastColumn = std::min(range.LastColumn, FloorDiv(clip.Right - reach.Right - left0, cw));
    inner.FirstRow = std::max(range.FirstRow, -FloorDiv(-(clip.Top - reach.Top - top0), ch));
    inner.LastRow = std::min(range.LastRow, FloorDiv(clip.Bottom - reach.Bottom - top0, ch));
    if (inner.Empty()) {
        plan.FusedGrid = false;
        return plan;
    }
    plan.Inner = inner;
    if (plan.FusedGrid)
        plan.Skip = {top0 + inner.FirstRow * ch + 1, top0 + (inner.LastRow + 1) * ch,
                     left0 + (inner.FirstColumn + 1) * cw, left0 + (inner.LastColumn + 1) * cw};
    return plan;
}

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
        for (int32_t y = range.FirstRow; y <= range.LastRow; ++y)
            if (design_.Back(range.FirstColumn - 1, y) & bsRise)
                DrawBackStitches(dc, range.FirstColumn - 1, y);
    }

    const TPoint o = dc.Origin();
    const int32_t cw = view_.CellWidth, ch = view_.CellHeight;
    const bool symbols = view_.SymbolView;
    const int32_t faceW = symbols ? std::min(cw, ch) - 1 : cw - 1;
    const int32_t faceH = symbols ? faceW : ch - 1;
    const ptrdiff_t stride = dc.Target().Width();
    spanOffsets_.clear();
    for (TStamp& stamp : stamps_) {
        stamp.First = uint32_t(spanOffsets_.size());
        for (const TSpan& span : stamp.Spans)
            spanOffsets_.push_back({span.Dy * stride + span.X0, span.X1 - span.X0});
        stamp.End = uint32_t(spanOffsets_.size());
    }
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
    if (faceW < 1 || faceH < 1) {
        // No face to draw: only the strokes.
        for (int32_t y = range.FirstRow; y <= range.LastRow; ++y)
            for (int32_t x = range.FirstColumn; x <= range.LastColumn; ++x)
                if (design_.Back(x, y)) DrawBackStitches(dc, x, y);
        return;
    }

    const TCellRange& inner = plan.Inner;
    for (int32_t y = range.FirstRow; y <= range.LastRow; ++y) {
        const bool innerRow = y >= inner.FirstRow && y <= inner.LastRow;
        for (int32_t x = range.FirstColumn; x <= range.LastColumn; ++x) {
            if (innerRow && x == inner.FirstColumn) {
                x = inner.LastColumn;
                continue;
            }
            PaintEdgeCell(loop, x, y);
        }
    }
    if (inner.Empty()) return;

    if (symbols) {
        PaintInner<0, 0, true>(loop, inner);
        return;
    }
    if (cw == 2 && ch == 2 && !rowStamps_.empty()) {
        PaintInnerPairs(loop, inner, plan.FusedGrid);
        return;
    }
    const bool square = faceW == faceH;
    if (plan.FusedGrid) {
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
        PaintInner<11, 0, false>(loop, inner);
        break;
    default:
        PaintInner<0, 0, false>(loop, inner);
        break;
    }
}

template <int kFaceW, int kFaceH, bool kSymbols>
void TGridPainter::PaintInner(const TCellLoop loop, const TCellRange inner) {
    const int32_t faceW = kFaceW ? kFaceW : loop.FaceW, faceH = kFaceH ? kFaceH : loop.FaceH;
    const ptrdiff_t stride = loop.Stride;
    const ptrdiff_t down = stride * loop.CellH;
    if (!kSymbols && (byKey_.empty() || byKeyTiles_)) {
        byKey_.assign(kFaceKeys, nullptr);
        byKey_[0] = byKey_[kFaceKeys / 2] = NoFace();
        byKeyTiles_ = false;
    }
    const void** const byKey = byKey_.data();
    const uint8_t* const none = NoFace();
    // Strokes by row masks: eight bytes read and written back per face row,
    // so only where those stay inside the screen's rows.
    const int32_t maskRows = rowStamps_.empty() ? 0 : loop.CellH - 1;
    const uint64_t* const rowStamps = rowStamps_.data();
    const int32_t lastMaskColumn =
        maskRows > 0 ? FloorDiv(int32_t(stride) - 9 - loop.Left0, loop.CellW) : -1;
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
                std::memcpy(&value, cells + 4 * i, 4);
                const uint8_t* face;
                if constexpr (kSymbols) {
                    const uint8_t upper = uint8_t(value);
                    face = upper != 0 ? SymbolFace(loop, upper) : nullptr;
                } else {
                    const uint32_t key = FaceKey(value);
                    face = static_cast<const uint8_t*>(byKey[key]);
                    if (!face) [[unlikely]] {
                        face = LookupFace(loop, value, x, bandTop + i);
                        // A face the store could not keep is drawn already.
                        if (face) byKey[key] = face;
                    }
                    if (face == none) face = nullptr;
                }
                if (face) {
                    uint8_t* d = corner + stride + 1;
#pragma GCC unroll 12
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

// Narrow cells with the grid shown: each face row and the grid pixel right
// of it are one store of CellWidth bytes, from the face's tile, the line's
// pixel and, for back stitches, the stroke masks of that row.
template <int kCellW, int kFaceH>
void TGridPainter::PaintInnerUnits(const TCellLoop loop, const TCellRange inner) {
    constexpr int32_t kFaceW = kCellW - 1;
    const int32_t faceH = kFaceH ? kFaceH : loop.FaceH;
    const ptrdiff_t stride = loop.Stride;
    const ptrdiff_t down = stride * loop.CellH;
    if (byKey_.empty() || !byKeyTiles_) {
        byKey_.assign(kFaceKeys, nullptr);
        byKey_[0] = byKey_[kFaceKeys / 2] = NoFace();
        byKeyTiles_ = true;
    }
    const void** const byKey = byKey_.data();
    const void* const none = NoFace();
    const uint64_t* const rowStamps = rowStamps_.data();
    const uint64_t black = 0x0101010101010101ull * loop.Black;
    const uint64_t faceBytes = ByteSpan(0, kFaceW);
    const int32_t bandRows = BandRows(stride, loop.CellH);
    for (int32_t bandTop = inner.FirstRow; bandTop <= inner.LastRow; bandTop += bandRows) {
        const int32_t bandBottom = std::min(inner.LastRow, bandTop + bandRows - 1);
        const int32_t n = bandBottom - bandTop + 1;
        for (int32_t x = inner.FirstColumn; x <= inner.LastColumn; ++x) {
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
            uint8_t* face = loop.Corner(x, bandTop) + stride + 1;
            for (int32_t i = 0; i < n; ++i, face += down) {
                uint32_t value;
                std::memcpy(&value, cells + 4 * i, 4);
                const uint32_t key = FaceKey(value);
                const void* tile = byKey[key];
                if (!tile) [[unlikely]] {
                    const uint8_t* made = LookupFace(loop, value, x, bandTop + i);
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
                            const uint64_t w = rows[r] | line;
                            std::memcpy(d, &w, kCellW);
                        }
                    } else {
                        const uint64_t* bits = rowStamps + (mask & 15) * faceH;
                        for (int32_t r = 0; r < faceH; ++r, d += stride) {
                            const uint64_t w = ((rows[r] | line) & ~bits[r]) | (black & bits[r]);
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

const TGridPainter::TPairRule& TGridPainter::PairRule() {
    if (pairRuleKnown_) return pairRule_;
    pairRuleKnown_ = true;
    pairRule_ = {};
    if (view_.CellWidth != 2 || view_.CellHeight != 2 || view_.SymbolView || rowStamps_.empty() ||
        !cells_.KeepsStitchColour(0, 0))
        return pairRule_;
    // Which triangle holds the face pixel: seen on a cell of two colours.
    auto owner = [this](uint8_t diagonal, bool* upper) {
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
    for (int bit = 1; bit < 16; bit <<= 1) {
        if (reaches(bit, 0)) rule.FaceBits |= uint8_t(bit);
        if (reaches(bit, 1)) rule.LineBits |= uint8_t(bit);
    }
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
    const TPairRule rule = pairRule_;
    const int32_t columns = inner.LastColumn - inner.FirstColumn + 1;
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
#endif

void TGridPainter::EraseBackground(TDeviceContext& dc) {
    const TPoint o = dc.Origin();
    const TBitmap& target = dc.Target();
    dc.FillRect({o.X - 1, o.Y - 1, o.X + target.Width(), o.Y + target.Height()}, PaletteIndex(0));
}

} // namespace lw
