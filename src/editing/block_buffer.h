#pragma once
// The block buffer: the program's own clipboard for a rectangle of stitch
// cells and their back-stitch masks (the system clipboard is not used), with
// the part stitches of its cells and the knots and beads on its points. The
// design window owns one for the whole run; it survives New, Open and size
// changes and is replaced only by Copy (or Cut). Back lines and objects are
// never part of it.
//
// It is two THugeCollections:
//   cell buffer  TBlockCell: UpperColour, LowerColour, Diagonal, DX, DY
//   mask buffer  TBlockMask: Mask, DX, DY
// with DX, DY the offsets from the copied block's top-left cell. The cell
// buffer holds an item for every cell of the block, the mask buffer only for
// cells whose mask is not 0; both in row order (first row first, each row
// left to right). At start-up the cell buffer is empty (limit 1, delta 1000)
// and the mask buffer absent; an absent buffer counts as empty.
//
// Items are objects with a virtual destructor owned by their collection, like
// every collection item. Both kinds are 16 bytes and come from one pool of
// fixed-size slots (editing/slot_pool.h) rather than the general heap: a full
// 1200 x 800 block is 960,000 of them. They are created only with
// `new (std::nothrow)` (nullptr when no slot can be had).
//
// Part stitches, knots and beads are few in a real design and absent from
// most: they are kept in plain vectors beside the collections, holding only
// what the block has. A part item is a non-empty TPartCell with its cell's
// offsets; a knot or bead keeps its point as offsets on the half grid from
// the block's top-left corner (2 * x1, 2 * y1). The block's points are those
// of its closed rectangle, its boundary included.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <span>
#include <vector>

#include "editing/slot_pool.h"
#include "model/design.h"
#include "model/huge_collection.h"
#include "model/memory.h"
#include "model/part_stitches.h"
#include "model/point_stitches.h"

namespace lw {

// A rectangle of cells: columns X1..X2 and rows Y1..Y2, both ends included.
// Empty when X2 < X1 or Y2 < Y1.
struct TBlockRange {
    int32_t X1 = 0;
    int32_t Y1 = 0;
    int32_t X2 = -1;
    int32_t Y2 = -1;

    bool IsEmpty() const { return X2 < X1 || Y2 < Y1; }
    int32_t Columns() const { return IsEmpty() ? 0 : X2 - X1 + 1; }
    int32_t Rows() const { return IsEmpty() ? 0 : Y2 - Y1 + 1; }
    bool operator==(const TBlockRange&) const = default;
};

// The half-grid points of the closed rectangle around the cells of a block:
// its corners, edges and centres, the block's boundary included.
struct THalfRange {
    int32_t X1, Y1, X2, Y2;
    bool Contains(int32_t x, int32_t y) const { return x >= X1 && x <= X2 && y >= Y1 && y <= Y2; }
};
inline THalfRange HalfPointsOf(const TBlockRange& r) {
    return {2 * r.X1, 2 * r.Y1, 2 * r.X2 + 2, 2 * r.Y2 + 2};
}

// The part of `range` that holds cells of the design (0..DesignWidth - 1 by
// 0..DesignHeight - 1); empty when they do not meet.
TBlockRange ClipToDesign(const TBlockRange& range, const TDesign& design);

// One stitch cell of the block buffer; DX, DY are its offsets from the copied
// block's top-left cell.
class TBlockCell final : public TCollectionItem {
public:
    TBlockCell(uint8_t upper, uint8_t lower, uint8_t diagonal, int16_t dx, int16_t dy) noexcept
        : UpperColour(upper), LowerColour(lower), Diagonal(diagonal), DX(dx), DY(dy) {}

    uint8_t UpperColour;
    uint8_t LowerColour;
    uint8_t Diagonal;
    int16_t DX;
    int16_t DY;

    static void* operator new(std::size_t size, const std::nothrow_t&) noexcept;
    static void operator delete(void* p, std::size_t size) noexcept;
};

// One back-stitch mask of the block buffer (never 0); DX, DY as in TBlockCell.
class TBlockMask final : public TCollectionItem {
public:
    TBlockMask(uint8_t mask, int16_t dx, int16_t dy) noexcept : Mask(mask), DX(dx), DY(dy) {}

    uint8_t Mask;
    int16_t DX;
    int16_t DY;

    static void* operator new(std::size_t size, const std::nothrow_t&) noexcept;
    static void operator delete(void* p, std::size_t size) noexcept;
};

// The part stitches of one cell of the block buffer (never empty).
struct TBlockPart {
    TPartCell Cell;
    int16_t DX;
    int16_t DY;
};

// What a block command did.
enum class TBlockResult : uint8_t {
    Done,     // carried out
    Nothing,  // nothing to do (no cell of the block lies in the design)
    NoMemory, // memory could not be had; what that means is said per command
};

class TBlockBuffer {
public:
    // The start-up state: an empty cell buffer (limit 1, delta 1000), no mask
    // buffer. When even the empty cell buffer cannot be had it is absent,
    // which counts as empty.
    TBlockBuffer();
    ~TBlockBuffer();
    TBlockBuffer(const TBlockBuffer&) = delete;
    TBlockBuffer& operator=(const TBlockBuffer&) = delete;

    // Replaces the buffer by the cells of `range` clipped to the design:
    // the current buffers are destroyed first; the cell buffer is made with
    // limit R x C and delta 100, where R and C are the differences of the
    // last and first row and column (a one-cell block starts at limit 0 and
    // grows on its first append); the mask buffer likewise. Changes nothing
    // in the design and records nothing.
    //
    // The part stitches of the range's cells go to Parts() in the grid's
    // order (column by column, each top to bottom), the knots and beads of
    // its closed rectangle to Knots() and Beads() in the sets' order.
    //
    // NoMemory: a buffer or an item could not be had. Both buffers are then
    // absent and the others empty (the buffer is empty), never partly
    // filled: a partial buffer would paste a wrong block. Nothing: the range
    // holds no design cell; the buffer is left as it was.
    TBlockResult Copy(const TDesign& design, const TBlockRange& range);

    // Destroys both buffers (both absent, empty) and empties the others.
    void Clear();

    // The buffers; null when absent.
    THugeCollection* Cells() const { return cells_.get(); }
    THugeCollection* Masks() const { return masks_.get(); }
    // True when the cell buffer is absent or holds no item.
    bool IsEmpty() const { return !cells_ || cells_->Count() == 0; }
    int32_t CellCount() const { return cells_ ? cells_->Count() : 0; }
    int32_t MaskCount() const { return masks_ ? masks_->Count() : 0; }
    const TBlockCell& Cell(int32_t i) const { return *static_cast<TBlockCell*>(cells_->Item(i)); }
    const TBlockMask& Mask(int32_t i) const { return *static_cast<TBlockMask*>(masks_->Item(i)); }
    // The copied block's size in cells (0 x 0 when empty).
    int32_t Columns() const { return columns_; }
    int32_t Rows() const { return rows_; }
    std::span<const TBlockPart> Parts() const { return parts_; }
    // X and Y: offsets on the half grid from the block's top-left corner.
    std::span<const TPointStitch> Knots() const { return knots_; }
    std::span<const TPointStitch> Beads() const { return beads_; }

    // Memory the buffer holds: its items' slots, both pointer arrays and
    // the vectors of part stitches and points.
    std::size_t Bytes() const;

    using TParts = std::vector<TBlockPart, TSeamAllocator<TBlockPart>>;

private:
    std::unique_ptr<THugeCollection> cells_;
    std::unique_ptr<THugeCollection> masks_;
    int32_t columns_ = 0, rows_ = 0;
    TParts parts_;
    TPointStitches::TItems knots_, beads_;
};

namespace detail {
extern constinit TSlotPool gBlockItemPool;
} // namespace detail

inline void* TBlockCell::operator new(std::size_t size, const std::nothrow_t&) noexcept {
    return size == sizeof(TBlockCell) ? detail::gBlockItemPool.Allocate() : nullptr;
}
inline void TBlockCell::operator delete(void* p, std::size_t) noexcept {
    if (p) detail::gBlockItemPool.Free(p);
}
inline void* TBlockMask::operator new(std::size_t size, const std::nothrow_t&) noexcept {
    return size == sizeof(TBlockMask) ? detail::gBlockItemPool.Allocate() : nullptr;
}
inline void TBlockMask::operator delete(void* p, std::size_t) noexcept {
    if (p) detail::gBlockItemPool.Free(p);
}

// ---- Pool figures, for benchmarks and tests -------------------------------
// Slab memory of the block items' pool now, and the items alive.
std::size_t BlockItemPoolBytes();
int64_t BlockItemCount();

} // namespace lw
