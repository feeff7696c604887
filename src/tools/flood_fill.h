#pragma once
// toolFlood (tool 11): a left press fills, at once, the connected area of
// equal full crosses under the pointer with full crosses of the current
// colour k. The release does only the dispatch's common steps; the right
// button does nothing.
//
// The region: with t the LowerColour of the pressed cell p, the design cells
// whose UpperColour and LowerColour both equal t (Diagonal ignored) that are
// connected to p through such cells by shared edges (4-connectivity; cells
// touching only at a corner are not connected). Empty when p is no design
// cell or does not match t itself (a half stitch, two different colours).
// It is found completely from the grid before the fill changes anything, and
// never reaches the extra column and row beyond the design.
//
// The fill: wait cursor; one undo group (also for an empty region); each
// cell of the region, column by column from the left, top to bottom (the
// order of the grid in memory, which keeps the fill, its Undo and its Redo
// to sequential passes), is recorded,
// gets Upper = Lower = k (Diagonal stays), has its face painted with the
// full-cross image of k where it is on the screen and its back stitches
// drawn again; Modified when the region is not empty; then every object over
// the changed cells is drawn again on top of them. Back stitches, back lines and objects are not
// changed.
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "model/design.h"
#include "model/memory.h"
#include "platform/raster/geometry.h"

namespace lw {

class TMouseDispatch;

// The region of a fill. The search marks the matching design cells in a map
// with a blocking border (so the extra column and row never take part), laid
// out column by column as the grid is, then seed-fills it from p, one span of
// a column at a time.
class TFloodRegion {
public:
    // Finds the region of a press at p in `design` (replacing an earlier
    // one); returns the number of its cells. The map's memory is kept for
    // the next search.
    int64_t Find(const TDesign& design, TPoint p);
    // Whether the design cell (x, y) is in the region found last.
    bool Contains(int32_t x, int32_t y) const {
        return x >= 0 && y >= 0 && x < width_ && y < height_ && map_[Index(x, y)] == kFilled;
    }
    // Column x of the map: cell y of the column is in the region when
    // element y is kInRegion. Valid for 0 <= x < Width() until the next Find.
    const uint8_t* ColumnMarks(int32_t x) const { return &map_[Index(x, 0)]; }
    static constexpr uint8_t kInRegion = 2;
    int64_t Count() const { return count_; }
    int32_t Width() const { return width_; }
    int32_t Height() const { return height_; }

private:
    static constexpr uint8_t kBlocked = 0, kMatching = 1, kFilled = kInRegion;
    size_t Index(int32_t x, int32_t y) const {
        return (static_cast<size_t>(x) + 1) * stride_ + static_cast<size_t>(y) + 1;
    }
    void SeedFill(int32_t x, int32_t y);

    // From the model's allocation seam: a shortage ends the fill cleanly.
    std::vector<uint8_t, TSeamAllocator<uint8_t>> map_;
    std::vector<std::pair<int32_t, int32_t>, TSeamAllocator<std::pair<int32_t, int32_t>>> seeds_;
    int32_t width_ = 0, height_ = 0;
    size_t stride_ = 0;
    int64_t count_ = 0;
};

// The fill of a press at the cell p, through the dispatch's window; the
// region's memory is `region`'s.
void FloodFill(TMouseDispatch& dispatch, TPoint p, TFloodRegion& region);

// Registers the handler of toolFlood.
void RegisterFloodFill(TMouseDispatch& dispatch);

} // namespace lw
