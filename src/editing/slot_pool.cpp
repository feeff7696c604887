#include "editing/slot_pool.h"

#include "model/memory.h"

namespace lw {

bool TSlotPool::NewSlab() {
    auto* slab = static_cast<uint8_t*>(AllocZeroed(kSlabBytes));
    if (!slab) return false;
    std::memcpy(slab, &first_, sizeof(void*));
    first_ = slab;
    ++slabs_;
    next_ = slab + kSlabHeader;
    end_ = slab + kSlabBytes;
    return true;
}

void TSlotPool::ReleaseAll() {
    while (first_) {
        uint8_t* slab = first_;
        std::memcpy(&first_, slab, sizeof(void*));
        Release(slab);
    }
    slabs_ = 0;
    free_ = nullptr;
    next_ = end_ = nullptr;
}

} // namespace lw
