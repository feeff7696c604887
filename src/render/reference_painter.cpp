/*
 * Paints part of a view through the device context: grid lines first, then cells with their back
 * stitches, then whatever the painter lays over them. The painter turns the paint rectangle into
 * ranges of grid lines and cells, and the clip trims what sticks out. The state is restored after
 * the grid, so its pens do not reach the cells, and again at the end for the caller.
 */
#include "render/reference_painter.h"

#include "model/design.h"

namespace lw {

namespace {

constexpr TColour kBlack = RgbColour(0, 0, 0);

TPen GridPen(int32_t boundary) {
    return TPen::Solid(boundary % 10 == 0 ? kBlack : PaletteIndex(219));
}

void GridLines(TDeviceContext& dc, const TViewState& v, const TCellRange& r) {
    if (r.Empty()) return;
    // Cells have one boundary more than their count, hence the + 1 for the last right edge.
    for (int32_t i = r.FirstColumn; i <= r.LastColumn + 1; ++i) {
        dc.SetPen(GridPen(i));
        const int32_t x = v.WindowX(i);
        dc.Line(x, v.WindowY(0), x, v.WindowY(r.LastRow + 1));
    }
    for (int32_t j = r.FirstRow; j <= r.LastRow + 1; ++j) {
        dc.SetPen(GridPen(j));
        const int32_t y = v.WindowY(j);
        // The line starts a grid margin to the left of column 0: unscrolled that is x = 0, while
        // column 0 begins at WindowX(0).
        dc.Line(-v.ScrollPixelsX(), y, v.WindowX(r.LastColumn + 1), y);
    }
}

} // namespace

void PaintReference(TGridPainter& painter, TDeviceContext& dc, const TRect& paint) {
    const TDesign& design = painter.Design();
    const TViewState& view = painter.View();
    const TDcState saved = dc.State();
    // The rectangle is shifted by the negated origin and cut with the existing clip, so painting
    // can narrow the caller's clip but not widen it.
    dc.SetClipRect(paint.Offset(-saved.Origin.X, -saved.Origin.Y).Intersect(saved.Clip));
    dc.SetDrawMode(EDrawMode::Copy);
    const TDcState clipped = dc.State();

    if (view.GridVisible) GridLines(dc, view, painter.GridRangeFor(paint));
    dc.SetState(clipped);
    const TCellRange cells = painter.CellRangeFor(paint);
    if (!cells.Empty()) {
        // The rising stroke of the column left of the range reaches into it.
        if (cells.FirstColumn > 0)
            for (int32_t y = cells.FirstRow; y <= cells.LastRow; ++y)
                if (design.Back(cells.FirstColumn - 1, y) & bsRise)
                    painter.DrawBackStitches(dc, cells.FirstColumn - 1, y);
        for (int32_t y = cells.FirstRow; y <= cells.LastRow; ++y)
            for (int32_t x = cells.FirstColumn; x <= cells.LastColumn; ++x) {
                painter.DrawCell(dc, x, y);
                if (design.Back(x, y) != 0) painter.DrawBackStitches(dc, x, y);
            }
    }
    painter.PaintOverCells(dc, cells);
    dc.SetState(saved);
}

} // namespace lw
