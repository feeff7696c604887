#pragma once
// The drawing of back lines: free straight lines between grid points, in
// their palette colour, drawn over the cells and the design objects. One
// implementation for the design window's paint (the grid painter's
// DrawBackLines hook), the end of tool strokes and lindwell-tool render.
//
// Grid point (gx, gy) lies at the window position (view.WindowX(gx),
// view.WindowY(gy)); the context's origin applies on top of that. A line is
// drawn as the device draws a pen stroke from its first end point to its
// second (the second end point excluded, as every line of the raster device).
#include <cstdint>

#include "model/design.h"
#include "platform/raster/device_context.h"
#include "render/view_state.h"

namespace lw {

class TGridPainter;

// Width of a back line's pen: a quarter of the cell width, at least 1.
int32_t BackLinePenWidth(const TViewState& view);

// One back line: a solid pen of BackLinePenWidth in palette entry
// line.Colour. The context's state is restored.
void DrawBackLine(TDeviceContext& dc, const TViewState& view, const TBackLine& line);
// Every back line of the design, in collection order.
void DrawBackLines(TDeviceContext& dc, const TViewState& view, const TDesign& design);

// The window rectangle (half-open) that holds every pixel DrawBackLine sets
// for `line`: the box of its end points, enlarged by the pen on each side.
TRect BackLineBounds(const TViewState& view, const TBackLine& line);

// Makes the painter's DrawBackLines hook draw the design's back lines with
// the painter's view.
void InstallBackLinePainting(TGridPainter& painter);

} // namespace lw
