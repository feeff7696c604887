#include "editing/block_geometry.h"

#include <utility>

namespace lw {
namespace {

int32_t FloorDiv(int32_t a, int32_t b) {
    int32_t q = a / b;
    if (a % b != 0 && (a < 0) != (b < 0)) --q;
    return q;
}

// The grid line at or before v.
int32_t LineAtOrBefore(int32_t v, int32_t step) {
    return FloorDiv(v, step) * step;
}

// The nearest grid line; exactly half-way goes to the next one.
int32_t NearestLine(int32_t v, int32_t step) {
    return FloorDiv(2 * v + step, 2 * step) * step;
}

} // namespace

TRect SnapBlockRect(const TRect& drag, int32_t w, int32_t h) {
    if (w <= 0 || h <= 0) return drag;
    int32_t left = LineAtOrBefore(drag.Left, w);
    int32_t top = LineAtOrBefore(drag.Top, h);
    int32_t right = NearestLine(drag.Right, w);
    int32_t bottom = NearestLine(drag.Bottom, h);
    if (bottom < top) std::swap(top, bottom);
    if (right < left) std::swap(left, right);
    if (top == bottom) bottom = top + h;
    if (left == right) right = left + w;
    return {left + 1, top + 1, right - 1, bottom - 1};
}

TRect BlockWindowToDesign(const TRect& r, const TBlockView& v) {
    const int32_t dx = v.XPos * v.CellWidth - v.GridMargin;
    const int32_t dy = v.YPos * v.CellHeight;
    return r.Offset(dx, dy);
}

TRect BlockDesignToWindow(const TRect& r, const TBlockView& v) {
    const int32_t dx = v.XPos * v.CellWidth - v.GridMargin;
    const int32_t dy = v.YPos * v.CellHeight;
    return r.Offset(-dx, -dy);
}

TBlockRange BlockCells(const TRect& r, int32_t cellWidth, int32_t cellHeight) {
    if (cellWidth <= 0 || cellHeight <= 0) return {};
    return {FloorDiv(r.Left, cellWidth), FloorDiv(r.Top, cellHeight), FloorDiv(r.Right, cellWidth),
            FloorDiv(r.Bottom, cellHeight)};
}

} // namespace lw
