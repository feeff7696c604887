#pragma once
// TCellArray: a two-dimensional array of fixed-size elements in one
// contiguous, zero-filled block. Element (I, J) starts at byte
// ElemSize * (I * Count2 + J): the second index varies fastest. The design
// uses I for the column and J for the row, so each column is one run.
//
// There are two kinds, chosen only by size at creation: compact (a block of
// at most 65,535 bytes) and large. Both address elements identically, so At()
// is one inline computation shared by both; only creation and release differ.
// The block comes from the model's allocation seam (model/memory.h).
#include <cstddef>
#include <cstdint>
#include <memory>

namespace lw {

inline constexpr uint32_t kCompactCellArrayLimit = 65535;

class TCellArray {
public:
    virtual ~TCellArray(); // releases the block (Done)

    // Address of element (i, j). No bounds check: callers keep the indices
    // inside the extents.
    uint8_t* At(int32_t i, int32_t j) { return base_ + Offset(i, j); }
    const uint8_t* At(int32_t i, int32_t j) const { return base_ + Offset(i, j); }

    // Start of the block: column i of a design grid is the run of Count2()
    // elements at Data() + ElemSize() * i * Count2(). For hot loops.
    uint8_t* Data() { return base_; }
    const uint8_t* Data() const { return base_; }

    uint16_t ElemSize() const { return elemSize_; }
    int32_t Count1() const { return count1_; }
    int32_t Count2() const { return count2_; }
    size_t ByteSize() const;            // ElemSize * Count1 * Count2
    virtual bool IsCompact() const = 0; // the block is at most 65,535 bytes

protected:
    size_t Offset(int32_t i, int32_t j) const {
        return static_cast<size_t>(elemSize_) *
               (static_cast<size_t>(i) * static_cast<size_t>(count2_) + static_cast<size_t>(j));
    }
    TCellArray(uint8_t* base, uint16_t elemSize, int32_t count1, int32_t count2);
    uint8_t* base_;

private:
    uint16_t elemSize_;
    int32_t count1_;
    int32_t count2_;
};

// A new zero-filled array, or nullptr when memory cannot be had for either kind
// (nothing stays allocated then). A block of at most 65,535 bytes is tried as
// a compact array first; when that allocation fails, or the block is larger,
// a large array is tried. Negative extents, an element size of 0 and sizes
// that do not fit in memory's address range yield nullptr.
std::unique_ptr<TCellArray> NewCellArray(uint16_t elemSize, int32_t count1, int32_t count2);

} // namespace lw
