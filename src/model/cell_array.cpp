#include "model/cell_array.h"

#include <limits>
#include <new>

#include "model/memory.h"

namespace lw {
namespace {

// The two kinds differ only in their size class; they address alike.
class TCompactCellArray final : public TCellArray {
public:
    TCompactCellArray(uint8_t* base, uint16_t elemSize, int32_t count1, int32_t count2)
        : TCellArray(base, elemSize, count1, count2) {}
    bool IsCompact() const override { return true; }
};

class TLargeCellArray final : public TCellArray {
public:
    TLargeCellArray(uint8_t* base, uint16_t elemSize, int32_t count1, int32_t count2)
        : TCellArray(base, elemSize, count1, count2) {}
    bool IsCompact() const override { return false; }
};

template <class Kind>
std::unique_ptr<TCellArray> Make(size_t bytes, uint16_t elemSize, int32_t count1, int32_t count2) {
    auto* block = static_cast<uint8_t*>(AllocZeroed(bytes));
    if (!block) return nullptr;
    // From here the array owns the block; if the object itself cannot be
    // made, the block must go back.
    auto* array = new (std::nothrow) Kind(block, elemSize, count1, count2);
    if (!array) {
        Release(block);
        return nullptr;
    }
    return std::unique_ptr<TCellArray>(array);
}

} // namespace

TCellArray::TCellArray(uint8_t* base, uint16_t elemSize, int32_t count1, int32_t count2)
    : base_(base), elemSize_(elemSize), count1_(count1), count2_(count2) {}

TCellArray::~TCellArray() {
    Release(base_);
}

size_t TCellArray::ByteSize() const {
    return static_cast<size_t>(elemSize_) * static_cast<size_t>(count1_) *
           static_cast<size_t>(count2_);
}

std::unique_ptr<TCellArray> NewCellArray(uint16_t elemSize, int32_t count1, int32_t count2) {
    if (elemSize == 0 || count1 < 0 || count2 < 0) return nullptr;
    // 64-bit product: a 32-bit one could wrap a huge request into a small block.
    const uint64_t bytes = uint64_t{elemSize} * uint64_t(count1) * uint64_t(count2);
    if (bytes > std::numeric_limits<size_t>::max() / 2) return nullptr;
    const auto size = static_cast<size_t>(bytes);
    if (bytes <= kCompactCellArrayLimit) {
        if (auto array = Make<TCompactCellArray>(size, elemSize, count1, count2)) return array;
    }
    return Make<TLargeCellArray>(size, elemSize, count1, count2);
}

} // namespace lw
