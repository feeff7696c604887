#pragma once
// The chart symbols as vector outlines: the pixel edges of each 40 x 40
// symbol picture traced into closed polygons, so a printed symbol is exactly
// the picture's shape, crisp at any size. Traced once per printout.
#include <vector>

#include "platform/core/print_canvas.h"
#include "platform/raster/bitmap.h"

namespace lw {

// The outline of a monochrome picture: every boundary between ink
// (`ink` pixels) and paper becomes a polygon edge, with the ink on the right
// going round (clockwise on the page), holes the other way; straight runs
// are one edge. Pixels that touch only at a corner stay separate shapes.
TSymbolOutline TraceOutline(const TBitmap& picture, uint8_t ink);

// Symbols 1..220, entry n - 1 for SYMBOL_n.
std::vector<TSymbolOutline> TraceSymbolOutlines();

} // namespace lw
