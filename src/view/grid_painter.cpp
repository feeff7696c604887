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
// Cells are visited in bands of this many rows, column by column inside a
// band: the stitch grid keeps each column in one run, so a band's cells of
// one column share a cache line. Faces and back stitches of different cells
// never overlap, so the order does not change the picture.
constexpr int32_t kBandRows = 16;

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
inline uint32_t FaceHash(uint32_t key) { return (key * 2654435761u) >> 20; }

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
        // Dense lines: blend a whole row with a mask, which vectorises.
        const int32_t x0 = verticals.front().X, n = verticals.back().X - x0 + 1;
        std::vector<uint8_t> keep(static_cast<size_t>(n), 0xFF), put(static_cast<size_t>(n), 0);
        for (const TVertical& v : verticals) {
            keep[v.X - x0] = 0;
            put[v.X - x0] = v.Pixel;
        }
        const uint8_t* k = keep.data();
        const uint8_t* p = put.data();
        for (int32_t y = vTop; y < vBottom; ++y) {
            uint8_t* row = target.Row(y) + x0;
            for (int32_t i = 0; i < n; ++i) row[i] = static_cast<uint8_t>((row[i] & k[i]) | p[i]);
        }
    } else if (!verticals.empty()) {
        for (int32_t y = vTop; y < vBottom; ++y) {
            uint8_t* row = target.Row(y);
            for (const TVertical& v : verticals) row[v.X] = v.Pixel;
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
        dc.StretchMonoBlt(left, top, side, side, *symbol, 0, 0, symbol->Width(),
                          symbol->Height());
        return;
    }
    if (cell.UpperColour == 0 && cell.LowerColour == 0) return;
    const TBitmap* image = cells_.PaintImage(cell.UpperColour, cell.LowerColour, cell.Diagonal);
    if (image)
        dc.BitBlt(left, top, view_.CellWidth - 1, view_.CellHeight - 1, *image, 0, 0);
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
                while (end < w && row[end]) ++end;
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

void TGridPainter::PaintCells(TDeviceContext& dc, const TCellRange& range) {
    if (range.Empty()) return;
    const TRect clip = dc.ClipRect();
    if (clip.IsEmpty()) return;
    const TPoint o = dc.Origin();
    const int32_t cw = view_.CellWidth, ch = view_.CellHeight;
    const bool symbols = view_.SymbolView;
    const int32_t faceW = symbols ? std::min(cw, ch) - 1 : cw - 1;
    const int32_t faceH = symbols ? faceW : ch - 1;
    const uint8_t black = dc.Table().Resolve(kBlack);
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

    // Everything the loop reads, in locals: the stores into the screen may
    // alias any byte, so members would be read again after each of them.
    uint8_t* const screen = dc.Target().Data();
    const size_t screenStride = static_cast<size_t>(dc.Target().Width());
    const uint8_t* const stitchBase = design_.StitchGrid->At(0, 0);
    const uint8_t* const backBase = design_.BackGrid->At(0, 0);
    const size_t column = static_cast<size_t>(design_.StitchGrid->Count2());
    const size_t backColumn = static_cast<size_t>(design_.BackGrid->Count2());
    const int32_t left0 = view_.WindowX(0) - o.X, top0 = view_.WindowY(0) - o.Y;
    // Faces fully inside the clip are copied here; the others through the
    // device's clipping copy.
    auto inside = [&clip](int32_t x, int32_t y, int32_t w, int32_t h) {
        return x >= clip.Left && y >= clip.Top && x + w <= clip.Right && y + h <= clip.Bottom;
    };

    // Within a paint, consecutive cells with the same values reuse one face.
    uint32_t lastKey = 0xFFFFFFFFu;
    TCellImages::TFace face;
    faceHash_.assign(kFaceHashSize, {0xFFFFFFFFu, {}});

    for (int32_t bandTop = range.FirstRow; bandTop <= range.LastRow; bandTop += kBandRows) {
        const int32_t bandBottom = std::min(range.LastRow, bandTop + kBandRows - 1);
        for (int32_t x = range.FirstColumn; x <= range.LastColumn; ++x) {
            const int32_t cellX = left0 + x * cw; // device x of the cell's corner
            const uint8_t* cellBytes = stitchBase + 4 * (x * column + bandTop);
            const uint8_t* backs = backBase + x * backColumn + bandTop;
            for (int32_t y = bandTop; y <= bandBottom; ++y, cellBytes += 4, ++backs) {
                const int32_t cellY = top0 + y * ch;
                const uint8_t upper = cellBytes[0], lower = cellBytes[1];
                if (symbols) {
                    face = {};
                    if (upper != 0) {
                        const TBitmap* image = cells_.SymbolImage(SymbolNumber(upper), faceW);
                        if (image) face = {image->Data(), image->Width()};
                    }
                } else if ((upper | lower) != 0) {
                    const uint32_t key = uint32_t(upper) | uint32_t(lower) << 8 |
                                         uint32_t(cellBytes[2]) << 16;
                    if (key != lastKey) {
                        TFaceHashSlot& slot = faceHash_[FaceHash(key)];
                        if (slot.Key == key) {
                            face = slot.Face;
                        } else {
                            face = cells_.PaintFace(upper, lower, cellBytes[2]);
                            if (face.Kept) slot = {key, face};
                        }
                        lastKey = key;
                    }
                } else {
                    lastKey = 0xFFFFFFFFu;
                    face = {};
                }
                if (face.Pixels) {
                    const int32_t fx = cellX + 1, fy = cellY + 1;
                    if (inside(fx, fy, faceW, faceH)) {
                        const uint8_t* s = face.Pixels;
                        uint8_t* d = screen + static_cast<size_t>(fy) * screenStride + fx;
                        if (faceW == 1) {
                            for (int32_t r = 0; r < faceH; ++r, s += face.Stride, d += screenStride)
                                *d = *s;
                        } else {
                            for (int32_t r = 0; r < faceH; ++r, s += face.Stride, d += screenStride)
                                CopyRow(d, s, faceW);
                        }
                    } else {
                        CopyFaceClipped(dc, face.Pixels, face.Stride, fx, fy, faceW, faceH);
                    }
                }
                const uint8_t mask = *backs;
                if (mask == 0) continue;
                const TStamp& stamp = stamps_[mask & 15];
                if (mask <= 15 && inside(cellX + stamp.Bounds.Left, cellY + stamp.Bounds.Top,
                                         stamp.Bounds.Width(), stamp.Bounds.Height())) {
                    for (const TSpan& span : stamp.Spans)
                        FillRow(screen + static_cast<size_t>(cellY + span.Dy) * screenStride +
                                    cellX + span.X0,
                                black, span.X1 - span.X0);
                } else {
                    DrawBackStitches(dc, x, y);
                }
            }
        }
    }
}

void TGridPainter::EraseBackground(TDeviceContext& dc) {
    const TPoint o = dc.Origin();
    const TBitmap& target = dc.Target();
    dc.FillRect({o.X - 1, o.Y - 1, o.X + target.Width(), o.Y + target.Height()},
                PaletteIndex(0));
}

} // namespace lw
