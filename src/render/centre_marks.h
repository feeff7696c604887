#pragma once
// The centre marks: a dash-dot black line on the column boundary CentreX and
// one on the row boundary CentreY, at the middle of the used area.
//
// Moving the marks changes the design's used area and the view, so it is a
// step of its own (UpdateCentreMarks), taken where the window knows that the
// design changed; drawing them changes neither.
#include <functional>

#include "platform/raster/device_context.h"
#include "render/view_state.h"

namespace lw {

class TDesign;

// With CentreMarksVisible: computes the used area and moves CentreX /
// CentreY to its middle (halves rounded away from zero). Otherwise, with
// WHMode, computes the used area all the same (the info window shows it);
// the marks keep their place. True when the marks moved.
bool UpdateCentreMarks(TDesign& design, TViewState& view);

// The window rectangles (1 pixel wide, half-open) that hold every pixel of
// the marks at CentreX / CentreY and of their erasing lines: the column
// boundary's line from y 0 to the design's bottom and the row boundary's
// from x 0 to the design's right edge, clamped as the marks are.
struct TCentreLines {
    TRect Column, Row;
};
TCentreLines CentreMarkLines(const TDesign& design, const TViewState& view);

// With CentreMarksVisible, draws the marks at CentreX / CentreY (window
// coordinates, inside the context's clip): 1-pixel dash-dot black lines
// whose gaps are drawn in the fabric colour (entry 0), as an opaque
// background draws them, so that a mark stays visible on a bold grid line,
// a thin one or a stroke alike. The vertical one runs from the top of the
// design to its bottom, the horizontal one from the left of column 0 to the
// right of the design. Every end point is clamped: below 0 becomes -1; y at
// most the bottom of the design, x at most its right edge. Draws nothing
// when the marks are hidden.
void DrawCentreMarks(TDeviceContext& dc, const TDesign& design, const TViewState& view);

// Shows the marks after a move or a switch: the lines of the marks as they
// were drawn (`old`, taken before UpdateCentreMarks) are painted again with
// `repaint`, which erases and paints a window rectangle as the window's
// paint does, so that whatever lies on them comes back (grid lines with
// their crossings, faces, back stitches, objects, back lines); then the
// marks are drawn where they are now, on the whole window.
void ShowCentreMarks(TDeviceContext& dc, const TDesign& design, const TViewState& view,
                     const TCentreLines& old, const std::function<void(const TRect&)>& repaint);

// round((max - min) / 2) + min with halves away from zero.
int32_t CentreOf(int32_t min, int32_t max);

} // namespace lw
