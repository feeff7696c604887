#include "render/grid_painter.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <type_traits>

#include "model/design.h"
#include "palette/design_palette.h"
#include "render/centre_marks.h"
#include "render/object_frame.h"
#include "render/paint_rows.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace lw {

using namespace paint_detail;

int32_t BackStitchPenWidth(const TViewState& view) {
    return std::max<int32_t>(1, std::min(view.CellWidth, view.CellHeight) / 6);
}

TGridPainter::TGridPainter(const TDesign& design, const TDesignPalette& palette,
                           const TViewState& view, TCellImages& cells)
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
    PaintCells(dc, plan);
    if (Hooks.DrawObjects) {
        Hooks.DrawObjects(dc, plan.Range);
        dc.SetState(clipped);
    }
    if (Hooks.DrawBackLines) {
        Hooks.DrawBackLines(dc);
        dc.SetState(clipped);
    }
    if (!view_.MouseBusy) DrawCentreMarks(dc, design_, view_);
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
    // The inner cells of narrow faces write their right grid pixels (the
    // centre marks are drawn after the cells).
    plan.FusedGrid = view_.GridVisible && !symbols && !rowStamps_.empty() &&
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

void TGridPainter::EraseBackground(TDeviceContext& dc) {
    const TPoint o = dc.Origin();
    const TBitmap& target = dc.Target();
    dc.FillRect({o.X - 1, o.Y - 1, o.X + target.Width(), o.Y + target.Height()}, PaletteIndex(0));
}

} // namespace lw
