#include "render/centre_marks.h"

#include <algorithm>

#include "model/design.h"
#include "model/design_ops.h"

namespace lw {

int32_t CentreOf(int32_t min, int32_t max) {
    const int32_t d = max - min;
    const int32_t half = d >= 0 ? (d + 1) / 2 : -((-d + 1) / 2);
    return half + min;
}

void DrawCentreMarks(TDeviceContext& dc, TDesign& design, TViewState& view) {
    const TDcState saved = dc.State();
    dc.SetDrawMode(EDrawMode::Copy);

    const int32_t xMax = (design.DesignWidth - view.XPos) * view.CellWidth + view.GridMargin;
    const int32_t yMax = (design.DesignHeight - view.YPos) * view.CellHeight;
    auto clampX = [xMax](int32_t x) { return x < 0 ? -1 : std::min(x, xMax); };
    auto clampY = [yMax](int32_t y) { return y < 0 ? -1 : std::min(y, yMax); };
    auto line = [&](int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
        dc.Line(clampX(x1), clampY(y1), clampX(x2), clampY(y2));
    };
    auto gridPen = [](int32_t boundary) {
        return boundary % 10 == 0 ? TPen::Solid(RgbColour(0, 0, 0))
                                  : TPen::Solid(PaletteIndex(219));
    };
    // The grid hidden, the lines are erased to the fabric the background was
    // erased with, so no trace is left on a coloured fabric either.
    const TPen hiddenPen = TPen::Solid(PaletteIndex(0));

    // 1. Erase the old marks.
    int32_t x = view.WindowX(view.CentreX);
    int32_t y = view.WindowY(view.CentreY);
    dc.SetPen(view.GridVisible ? gridPen(view.CentreX) : hiddenPen);
    line(x, 0, x, yMax);
    dc.SetPen(view.GridVisible ? gridPen(view.CentreY) : hiddenPen);
    line(0, y, xMax, y);

    if (view.CentreMarksVisible) {
        // 2. Move them to the middle of the used area and draw them.
        const TUsedArea area = GetUsedArea(design);
        view.CentreX = static_cast<int16_t>(CentreOf(area.MinX, area.MaxX));
        view.CentreY = static_cast<int16_t>(CentreOf(area.MinY, area.MaxY));
        x = view.WindowX(view.CentreX);
        y = view.WindowY(view.CentreY);
        dc.SetPen(TPen::DashDot(RgbColour(0, 0, 0)));
        line(x, view.WindowY(0), x, view.WindowY(design.DesignHeight));
        line(view.WindowX(0), y, view.WindowX(design.DesignWidth), y);
    } else if (view.WHMode) {
        // 3. The info window's size readout needs a current used area.
        GetUsedArea(design);
    }
    dc.SetState(saved);
}

} // namespace lw
