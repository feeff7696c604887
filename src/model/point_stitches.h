#pragma once
// Stitches that sit on a point rather than in a cell: French knots and beads.
// Their places are the points of the half grid: point (x, y), x in
// 0..2 * DesignWidth, y in 0..2 * DesignHeight, is grid point (x / 2, y / 2)
// when both are even, the centre of cell ((x - 1) / 2, (y - 1) / 2) when both
// are odd, and the midpoint of a cell edge otherwise. A knot takes any of
// them, a bead a cell corner or a cell centre.
//
// TPointStitches holds one kind of them, at most one a point, in a vector
// sorted by column and then row, so that a view or a block finds the stitches
// of its columns as one run. A real design has a few hundred of them; even a
// tenth of the largest design's points stays a small vector. Its memory comes
// from the model's allocation seam; the functions that grow it report a
// failure instead of throwing.
#include <cstdint>
#include <span>
#include <vector>

#include "model/memory.h"

namespace lw {

struct TPointStitch {
    int16_t X = 0, Y = 0; // half-grid point
    uint8_t Colour = 0;   // palette index, never 0 in a set
    uint8_t Size = 0;     // a bead's size in tenths of a millimetre, 0: not given; 0 for knots
    friend bool operator==(const TPointStitch&, const TPointStitch&) = default;
};

// The kinds of point stitch; the undo history stores them as they are.
enum : uint8_t { kPointKnot = 0, kPointBead = 1 };

// The order of a set: by column, then by row.
inline bool PointBefore(const TPointStitch& a, const TPointStitch& b) {
    return a.X < b.X || (a.X == b.X && a.Y < b.Y);
}

inline bool IsCellCentrePoint(int32_t x, int32_t y) {
    return (x & 1) && (y & 1);
}
inline bool IsGridCornerPoint(int32_t x, int32_t y) {
    return !(x & 1) && !(y & 1);
}
// Where a bead may sit.
inline bool IsBeadPoint(int32_t x, int32_t y) {
    return IsCellCentrePoint(x, y) || IsGridCornerPoint(x, y);
}

// The nearest half-grid point to a place in a cell grid of cells `width` by
// `height` pixels, px and py measured from the design's top-left corner;
// `beadPoints` limits it to corners and centres. Never below (0, 0); the
// caller keeps it inside the design.
struct THalfPoint {
    int32_t X, Y;
};
THalfPoint NearestHalfPoint(int32_t px, int32_t py, int32_t width, int32_t height, bool beadPoints);

class TPointStitches {
public:
    using TItems = std::vector<TPointStitch, TSeamAllocator<TPointStitch>>;

    // The stitch at point (x, y), or nullptr.
    const TPointStitch* Find(int32_t x, int32_t y) const;
    // Puts `stitch` at its point, replacing the one there. False when memory
    // for it cannot be had (the set is unchanged then).
    bool Set(const TPointStitch& stitch);
    // Makes room for `count` stitches in all, so that Set cannot fail until
    // the set holds that many; false when memory cannot be had.
    bool Reserve(int32_t count);
    // Removes the stitch at (x, y); true when there was one.
    bool Erase(int32_t x, int32_t y);
    // The stitches of columns firstX..lastX, all rows, in order.
    std::span<const TPointStitch> Columns(int32_t firstX, int32_t lastX) const;
    std::span<const TPointStitch> All() const { return {items_.data(), items_.size()}; }
    int32_t Count() const { return static_cast<int32_t>(items_.size()); }
    bool Empty() const { return items_.empty(); }
    void Clear() { items_.clear(); }
    // Takes `items` as the whole set; they must be sorted by (X, Y) with no
    // point twice (ItemsSorted).
    void Assign(TItems&& items) { items_ = std::move(items); }
    static bool ItemsSorted(std::span<const TPointStitch> items);
    // Removes every stitch for which drop(stitch) is true; never allocates.
    template <class Drop> int32_t RemoveIf(Drop&& drop) {
        const auto removed = std::erase_if(items_, drop);
        return static_cast<int32_t>(removed);
    }
    // Every stitch's colour through `map` (256 entries); a stitch mapped to
    // 0 goes.
    void MapColours(const uint8_t* map);

    friend bool operator==(const TPointStitches&, const TPointStitches&) = default;

private:
    TItems items_;
};

} // namespace lw
