/*
 * Works out, without any state, which part of an object's box a cell grabs, the cursor for it, and
 * the box that a move or a corner drag produces.
 */
#include "tools/object_geometry.h"

#include <algorithm>

namespace lw {

uint8_t GrabModeAt(const TObjectBox& b, TPoint c) {
    // The last cells inside the box: X 10 and W 4 give 13. In a box of one cell all corners
    // coincide and the first test wins.
    const int32_t right = b.X + b.W - 1, bottom = b.Y + b.H - 1;
    if (c.X == b.X && c.Y == b.Y) return kGrabTopLeft;
    if (c.X == right && c.Y == b.Y) return kGrabTopRight;
    if (c.X == b.X && c.Y == bottom) return kGrabBottomLeft;
    if (c.X == right && c.Y == bottom) return kGrabBottomRight;
    return kGrabMove;
}

TCursorShape GrabCursor(uint8_t grabMode) {
    switch (grabMode) {
    case kGrabTopLeft:
    case kGrabBottomRight:
        return TCursorShape::SizeNWSE;
    case kGrabTopRight:
    case kGrabBottomLeft:
        return TCursorShape::SizeNESW;
    default:
        return TCursorShape::Arrow;
    }
}

TObjectBox MovedBox(const TObjectBox& box, TPoint p, TPoint grabOffset, int32_t designWidth,
                    int32_t designHeight) {
    TObjectBox b = box;
    b.X = std::max(0, p.X - grabOffset.X);
    b.Y = std::max(0, p.Y - grabOffset.Y);
    // With a design 100 wide, W 10 and a wanted X of 95, X becomes 90; the size never changes.
    if (int64_t{b.X} + b.W > designWidth) b.X = designWidth - b.W;
    if (int64_t{b.Y} + b.H > designHeight) b.Y = designHeight - b.H;
    return b;
}

TObjectBox ResizedBox(const TObjectBox& box, uint8_t grabMode, TPoint p) {
    if (grabMode > kGrabBottomRight) return box;
    const int32_t right = box.X + box.W, bottom = box.Y + box.H; // grid lines
    const bool left = grabMode == kGrabTopLeft || grabMode == kGrabBottomLeft;
    const bool top = grabMode == kGrabTopLeft || grabMode == kGrabTopRight;
    TObjectBox b = box;
    if (left) {
        // The opposite edge stays fixed and one cell always remains: with X 10 and W 5, dragging
        // to 20 gives X 14 and W 1.
        b.X = std::min(p.X, right - 1);
        b.W = right - b.X;
    } else {
        b.W = std::max(1, p.X - box.X);
    }
    if (top) {
        b.Y = std::min(p.Y, bottom - 1);
        b.H = bottom - b.Y;
    } else {
        b.H = std::max(1, p.Y - box.Y);
    }
    return b;
}

} // namespace lw
