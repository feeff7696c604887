#include "view/grid_painter.h"

#include <algorithm>
#include <cstring>

#include "model/design.h"
#include "palette/design_palette.h"
#include "view/centre_marks.h"
#include "view/object_frame.h"

namespace lw {

namespace {

constexpr TColour kBlack = RgbColour(0, 0, 0);
// Cells are visited in bands of rows, column by column inside a band: the
// stitch grid keeps each column in one run, so a band's cells of one column
// lie together, while the screen rows of a band stay in the cache. Faces and
// back stitches of different cells never overlap, so the order does not
// change the picture.
constexpr size_t kBandScreenBytes = size_t{96} << 10;
constexpr int32_t kMaxBandRows = 64;
constexpr int32_t kPrefetchColumns = 4;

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

// A small direct-mapped table from a cell's three bytes to its face, reset
// for every paint: random colours make the consecutive-cell reuse rare, and
// this keeps the lookup to one load without the branches of the store.
constexpr uint32_t kFaceHashSize = 4096;
inline uint32_t FaceHash(uint32_t key) {
    return (key * 2654435761u) >> 20;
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

    const TCellRange cells = CellRangeFor(paint);
    if (view_.GridVisible) DrawGridLines(dc, GridRangeFor(paint));
    if (!view_.MouseBusy) {
        // The marks are drawn on the window as a whole, not only in the paint.
        dc.SetState(saved);
        DrawCentreMarks(dc, design_, view_);
        dc.SetState(clipped);
    }
    PaintCells(dc, cells);
    if (Hooks.DrawObjects) {
        Hooks.DrawObjects(dc, cells);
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
    if (lines.Empty()) return;
    // 1-pixel solid lines in copy mode, written straight into the target row
    // by row: the same pixels as LineTo gives, without a call per pixel.
    const uint8_t thin = dc.Table().Resolve(PaletteIndex(219));
    const uint8_t bold = dc.Table().Resolve(kBlack);
    TBitmap& target = dc.Target();
    const TRect clip = dc.ClipRect();
    if (clip.IsEmpty()) return;
    const TPoint o = dc.Origin();

    // Vertical lines from the top of the design (document y 0) to the bottom
    // of LastRow, the end excluded.
    const int32_t vTop = std::max(clip.Top, view_.WindowY(0) - o.Y);
    const int32_t vBottom = std::min(clip.Bottom, view_.WindowY(lines.LastRow + 1) - o.Y);
    struct TVertical {
        int32_t X;
        uint8_t Pixel;
    };
    std::vector<TVertical> verticals;
    verticals.reserve(static_cast<size_t>(lines.LastColumn - lines.FirstColumn + 2));
    for (int32_t i = lines.FirstColumn; i <= lines.LastColumn + 1; ++i) {
        const int32_t x = view_.WindowX(i) - o.X;
        if (x >= clip.Left && x < clip.Right) verticals.push_back({x, i % 10 == 0 ? bold : thin});
    }
    if (!verticals.empty() && view_.CellWidth <= 8 && vTop < vBottom) {
        // Dense lines: blend each row with a mask, eight pixels at a time.
        const int32_t x0 = verticals.front().X, n = verticals.back().X - x0 + 1;
        const size_t words = (static_cast<size_t>(n) + 7) / 8;
        std::vector<uint64_t> keep(words, ~uint64_t{0}), put(words, 0);
        auto* keepBytes = reinterpret_cast<uint8_t*>(keep.data());
        auto* putBytes = reinterpret_cast<uint8_t*>(put.data());
        for (const TVertical& v : verticals) {
            keepBytes[v.X - x0] = 0;
            putBytes[v.X - x0] = v.Pixel;
        }
        const size_t whole = static_cast<size_t>(n) / 8;
        for (int32_t y = vTop; y < vBottom; ++y) {
            uint8_t* row = target.Row(y) + x0;
            for (size_t w = 0; w < whole; ++w) {
                uint64_t pixels;
                std::memcpy(&pixels, row + 8 * w, 8);
                pixels = (pixels & keep[w]) | put[w];
                std::memcpy(row + 8 * w, &pixels, 8);
            }
            for (size_t i = whole * 8; i < static_cast<size_t>(n); ++i)
                row[i] = static_cast<uint8_t>((row[i] & keepBytes[i]) | putBytes[i]);
        }
    } else if (!verticals.empty()) {
        for (int32_t y = vTop; y < vBottom; ++y) {
            uint8_t* row = target.Row(y);
            for (const TVertical& v : verticals)
                row[v.X] = v.Pixel;
        }
    }

    // Horizontal lines from the left window strip (document x 0) to the right
    // of LastColumn, the end excluded; drawn after the vertical ones.
    const int32_t hLeft = std::max(clip.Left, -view_.ScrollPixelsX() - o.X);
    const int32_t hRight = std::min(clip.Right, view_.WindowX(lines.LastColumn + 1) - o.X);
    if (hLeft >= hRight) return;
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
    tinyStamps_ = stampWidth_ == 2 && stampHeight_ == 2;
    for (int mask = 0; mask < 16; ++mask) {
        TStamp& stamp = stamps_[mask];
        stamp.Spans.clear();
        stamp.Bounds = {};
        tinyStamp_[mask] = 0;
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
                for (int32_t px = span.X0; px < span.X1; ++px) {
                    if (span.Dy == 1 && px == 1)
                        tinyStamp_[mask] |= 1;
                    else if (span.Dy == 1 && px == 2)
                        tinyStamp_[mask] |= 2;
                    else
                        tinyStamps_ = false;
                }
                x = end;
            }
        }
        stampUnion_ = stampUnion_.Union(stamp.Bounds);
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
    uint8_t Black;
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

// A cell whose face or strokes may cross the clip: everything clipped.
void TGridPainter::PaintEdgeCell(const TCellLoop& loop, int32_t x, int32_t y) {
    // Device position of the corner, which may lie outside the screen.
    const int32_t cx = loop.Left0 + x * loop.CellW, cy = loop.Top0 + y * loop.CellH;
    if (const uint8_t* face = LookupFace(loop, loop.Cell(x, y), x, y))
        CopyFaceClipped(loop, face, loop.FaceW, cx + 1, cy + 1);
    const uint8_t mask = loop.Mask(x, y);
    if (mask == 0) return;
    const TRect& b = stamps_[mask & 15].Bounds;
    if (cx + b.Left >= loop.Clip.Left && cy + b.Top >= loop.Clip.Top &&
        cx + b.Right <= loop.Clip.Right && cy + b.Bottom <= loop.Clip.Bottom)
        loop.Strokes(loop.Corner(x, y), mask);
    else
        DrawBackStitches(*loop.Dc, x, y);
}

void TGridPainter::PaintCells(TDeviceContext& dc, const TCellRange& range) {
    if (range.Empty()) return;
    const TRect clip = dc.ClipRect();
    if (clip.IsEmpty()) return;
    BuildStamps();
    cells_.BeginPaint();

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
                         symbols,
                         spanOffsets_.data(),
                         stamps_.data()};
    faceHash_.assign(kFaceHashSize, {0xFFFFFFFFu, nullptr});
    symbolKnown_.fill(false);
    if (faceW < 1 || faceH < 1) {
        // No face to draw: only the strokes.
        for (int32_t y = range.FirstRow; y <= range.LastRow; ++y)
            for (int32_t x = range.FirstColumn; x <= range.LastColumn; ++x)
                if (design_.Back(x, y)) DrawBackStitches(dc, x, y);
        return;
    }

    // The inner cells: their faces and any strokes lie inside the clip, so
    // they are drawn without clipping; the cells around them are clipped one
    // by one.
    const TRect reach = TRect{1, 1, 1 + faceW, 1 + faceH}.Union(stampUnion_);
    TCellRange inner;
    inner.FirstColumn =
        std::max(range.FirstColumn, -FloorDiv(-(clip.Left - reach.Left - loop.Left0), cw));
    inner.LastColumn =
        std::min(range.LastColumn, FloorDiv(clip.Right - reach.Right - loop.Left0, cw));
    inner.FirstRow = std::max(range.FirstRow, -FloorDiv(-(clip.Top - reach.Top - loop.Top0), ch));
    inner.LastRow = std::min(range.LastRow, FloorDiv(clip.Bottom - reach.Bottom - loop.Top0, ch));
    if (inner.Empty())
        inner = {range.FirstColumn, range.FirstRow, range.FirstColumn - 1, range.FirstRow - 1};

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
        PaintInner<0, true>(loop, inner);
        return;
    }
    if (faceW == 1 && faceH == 1) {
        PaintInnerOnePixel(loop, inner);
        return;
    }
    switch (faceW) {
    case 3:
        PaintInner<3, false>(loop, inner);
        break;
    case 5:
        PaintInner<5, false>(loop, inner);
        break;
    case 7:
        PaintInner<7, false>(loop, inner);
        break;
    case 11:
        PaintInner<11, false>(loop, inner);
        break;
    default:
        PaintInner<0, false>(loop, inner);
        break;
    }
}

namespace {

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

// Rows of cells per band: the screen rows of a band stay in the cache while
// the band is drawn column by column.
int32_t BandRows(ptrdiff_t stride, int32_t cellH) {
    return std::clamp<int32_t>(
        static_cast<int32_t>(kBandScreenBytes / (static_cast<size_t>(stride) * size_t(cellH))), 1,
        kMaxBandRows);
}

} // namespace

template <int kFaceW, bool kSymbols>
void TGridPainter::PaintInner(const TCellLoop loop, const TCellRange inner) {
    const int32_t faceW = kFaceW ? kFaceW : loop.FaceW, faceH = loop.FaceH;
    const ptrdiff_t stride = loop.Stride;
    const ptrdiff_t down = stride * loop.CellH;
    const uint8_t* const* const small = cells_.SmallFaceTable();
    const int32_t bandRows = BandRows(stride, loop.CellH);
    for (int32_t bandTop = inner.FirstRow; bandTop <= inner.LastRow; bandTop += bandRows) {
        const int32_t bandBottom = std::min(inner.LastRow, bandTop + bandRows - 1);
        for (int32_t x = inner.FirstColumn; x <= inner.LastColumn; ++x) {
            const uint8_t* cell = loop.StitchBase + 4 * (x * loop.Column + bandTop);
            const uint8_t* backs = loop.BackBase + x * loop.BackColumn + bandTop;
            // The next columns' cells are far apart in memory: ask for them early.
            if (x + kPrefetchColumns <= inner.LastColumn) {
                const uint8_t* ahead = cell + 4 * kPrefetchColumns * loop.Column;
                for (int32_t b = 0; b < 4 * (bandBottom - bandTop + 1); b += 64)
                    __builtin_prefetch(ahead + b);
                __builtin_prefetch(backs + kPrefetchColumns * loop.BackColumn);
            }
            uint8_t* corner = loop.Corner(x, bandTop);
            for (int32_t y = bandTop; y <= bandBottom; ++y, cell += 4, ++backs, corner += down) {
                uint32_t value;
                std::memcpy(&value, cell, 4);
                const uint8_t upper = uint8_t(value), lower = uint8_t(value >> 8);
                const uint8_t* face = nullptr;
                if constexpr (kSymbols) {
                    if (upper != 0) face = SymbolFace(loop, upper);
                } else if ((upper | lower) != 0) {
                    face = small[TCellImages::SmallFaceIndex(upper, lower, uint8_t(value >> 16))];
                    if (!face) face = SlowFace(loop, value, x, y);
                }
                if (face) {
                    uint8_t* d = corner + stride + 1;
                    for (int32_t r = 0; r < faceH; ++r, d += stride, face += faceW)
                        CopyFaceRow<kFaceW>(d, face, faceW);
                }
                if (const uint8_t mask = *backs) loop.Strokes(corner, mask);
            }
        }
    }
}

// Cells of 2 x 2 pixels: one face pixel each, and the back stitches set
// only the face pixel and the pixel right of it (tinyStamps_). Every cell is
// written without a condition that random stitches would make unpredictable.
void TGridPainter::PaintInnerOnePixel(const TCellLoop loop, const TCellRange inner) {
    constexpr uint16_t kUnknownPixel = 0x100, kNoPixel = 0x200;
    constexpr uint32_t kDiagonalBit = 1u << 16;
    if (facePixels_.empty() || facePixelsGeneration_ != cells_.FaceGeneration()) {
        facePixels_.assign(2 * kDiagonalBit, kUnknownPixel);
        facePixels_[0] = facePixels_[kDiagonalBit] = kNoPixel; // no colour at all
        facePixelsGeneration_ = cells_.FaceGeneration();
    }
    uint16_t* const pixels = facePixels_.data();
    const bool tiny = tinyStamps_;
    const uint8_t* const tinyStamp = tinyStamp_.data();
    const ptrdiff_t stride = loop.Stride;
    const ptrdiff_t down = stride * loop.CellH;
    const uint8_t black = loop.Black;
    const int32_t right = loop.CellW - 1; // from the face pixel to the next grid line
    const int32_t bandRows = BandRows(stride, loop.CellH);
    for (int32_t bandTop = inner.FirstRow; bandTop <= inner.LastRow; bandTop += bandRows) {
        const int32_t bandBottom = std::min(inner.LastRow, bandTop + bandRows - 1);
        for (int32_t x = inner.FirstColumn; x <= inner.LastColumn; ++x) {
            const uint8_t* cell = loop.StitchBase + 4 * (x * loop.Column + bandTop);
            const uint8_t* backs = loop.BackBase + x * loop.BackColumn + bandTop;
            if (x + kPrefetchColumns <= inner.LastColumn) {
                const uint8_t* ahead = cell + 4 * kPrefetchColumns * loop.Column;
                for (int32_t b = 0; b < 4 * (bandBottom - bandTop + 1); b += 64)
                    __builtin_prefetch(ahead + b);
                __builtin_prefetch(backs + kPrefetchColumns * loop.BackColumn);
            }
            uint8_t* face = loop.Corner(x, bandTop) + stride + 1;
            for (int32_t y = bandTop; y <= bandBottom; ++y, cell += 4, ++backs, face += down) {
                uint32_t value;
                std::memcpy(&value, cell, 4);
                const uint32_t key = (value & 0xFFFFu) | (uint32_t((value & 0xFF0000u) != 0) << 16);
                uint32_t pixel = pixels[key];
                if (pixel == kUnknownPixel) {
                    const uint8_t* made = SlowFace(loop, value, x, y);
                    // Without a kept face the cell is drawn already (or not at all).
                    pixel = made ? *made : kNoPixel;
                    if (made) pixels[key] = uint16_t(pixel);
                }
                const uint8_t mask = *backs;
                if (!tiny) {
                    if (pixel < kUnknownPixel) *face = uint8_t(pixel);
                    if (mask) loop.Strokes(face - stride - 1, mask);
                    continue;
                }
                const uint32_t t = tinyStamp[mask & 15];
                const uint8_t shown = pixel < kUnknownPixel ? uint8_t(pixel) : *face;
                *face = (t & 1) ? black : shown;
                const uint8_t line = face[right];
                face[right] = (t & 2) ? black : line;
            }
        }
    }
}

void TGridPainter::EraseBackground(TDeviceContext& dc) {
    const TPoint o = dc.Origin();
    const TBitmap& target = dc.Target();
    dc.FillRect({o.X - 1, o.Y - 1, o.X + target.Width(), o.Y + target.Height()}, PaletteIndex(0));
}

} // namespace lw
