#include "print/symbol_outlines.h"

#include <algorithm>

#include "resources/bitmaps.h"

namespace lw {

namespace {

// Directions on the page (y downwards): right, down, left, up. One step
// clockwise is a right turn.
constexpr int kDx[4] = {1, 0, -1, 0};
constexpr int kDy[4] = {0, 1, 0, -1};

} // namespace

TSymbolOutline TraceOutline(const TBitmap& picture, uint8_t ink) {
    const int32_t w = picture.Width(), h = picture.Height();
    TSymbolOutline outline;
    outline.Side = std::max(w, h);
    if (picture.Empty()) return outline;
    auto inked = [&](int32_t x, int32_t y) {
        return picture.Contains(x, y) && picture.Pixel(x, y) == ink;
    };
    const int32_t stride = w + 1;
    // edge[(vertex * 4) + direction]: an unused boundary edge leaving the grid
    // point in that direction, with ink on its right.
    std::vector<uint8_t> edge(size_t(stride) * (h + 1) * 4, 0);
    auto at = [&](int32_t x, int32_t y, int d) -> uint8_t& {
        return edge[(size_t(y) * stride + x) * 4 + d];
    };
    int32_t edges = 0;
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x) {
            if (!inked(x, y)) continue;
            if (!inked(x, y - 1)) at(x, y, 0) = 1, ++edges;
            if (!inked(x + 1, y)) at(x + 1, y, 1) = 1, ++edges;
            if (!inked(x, y + 1)) at(x + 1, y + 1, 2) = 1, ++edges;
            if (!inked(x - 1, y)) at(x, y + 1, 3) = 1, ++edges;
        }
    for (int32_t y = 0; y <= h && edges > 0; ++y)
        for (int32_t x = 0; x <= w && edges > 0; ++x)
            for (int d0 = 0; d0 < 4; ++d0) {
                if (!at(x, y, d0)) continue;
                std::vector<TCanvasPoint> contour;
                int32_t cx = x, cy = y;
                int d = d0;
                int last = -1;
                while (at(cx, cy, d)) {
                    at(cx, cy, d) = 0;
                    --edges;
                    if (d != last) contour.push_back({double(cx), double(cy)});
                    last = d;
                    cx += kDx[d], cy += kDy[d];
                    // Each loop passes a grid point once: back at the start, it is closed.
                    if (cx == x && cy == y) break;
                    // Right turn first, so shapes touching at a corner stay apart.
                    for (int turn : {1, 0, 3}) {
                        const int next = (d + turn) % 4;
                        if (at(cx, cy, next)) {
                            d = next;
                            break;
                        }
                    }
                }
                // The start point lies inside a straight run when the walk ends
                // going the way it began.
                if (last == d0 && contour.size() > 1) contour.erase(contour.begin());
                if (contour.size() >= 3) outline.Contours.push_back(std::move(contour));
            }
    return outline;
}

std::vector<TSymbolOutline> TraceSymbolOutlines() {
    std::vector<TSymbolOutline> outlines;
    outlines.reserve(kSymbolBitmapCount);
    for (int n = 1; n <= kSymbolBitmapCount; ++n)
        outlines.push_back(TraceOutline(SymbolBitmap(n), kMonoBlack));
    return outlines;
}

} // namespace lw
