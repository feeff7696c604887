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
                stamp.Spans.push_back({y - room, x - room, end - room});
                stamp.Bounds = stamp.Bounds.Union({x - room, y - room, end - room, y - room + 1});
                x = end;
            }
        }
    }
}

void TGridPainter::CopyFaceClipped(TDeviceContext& dc, const uint8_t* pixels, int32_t stride,
                                   int32_t x, int32_t y, int32_t w, int32_t h) {
    TBitmap part(w, h);
    for (int32_t r = 0; r < h; ++r, pixels += stride)
        std::memcpy(part.Row(r), pixels, static_cast<size_t>(w));
    const TPoint o = dc.Origin();
    dc.BitBlt(x + o.X, y + o.Y, w, h, part, 0, 0);
}

// What the cell loops read, gathered in locals: the stores into the screen
// may alias any byte, so members would be read again after each of them.
struct TGridPainter::TCellLoop {
    TDeviceContext& Dc;
    TRect Clip;
    uint8_t* Screen;
    size_t Stride;
    const uint8_t* StitchBase;
    const uint8_t* BackBase;
    size_t Column, BackColumn; // elements from one column to the next
    int32_t Left0, Top0;       // device position of cell (0, 0)'s corner
    int32_t CellW, CellH, FaceW, FaceH;
    uint8_t Black;
    // Rows whose faces lie inside the clip vertically.
    bool RowInside(int32_t cellY) const {
        return cellY + 1 >= Clip.Top && cellY + 1 + FaceH <= Clip.Bottom;
    }
    bool ColumnInside(int32_t cellX) const {
        return cellX + 1 >= Clip.Left && cellX + 1 + FaceW <= Clip.Right;
    }
};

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
    const TCellLoop loop{dc,
                         clip,
                         dc.Target().Data(),
                         static_cast<size_t>(dc.Target().Width()),
                         design_.StitchGrid->At(0, 0),
                         design_.BackGrid->At(0, 0),
                         static_cast<size_t>(design_.StitchGrid->Count2()),
                         static_cast<size_t>(design_.BackGrid->Count2()),
                         view_.WindowX(0) - o.X,
                         view_.WindowY(0) - o.Y,
                         cw,
                         ch,
                         faceW,
                         symbols ? faceW : ch - 1,
                         dc.Table().Resolve(kBlack)};
    // Stroke spans as offsets from the cell's corner in this screen.
    for (int mask = 0; mask < 16; ++mask) {
        TStamp& stamp = stamps_[mask];
        stamp.Offsets.clear();
        for (const TSpan& span : stamp.Spans)
            stamp.Offsets.push_back(
                {static_cast<ptrdiff_t>(span.Dy) * static_cast<ptrdiff_t>(loop.Stride) + span.X0,
                 span.X1 - span.X0});
    }
    if (symbols)
        PaintCellRange<false, true>(loop, range);
    else if (loop.FaceW == 1 && loop.FaceH == 1)
        PaintCellRange<true, false>(loop, range);
    else
        PaintCellRange<false, false>(loop, range);
}

template <bool kOnePixel, bool kSymbols>
void TGridPainter::PaintCellRange(const TCellLoop loop, const TCellRange range) {
    // By value, like the pointers below: stores into the screen may alias
    // any byte, so whatever is read through a reference would be read again
    // after each of them.
    // Within a paint, consecutive cells with the same values reuse one face;
    // other repeats are found in a small table.
    uint32_t lastKey = 0xFFFFFFFFu;
    TCellImages::TFace face;
    faceHash_.assign(kFaceHashSize, {0xFFFFFFFFu, {}});
    TFaceHashSlot* const hash = faceHash_.data();
    const TStamp* const stamps = stamps_.data();
    TCellImages& cells = cells_;

    const int32_t bandRows = std::clamp<int32_t>(
        static_cast<int32_t>(kBandScreenBytes / (loop.Stride * static_cast<size_t>(loop.CellH))), 1,
        kMaxBandRows);
    for (int32_t bandTop = range.FirstRow; bandTop <= range.LastRow; bandTop += bandRows) {
        const int32_t bandBottom = std::min(range.LastRow, bandTop + bandRows - 1);
        for (int32_t x = range.FirstColumn; x <= range.LastColumn; ++x) {
            const int32_t cellX = loop.Left0 + x * loop.CellW; // device x of the cell's corner
            const bool columnInside = loop.ColumnInside(cellX);
            const uint8_t* cellBytes = loop.StitchBase + 4 * (x * loop.Column + bandTop);
            const uint8_t* backs = loop.BackBase + x * loop.BackColumn + bandTop;
            // The next columns' cells are far apart in memory: ask for them early.
            if (x + kPrefetchColumns <= range.LastColumn) {
                const uint8_t* ahead = cellBytes + 4 * kPrefetchColumns * loop.Column;
                for (int32_t b = 0; b < 4 * (bandBottom - bandTop + 1); b += 64)
                    __builtin_prefetch(ahead + b);
                __builtin_prefetch(backs + kPrefetchColumns * loop.BackColumn);
            }
            int32_t cellY = loop.Top0 + bandTop * loop.CellH;
            uint8_t* corner = loop.Screen +
                              static_cast<ptrdiff_t>(cellY) * static_cast<ptrdiff_t>(loop.Stride) +
                              cellX;
            const ptrdiff_t down =
                static_cast<ptrdiff_t>(loop.CellH) * static_cast<ptrdiff_t>(loop.Stride);
            for (int32_t y = bandTop; y <= bandBottom;
                 ++y, cellBytes += 4, ++backs, cellY += loop.CellH, corner += down) {
                uint32_t value;
                std::memcpy(&value, cellBytes, 4);
                const uint8_t upper = uint8_t(value), lower = uint8_t(value >> 8);
                bool drawn = false;
                if constexpr (kSymbols) {
                    if (upper != 0) {
                        const TBitmap* image = cells_.SymbolImage(SymbolNumber(upper), loop.FaceW);
                        if (image) {
                            face = {image->Data(), image->Width(), false};
                            drawn = true;
                        }
                    }
                } else if ((upper | lower) != 0) {
                    const uint32_t key = value & 0xFFFFFFu;
                    if (key != lastKey) {
                        const uint8_t diagonal = uint8_t(value >> 16);
                        const uint8_t* kept =
                            cells.SmallFace(TCellImages::SmallFaceIndex(upper, lower, diagonal));
                        if (kept) {
                            face = {kept, loop.FaceW, true};
                        } else {
                            TFaceHashSlot& slot = hash[FaceHash(key)];
                            if (slot.Key == key) {
                                face = slot.Face;
                            } else {
                                face = cells.PaintFace(upper, lower, diagonal);
                                if (face.Kept) slot = {key, face};
                            }
                        }
                        lastKey = key;
                    }
                    drawn = face.Pixels != nullptr;
                }
                if (drawn) {
                    if (columnInside && loop.RowInside(cellY)) {
                        const uint8_t* src = face.Pixels;
                        uint8_t* dst = corner + loop.Stride + 1;
                        if constexpr (kOnePixel) {
                            *dst = *src;
                        } else {
                            for (int32_t r = 0; r < loop.FaceH; ++r, src += face.Stride)
                                CopyRow(dst + r * static_cast<ptrdiff_t>(loop.Stride), src,
                                        loop.FaceW);
                        }
                    } else {
                        CopyFaceClipped(loop.Dc, face.Pixels, face.Stride, cellX + 1, cellY + 1,
                                        loop.FaceW, loop.FaceH);
                    }
                }
                const uint8_t mask = *backs;
                if (mask == 0) continue;
                const TStamp& stamp = stamps[mask & 15];
                const TRect& b = stamp.Bounds;
                if (mask <= 15 && cellX + b.Left >= loop.Clip.Left &&
                    cellY + b.Top >= loop.Clip.Top && cellX + b.Right <= loop.Clip.Right &&
                    cellY + b.Bottom <= loop.Clip.Bottom) {
                    for (const TSpanOffset& span : stamp.Offsets)
                        FillRow(corner + span.Offset, loop.Black, span.Length);
                } else {
                    DrawBackStitches(loop.Dc, x, y);
                }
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
