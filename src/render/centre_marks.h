#pragma once
// The centre marks: a dash-dot black line on the column boundary CentreX and
// one on the row boundary CentreY, at the middle of the used area.
#include "platform/raster/device_context.h"
#include "render/view_state.h"

namespace lw {

class TDesign;

// Erases the old marks and draws the new ones on a window context (window
// coordinates, not clipped to any paint rectangle):
//  1. The lines at the old CentreX / CentreY are drawn again as grid lines
//     (black on multiples of 10, else entry 219), or, with the grid hidden, in
//     the fabric colour (entry 0).
//  2. With CentreMarksVisible: the used area is computed, CentreX / CentreY
//     move to its middle (halves rounded away from zero), and the marks are
//     drawn from the top of the design to its bottom and from the left of
//     column 0 to the right of the design.
//  3. Otherwise, with WHMode, the used area is computed all the same (the
//     info window shows it).
// Every end point is clamped: below 0 becomes -1; y at most the bottom of the
// design, x at most its right edge. The erasing lines start at window x = 0
// (horizontal) and y = 0 (vertical). The caller lets pending paints run.
void DrawCentreMarks(TDeviceContext& dc, TDesign& design, TViewState& view);

// round((max - min) / 2) + min with halves away from zero.
int32_t CentreOf(int32_t min, int32_t max);

} // namespace lw
