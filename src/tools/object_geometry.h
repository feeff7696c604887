#pragma once
// The arithmetic of the select tool: which part of the selected object the
// pointer is over, and where a move or a corner drag puts the object's box.
// All in cells.
#include <cstdint>

#include "model/design.h"
#include "platform/raster/geometry.h"
#include "platform/window.h"

namespace lw {

// GrabMode: the corner cell the pointer is on, or 4 (anywhere else: move).
enum : uint8_t {
    kGrabTopLeft = 0,
    kGrabTopRight = 1,
    kGrabBottomLeft = 2,
    kGrabBottomRight = 3,
    kGrabMove = 4,
};

struct TObjectBox {
    int32_t X = 0, Y = 0, W = 1, H = 1;
    bool operator==(const TObjectBox&) const = default;
};

inline TObjectBox BoxOf(const TDesignObject& o) {
    return {o.X, o.Y, o.W, o.H};
}
inline void SetBox(TDesignObject& o, const TObjectBox& b) {
    o.X = b.X, o.Y = b.Y, o.W = b.W, o.H = b.H;
}

// The first that applies: the top-left corner cell, the top-right, the
// bottom-left, the bottom-right, else kGrabMove. (A box one cell wide has
// its left and right corners in the same cell: the left one wins.)
uint8_t GrabModeAt(const TObjectBox& box, TPoint cell);
// The diagonal sizing cursors over the corners, the arrow elsewhere.
TCursorShape GrabCursor(uint8_t grabMode);

// Moving: the box's corner goes to p - grabOffset, then no further left or
// up than column and row 0, then no further right or down than the design's
// edges (which wins for a box larger than the design: it ends with X =
// designWidth - W, left of column 0).
TObjectBox MovedBox(const TObjectBox& box, TPoint p, TPoint grabOffset, int32_t designWidth,
                    int32_t designHeight);

// A corner dragged to the grid point p: a dragged right or bottom edge goes
// to p's left or top edge (the grid line p), so does a dragged left or top
// edge; the opposite edges stay. W and H stay at least 1: an edge dragged
// onto or past the opposite one stops one cell from it. kGrabMove changes
// nothing.
TObjectBox ResizedBox(const TObjectBox& box, uint8_t grabMode, TPoint p);

} // namespace lw
