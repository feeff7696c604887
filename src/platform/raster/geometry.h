#pragma once
// Integer points, sizes and rectangles of the raster device. A rectangle is
// half-open: it holds the pixels Left <= x < Right, Top <= y < Bottom, so its
// right and bottom edges are exclusive (as GDI's RECT).
#include <algorithm>
#include <cstdint>

namespace lw {

struct TPoint {
    int32_t X = 0;
    int32_t Y = 0;
    bool operator==(const TPoint&) const = default;
};

struct TSize {
    int32_t Width = 0;
    int32_t Height = 0;
    bool operator==(const TSize&) const = default;
};

struct TRect {
    int32_t Left = 0;
    int32_t Top = 0;
    int32_t Right = 0;
    int32_t Bottom = 0;

    static constexpr TRect FromSize(int32_t x, int32_t y, int32_t w, int32_t h) {
        return {x, y, x + w, y + h};
    }
    constexpr int32_t Width() const { return Right - Left; }
    constexpr int32_t Height() const { return Bottom - Top; }
    // True when the rectangle holds no pixel (also when it is inverted).
    constexpr bool IsEmpty() const { return Right <= Left || Bottom <= Top; }
    constexpr bool Empty() const { return IsEmpty(); }
    constexpr bool Contains(int32_t x, int32_t y) const {
        return x >= Left && x < Right && y >= Top && y < Bottom;
    }
    constexpr bool Contains(TPoint p) const { return Contains(p.X, p.Y); }
    constexpr TRect Offset(int32_t dx, int32_t dy) const {
        return {Left + dx, Top + dy, Right + dx, Bottom + dy};
    }
    constexpr TRect Inflate(int32_t dx, int32_t dy) const {
        return {Left - dx, Top - dy, Right + dx, Bottom + dy};
    }
    // Swaps Left/Right and Top/Bottom where they are reversed.
    constexpr TRect Normalised() const {
        return {std::min(Left, Right), std::min(Top, Bottom), std::max(Left, Right),
                std::max(Top, Bottom)};
    }
    // The common part; an empty result has Right <= Left or Bottom <= Top.
    constexpr TRect Intersect(const TRect& o) const {
        return {std::max(Left, o.Left), std::max(Top, o.Top), std::min(Right, o.Right),
                std::min(Bottom, o.Bottom)};
    }
    // The smallest rectangle holding both; an empty operand is ignored.
    constexpr TRect Union(const TRect& o) const {
        if (IsEmpty()) return o;
        if (o.IsEmpty()) return *this;
        return {std::min(Left, o.Left), std::min(Top, o.Top), std::max(Right, o.Right),
                std::max(Bottom, o.Bottom)};
    }
    bool operator==(const TRect&) const = default;
};

} // namespace lw
