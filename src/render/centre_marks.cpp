/*
 * Finds the middle of a design's used area and keeps two dash-dot lines through it on screen.
 * UpdateCentreMarks stores the centre in the view; drawing and the erasing rectangles both start
 * from that stored centre and use the same clamp, so they agree. A caller that moves the marks
 * takes CentreMarkLines first, then updates, then hands the old lines to ShowCentreMarks.
 */
#include "render/centre_marks.h"

#include <algorithm>

#include "model/design.h"
#include "model/design_ops.h"

namespace lw {

namespace {

// A negative coordinate becomes -1, just before the window, and a large one stops at the maximum:
// with YMax 300, -7 gives -1 and 450 gives 300.
struct TClamp {
    int32_t XMax, YMax;
    int32_t X(int32_t x) const { return x < 0 ? -1 : std::min(x, XMax); }
    int32_t Y(int32_t y) const { return y < 0 ? -1 : std::min(y, YMax); }
};

TClamp ClampFor(const TDesign& design, const TViewState& view) {
    return {(design.DesignWidth - view.XPos) * view.CellWidth + view.GridMargin,
            (design.DesignHeight - view.YPos) * view.CellHeight};
}

} // namespace

// Adding 1 before halving rounds away from zero: (0, 5) gives 6 / 2 = 3, and (5, 0) gives -3 + 5 =
// 2.
int32_t CentreOf(int32_t min, int32_t max) {
    const int32_t d = max - min;
    const int32_t half = d >= 0 ? (d + 1) / 2 : -((-d + 1) / 2);
    return half + min;
}

bool UpdateCentreMarks(TDesign& design, TViewState& view) {
    if (!view.CentreMarksVisible) {
        if (view.WHMode) GetUsedArea(design);
        return false;
    }
    const TUsedArea area = GetUsedArea(design);
    const auto x = static_cast<int16_t>(CentreOf(area.MinX, area.MaxX));
    const auto y = static_cast<int16_t>(CentreOf(area.MinY, area.MaxY));
    const bool moved = x != view.CentreX || y != view.CentreY;
    view.CentreX = x;
    view.CentreY = y;
    return moved;
}

TCentreLines CentreMarkLines(const TDesign& design, const TViewState& view) {
    const TClamp c = ClampFor(design, view);
    const int32_t x = c.X(view.WindowX(view.CentreX));
    const int32_t y = c.Y(view.WindowY(view.CentreY));
    // The maxima pass through the clamp too, so a design scrolled out of the window gives -1 and
    // an empty rectangle.
    return {{x, -1, x + 1, c.Y(c.YMax)}, {-1, y, c.X(c.XMax), y + 1}};
}

void DrawCentreMarks(TDeviceContext& dc, const TDesign& design, const TViewState& view) {
    if (!view.CentreMarksVisible) return;
    const TDcState saved = dc.State();
    dc.SetDrawMode(EDrawMode::Copy);
    dc.SetPen(TPen::DashDot(RgbColour(0, 0, 0)));
    dc.SetBackground(PaletteIndex(0), true);
    const TClamp c = ClampFor(design, view);
    auto line = [&](int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
        dc.Line(c.X(x1), c.Y(y1), c.X(x2), c.Y(y2));
    };
    const int32_t x = view.WindowX(view.CentreX), y = view.WindowY(view.CentreY);
    line(x, view.WindowY(0), x, view.WindowY(design.DesignHeight));
    line(view.WindowX(0), y, view.WindowX(design.DesignWidth), y);
    dc.SetState(saved);
}

void ShowCentreMarks(TDeviceContext& dc, const TDesign& design, const TViewState& view,
                     const TCentreLines& old, const std::function<void(const TRect&)>& repaint) {
    // One line at a time: a repaint of their union would be the whole window.
    repaint(old.Column);
    // Both repaints precede the drawing, or they would erase the new marks where these cross the
    // old ones.
    repaint(old.Row);
    DrawCentreMarks(dc, design, view);
}

} // namespace lw
