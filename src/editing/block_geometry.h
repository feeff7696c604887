#pragma once
// The geometry of the block rectangle: snapping the dragged marquee to whole
// cells at the release, the two coordinate forms of the rectangle and the
// cells a defined block holds. Pure functions.
//
// The rectangle is four corner coordinates left, top, right, bottom held in a
// TRect, with Right and Bottom being the outline's right and bottom pixel
// columns themselves (inclusive, as the marquee draws them), not one past.
//
// Window pixels are the design window's client pixels; design pixels put
// column c at c * CellWidth and row r at r * CellHeight, whatever the scroll:
//   window x = design x - XPos * CellWidth + GridMargin
//   window y = design y - YPos * CellHeight
// GridMargin is a multiple of CellWidth, so grid lines lie at multiples of the
// cell size in both forms.
#include <cstdint>

#include "editing/block_buffer.h"
#include "platform/raster/geometry.h"

namespace lw {

// What the conversions need of the view.
struct TBlockView {
    int32_t CellWidth = 6;
    int32_t CellHeight = 6;
    int32_t GridMargin = 24;
    int32_t XPos = 0; // scroll position in cells
    int32_t YPos = 0;
};

// The rectangle a drag defines, snapped at the release. `drag` holds the
// press point in Left, Top and the last pointer position in Right, Bottom
// (window pixels); w, h are CellWidth and CellHeight.
//  1. The press corner goes to the grid line at or before it (left, top);
//     the other corner to the nearest grid line, exactly half a cell going
//     to the next line (right, bottom).
//  2. Reversed sides are exchanged.
//  3. A side of no length becomes one cell: at least one cell is marked.
//  4. The outline is moved one pixel inside the grid lines:
//     (left + 1, top + 1, right - 1, bottom - 1).
// So dragging right (or down) includes the pressed cell, dragging left (or
// up) ends the block at the pressed cell's left (top) edge, and a click
// without moving marks the pressed cell. Division rounds toward minus
// infinity, so points left of or above the window (while the mouse is
// captured) snap the same way.
TRect SnapBlockRect(const TRect& drag, int32_t w, int32_t h);

TRect BlockWindowToDesign(const TRect& window, const TBlockView& view);
TRect BlockDesignToWindow(const TRect& design, const TBlockView& view);

// The cells of a defined block (design pixels): columns left div CellWidth ..
// right div CellWidth, rows top div CellHeight .. bottom div CellHeight, both
// ends included, rounding toward minus infinity.
TBlockRange BlockCells(const TRect& design, int32_t cellWidth, int32_t cellHeight);

} // namespace lw
