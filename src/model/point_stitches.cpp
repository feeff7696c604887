#include "model/point_stitches.h"

#include <algorithm>
#include <new>

namespace lw {
namespace {

// PointBefore for a point given by coordinates, which may lie outside
// a design (and outside int16).
bool Before(const TPointStitch& a, int32_t x, int32_t y) {
    return a.X < x || (a.X == x && a.Y < y);
}

// The nearest half-cell line to pixel p, for cells `cell` pixels wide:
// round(2p / cell), never below 0.
int32_t NearestHalf(int32_t p, int32_t cell) {
    if (cell <= 0 || p <= 0) return 0;
    return static_cast<int32_t>((4 * static_cast<int64_t>(p) + cell) /
                                (2 * static_cast<int64_t>(cell)));
}

} // namespace

THalfPoint NearestHalfPoint(int32_t px, int32_t py, int32_t width, int32_t height,
                            bool beadPoints) {
    const int32_t x = NearestHalf(px, width);
    const int32_t y = NearestHalf(py, height);
    if (!beadPoints || IsBeadPoint(x, y)) return {x, y};
    // A point of mixed parity is an edge midpoint: of the corner and centre
    // points around it take the nearest, measured in pixels.
    const auto distance = [&](int32_t hx, int32_t hy) {
        const int64_t dx = 2 * static_cast<int64_t>(px) - static_cast<int64_t>(hx) * width;
        const int64_t dy = 2 * static_cast<int64_t>(py) - static_cast<int64_t>(hy) * height;
        return dx * dx + dy * dy;
    };
    THalfPoint best{-1, -1};
    int64_t bestDistance = 0;
    for (int32_t dx = -1; dx <= 1; ++dx)
        for (int32_t dy = -1; dy <= 1; ++dy) {
            const int32_t hx = x + dx, hy = y + dy;
            if (hx < 0 || hy < 0 || !IsBeadPoint(hx, hy)) continue;
            const int64_t d = distance(hx, hy);
            if (best.X < 0 || d < bestDistance) {
                best = {hx, hy};
                bestDistance = d;
            }
        }
    return best;
}

const TPointStitch* TPointStitches::Find(int32_t x, int32_t y) const {
    const auto at = std::lower_bound(items_.begin(), items_.end(), 0,
                                     [&](const TPointStitch& s, int) { return Before(s, x, y); });
    return at != items_.end() && at->X == x && at->Y == y ? &*at : nullptr;
}

bool TPointStitches::Set(const TPointStitch& stitch) {
    const auto at =
        std::lower_bound(items_.begin(), items_.end(), 0,
                         [&](const TPointStitch& s, int) { return Before(s, stitch.X, stitch.Y); });
    if (at != items_.end() && at->X == stitch.X && at->Y == stitch.Y) {
        *at = stitch;
        return true;
    }
    try {
        items_.insert(at, stitch);
    } catch (const std::bad_alloc&) {
        return false;
    }
    return true;
}

bool TPointStitches::Reserve(int32_t count) {
    try {
        items_.reserve(static_cast<size_t>(std::max(count, 0)));
    } catch (const std::bad_alloc&) {
        return false;
    }
    return true;
}

bool TPointStitches::Erase(int32_t x, int32_t y) {
    const TPointStitch* found = Find(x, y);
    if (!found) return false;
    items_.erase(items_.begin() + (found - items_.data()));
    return true;
}

std::span<const TPointStitch> TPointStitches::Columns(int32_t firstX, int32_t lastX) const {
    if (lastX < firstX) return {};
    const auto first = std::lower_bound(items_.begin(), items_.end(), firstX,
                                        [](const TPointStitch& s, int32_t x) { return s.X < x; });
    const auto last = std::upper_bound(first, items_.end(), lastX,
                                       [](int32_t x, const TPointStitch& s) { return x < s.X; });
    return {items_.data() + (first - items_.begin()), static_cast<size_t>(last - first)};
}

bool TPointStitches::ItemsSorted(std::span<const TPointStitch> items) {
    for (size_t i = 1; i < items.size(); ++i)
        if (!PointBefore(items[i - 1], items[i])) return false;
    return true;
}

void TPointStitches::MapColours(const uint8_t* map) {
    for (TPointStitch& s : items_)
        s.Colour = map[s.Colour];
    std::erase_if(items_, [](const TPointStitch& s) { return s.Colour == 0; });
}

} // namespace lw
