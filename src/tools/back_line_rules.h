#pragma once
// The arithmetic of the back-stitch and back-line tools, free of any window:
// which stroke a back-stitch tool owns, where a back line starts, and which
// back line a right click deletes.
#include <cstdint>

#include "model/design.h"
#include "platform/raster/geometry.h"
#include "render/view_state.h"

namespace lw {

// The back-stitch bit a tool sets: bsTop for toolBackTop (5), bsLeft for
// toolBackLeft, bsFall for toolBackFall, bsRise for toolBackRise (8); 0 for
// any other tool.
uint8_t BackStitchBit(int32_t tool);

// The start of a new back line at grid point p: each coordinate clamped to
// the design's grid points, first to the maximum (DesignWidth, DesignHeight),
// then to 0.
TPoint ClampToGridPoints(TPoint p, int32_t designWidth, int32_t designHeight);

// The pointer in design pixels: (x - GridMargin + XPos * CellWidth,
// y + YPos * CellHeight) for the client point (x, y).
TPoint ClientToDesignPixels(const TViewState& view, TPoint client);

// Whether a right click at the design pixel (mx, my) hits `line`, with cells
// of cellWidth x cellHeight pixels:
//  - a vertical line (X1 = X2) when |mx - X2 * cellWidth| < cellWidth and
//    my / cellHeight, as a real number, lies strictly between Y1 and Y2 (a
//    click on an end row's grid line does not hit it);
//  - any other line when the vertical distance |my - yL| from the pointer to
//    the straight line through both end points, at the pointer's x, is less
//    than cellHeight: only that distance counts, so a click near the line's
//    extension beyond an end point hits it too.
// Non-positive cell sizes hit nothing.
bool BackLineHit(const TBackLine& line, int32_t mx, int32_t my, int32_t cellWidth,
                 int32_t cellHeight);

// The index of the first back line of the design, in collection order, that
// a right click at the client point hits; -1 when none.
int32_t BackLineAtClient(const TDesign& design, const TViewState& view, TPoint client);

} // namespace lw
