#pragma once
// A design as one pixel per cell, to compare a pattern with the picture it
// was made from.
#include <cstdint>
#include <vector>

#include "model/design.h"
#include "palette/design_palette.h"

namespace lw::cli {

// DesignWidth x DesignHeight pixels (0x00RRGGBB, top row first): each cell in
// its thread colour; a cell whose two triangles differ (a half stitch on
// fabric, or two colours) in the mean of the two colours in linear light, as
// it looks from a distance; an empty cell in the fabric colour (entry 0).
// A cell with quarter, petite or tent stitches in the mean of its four
// quarters, each in the colour of its quarter or petite stitch, else of the
// tent across it, else of its triangles. Knots and beads, which sit on the
// grid points between cells, are not shown.
std::vector<uint32_t> CellsPicture(const TDesign& design, const TDesignPalette& palette);

} // namespace lw::cli
