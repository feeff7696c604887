#include "render/back_lines.h"

#include <algorithm>

#include "render/grid_painter.h"

namespace lw {

int32_t BackLinePenWidth(const TViewState& view) {
    return std::max<int32_t>(1, view.CellWidth / 4);
}

void DrawBackLine(TDeviceContext& dc, const TViewState& view, const TBackLine& line) {
    const TDcState saved = dc.State();
    dc.SetDrawMode(EDrawMode::Copy);
    dc.SetPen(TPen::Solid(PaletteIndex(line.Colour), BackLinePenWidth(view)));
    dc.Line({view.WindowX(line.X1), view.WindowY(line.Y1)},
            {view.WindowX(line.X2), view.WindowY(line.Y2)});
    dc.SetState(saved);
}

void DrawBackLines(TDeviceContext& dc, const TViewState& view, const TDesign& design) {
    if (!design.BackLines) return;
    const THugeCollection& lines = *design.BackLines;
    for (int32_t i = 0; i < lines.Count(); ++i)
        if (const auto* line = static_cast<const TBackLine*>(lines.Item(i)))
            DrawBackLine(dc, view, *line);
}

TRect BackLineBounds(const TViewState& view, const TBackLine& line) {
    const int32_t pen = BackLinePenWidth(view);
    const int32_t x1 = view.WindowX(std::min(line.X1, line.X2));
    const int32_t x2 = view.WindowX(std::max(line.X1, line.X2));
    const int32_t y1 = view.WindowY(std::min(line.Y1, line.Y2));
    const int32_t y2 = view.WindowY(std::max(line.Y1, line.Y2));
    // The wide-pen square on (x, y) reaches x - (pen - 1) / 2 .. x + pen / 2.
    return {x1 - 1 - (pen - 1) / 2, y1 - 1 - (pen - 1) / 2, x2 + 2 + pen / 2, y2 + 2 + pen / 2};
}

void InstallBackLinePainting(TGridPainter& painter) {
    painter.Hooks.DrawBackLines = [&painter](TDeviceContext& dc) {
        DrawBackLines(dc, painter.View(), painter.Design());
    };
}

} // namespace lw
