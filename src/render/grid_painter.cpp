#include "render/grid_painter.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "model/design.h"
#include "palette/design_palette.h"
#include "render/centre_marks.h"
#include "render/extra_stitches.h"
#include "render/object_frame.h"
#include "render/paint_kernels.h"

namespace lw {

using namespace paint_detail;

int32_t BackStitchPenWidth(const TViewState& view) {
    const int32_t cw = view.CellWidth, ch = view.CellHeight;
    const int32_t wide = std::max<int32_t>(1, cw / 6);
    if (cw < 1 || ch < 1) return wide;
    // All four strokes drawn by the device on a scratch square with room
    // around the cell: do they stay on the face and the grid lines right of
    // it and below it?
    const int32_t room = wide + 2;
    TBitmap scratch(cw + 2 * room, ch + 2 * room, 0);
    TDeviceContext dc(scratch);
    dc.SetPen(TPen::Solid(TColour::Pixel(1)));
    BackStitchStrokes(dc, room, room, cw, ch, wide, bsTop | bsLeft | bsFall | bsRise);
    const TRect cell{room + 1, room + 1, room + cw + 1, room + ch + 1};
    for (int32_t y = 0; y < scratch.Height(); ++y)
        for (int32_t x = 0; x < scratch.Width(); ++x)
            if (scratch.Pixel(x, y) && !cell.Contains(x, y))
                return std::max<int32_t>(1, std::min(cw, ch) / 6);
    return wide;
}

TGridPainter::TGridPainter(const TDesign& design, const TDesignPalette& palette,
                           const TViewState& view, TCellImages& cells)
    : design_(design), palette_(palette), view_(view), cells_(cells),
      tables_(std::make_unique<TPaintTables>()) {}

TGridPainter::~TGridPainter() = default;

const char* TGridPainter::LastKernel() const {
    return tables_->LastKernel;
}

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

    const TCellPlan plan = PlanCells(dc, CellRangeFor(paint));
    if (view_.GridVisible) DrawGridLinesAround(dc, GridRangeFor(paint), plan.Skip);
    PaintCells(dc, plan);
    PaintOverCells(dc, plan.Range);
    dc.SetState(saved);
}

void TGridPainter::PaintOverCells(TDeviceContext& dc, const TCellRange& cells) {
    const TDcState clipped = dc.State();
    if (!design_.Knots.Empty() || !design_.Beads.Empty()) {
        const TPoint o = dc.Origin();
        DrawPointStitches(dc, dc.ClipRect().Offset(o.X, o.Y));
    }
    if (Hooks.DrawObjects) {
        Hooks.DrawObjects(dc, cells);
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
    dc.SetState(clipped);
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

void TGridPainter::DrawCell(TDeviceContext& dc, int32_t x, int32_t y) {
    const TStitchCell& cell = design_.Stitch(x, y);
    const int32_t left = view_.WindowX(x) + 1, top = view_.WindowY(y) + 1;
    if (view_.SymbolView) {
        const TBitmap* symbol =
            cell.UpperColour == 0
                ? nullptr
                : cells_.SymbolBitmap(
                      palette_.Symbols[cell.UpperColour < kPaletteEntries ? cell.UpperColour : 0] &
                      0xFF);
        const int32_t side = std::min(view_.CellWidth, view_.CellHeight) - 1;
        if (symbol && !symbol->Empty() && side >= 1)
            dc.StretchMonoBlt(left, top, side, side, *symbol, 0, 0, symbol->Width(),
                              symbol->Height());
    } else if (cell.UpperColour != 0 || cell.LowerColour != 0) {
        const TBitmap* image = cells_.PaintImage(cell.UpperColour, cell.LowerColour, cell.Diagonal);
        if (image) dc.BitBlt(left, top, view_.CellWidth - 1, view_.CellHeight - 1, *image, 0, 0);
    }
    DrawPartStitches(dc, x, y);
}

void TGridPainter::DrawPartStitches(TDeviceContext& dc, int32_t x, int32_t y) {
    const TPartCell part = design_.Part(x, y);
    if (part.IsEmpty()) return;
    TExtraStamps& stamps = tables_->Extras;
    stamps.Build(view_, design_.Fabric.Count);
    const TPoint o = dc.Origin();
    DrawPartCell(ExtraTargetOf(dc, view_, palette_, cells_, stamps), view_.WindowX(x) - o.X,
                 view_.WindowY(y) - o.Y, part);
}

void TGridPainter::DrawPointStitches(TDeviceContext& dc, const TRect& area) {
    if (design_.Knots.Empty() && design_.Beads.Empty()) return;
    TExtraStamps& stamps = tables_->Extras;
    stamps.Build(view_, design_.Fabric.Count);
    const TPoint o = dc.Origin();
    const TExtraTarget target = ExtraTargetOf(dc, view_, palette_, cells_, stamps);
    DrawPoints(target, design_, area.Offset(-o.X, -o.Y).Intersect(target.Clip));
}

void TGridPainter::DrawBackStitches(TDeviceContext& dc, int32_t x, int32_t y) {
    const uint8_t mask = design_.Back(x, y);
    if (mask == 0) return;
    tables_->Stamps.Build(view_);
    const TPen pen = dc.Pen();
    dc.SetPen(TPen::Solid(kBlack));
    BackStitchStrokes(dc, view_.WindowX(x), view_.WindowY(y), view_.CellWidth, view_.CellHeight,
                      tables_->Stamps.PenWidth, mask);
    dc.SetPen(pen);
}

TGridPainter::TCellPlan TGridPainter::PlanCells(const TDeviceContext& dc, const TCellRange& range) {
    TCellPlan plan;
    plan.Range = range;
    plan.Inner = {range.FirstColumn, range.FirstRow, range.FirstColumn - 1, range.FirstRow - 1};
    const TRect clip = dc.ClipRect();
    if (range.Empty() || clip.IsEmpty()) return plan;
    const TStamps& stamps = tables_->Stamps;
    tables_->Stamps.Build(view_);
    const int32_t cw = view_.CellWidth, ch = view_.CellHeight;
    const bool symbols = view_.SymbolView;
    const int32_t faceW = symbols ? std::min(cw, ch) - 1 : cw - 1;
    const int32_t faceH = symbols ? faceW : ch - 1;
    const TPoint o = dc.Origin();
    // The inner cells of narrow faces write their right grid pixels (the
    // centre marks are drawn after the cells).
    plan.FusedGrid = view_.GridVisible && !symbols && !stamps.Rows.empty() &&
                     (cw == 2 || cw == 4 || cw == 6 || cw == 8);
    const int32_t left0 = view_.WindowX(0) - o.X, top0 = view_.WindowY(0) - o.Y;
    TRect reach = TRect{1, 1, 1 + faceW, 1 + faceH}.Union(stamps.Union);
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
    TPaintTables& t = *tables_;
    t.Stamps.Build(view_);
    cells_.BeginPaint();
    t.Faces.Follow(cells_.FaceGeneration());
    t.Faces.BeginPaint();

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
    // Cell sizes are at least 2 x 2, so every face is at least one pixel.
    const int32_t faceW = symbols ? std::min(cw, ch) - 1 : cw - 1;
    const int32_t faceH = symbols ? faceW : ch - 1;
    const ptrdiff_t stride = dc.Target().Width();
    t.SpanOffsets.clear();
    for (int mask = 0; mask < 16; ++mask) {
        t.SpanStarts[mask] = uint32_t(t.SpanOffsets.size());
        for (const TStamps::TSpan& span : t.Stamps.Masks[mask].Spans)
            t.SpanOffsets.push_back({span.Dy * stride + span.X0, span.X1 - span.X0});
    }
    t.SpanStarts[16] = uint32_t(t.SpanOffsets.size());
    const TCellLoop loop{&dc,
                         this,
                         &cells_,
                         &t,
                         &palette_,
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
                         plan.FusedGrid};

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
    if (!inner.Empty()) {
        const TKernel& kernel = ChooseKernel(loop);
        t.LastKernel = kernel.Name;
        kernel.Paint(loop, inner);
    }
    if (!design_.PartGrid) return;
    t.Extras.Build(view_, design_.Fabric.Count);
    PaintPartCells(dc, loop, ExtraTargetOf(dc, view_, palette_, cells_, t.Extras), range);
}

void TGridPainter::PaintPartCells(TDeviceContext& dc, const TCellLoop& loop,
                                  const TExtraTarget& target, const TCellRange& range) {
    const TPaintTables& t = *tables_;
    const size_t rows = size_t(range.LastRow - range.FirstRow + 1);
    for (int32_t x = range.FirstColumn; x <= range.LastColumn; ++x) {
        const TPartCell* column = design_.PartColumn(x);
        // The columns lie far apart: the range's rows of a later one are
        // asked for early.
        if (x + kPrefetchColumns <= range.LastColumn) {
            const auto* ahead = reinterpret_cast<const uint8_t*>(
                design_.PartColumn(x + kPrefetchColumns) + range.FirstRow);
            for (size_t b = 0; b < rows * sizeof(TPartCell); b += 64)
                __builtin_prefetch(ahead + b);
        }
        static_assert(sizeof(TPartCell) == sizeof(uint64_t));
        const auto* words = reinterpret_cast<const uint8_t*>(column);
        for (int32_t from = range.FirstRow; from <= range.LastRow; from += 64) {
            // The rows of up to 64 cells that hold anything, as bits, so that
            // the loop below branches only on the cells with stitches.
            const int32_t n = std::min(64, range.LastRow - from + 1);
            uint64_t used = 0;
            for (int32_t i = 0; i < n; i += 8) {
                // Most runs of eight cells hold nothing.
                const int32_t m = std::min(8, n - i);
                const uint8_t* run = words + 8 * size_t(from + i);
                uint64_t any = 0;
                for (int32_t k = 0; k < m; ++k) {
                    uint64_t bytes;
                    std::memcpy(&bytes, run + 8 * k, 8);
                    any |= bytes;
                }
                if (any == 0) continue;
                for (int32_t k = 0; k < m; ++k) {
                    uint64_t bytes;
                    std::memcpy(&bytes, run + 8 * k, 8);
                    used |= uint64_t(bytes != 0) << (i + k);
                }
            }
            for (; used != 0; used &= used - 1) {
                const int32_t y = from + std::countr_zero(used);
                const TPartCell& cell = column[y];
                if (cell.IsEmpty()) continue;
                const int32_t left = loop.Left0 + x * loop.CellW, top = loop.Top0 + y * loop.CellH;
                DrawPartCell(target, left, top, cell);
                // The cell's back stitches lie over its part stitches.
                const uint8_t mask = loop.Mask(x, y);
                if (mask == 0) continue;
                const TRect strokes = t.Stamps.Masks[mask & 15].Bounds.Offset(left, top);
                if (strokes.Intersect(loop.Clip) == strokes)
                    loop.Strokes(loop.Corner(x, y), mask);
                else
                    DrawBackStitches(dc, x, y);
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
