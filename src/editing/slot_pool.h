#pragma once
// TSlotPool: fixed-size slots for small collection items that are made and
// freed in great numbers (undo records, block-buffer items), so that they do
// not each cost a general heap allocation.
//
// Slots are carved in order from 64 KiB slabs taken from the model's
// allocation seam (model/memory.h), so the seam's failure plan also makes slot
// allocation fail. Freed slots go on one free list (linked through their first
// word, the destroyed item's table pointer) and are handed out again first.
// The slabs stay with the pool (its high-water mark) until its last slot is
// freed, then they are all given back.
//
// An item class routes its `operator new (std::nothrow)` and `operator delete`
// to a pool of its size; Allocate yields nullptr when no slab can be had. A
// pool belongs to the user-interface thread, like the rest of the model; it is
// not thread-safe. Pools are meant to be `constinit` globals.
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace lw {

class TSlotPool {
public:
    static constexpr std::size_t kSlabBytes = 64 * 1024;
    static constexpr std::size_t kSlabHeader = 16; // link to the next slab

    // slotBytes: at least the size of a pointer, and a multiple of 8.
    explicit constexpr TSlotPool(std::size_t slotBytes) : slotBytes_(slotBytes) {}

    // Inline: recording a flood fill or copying a block allocates per cell.
    void* Allocate() {
        void* slot = free_;
        if (slot) {
            std::memcpy(&free_, slot, sizeof(void*));
        } else {
            if (std::size_t(end_ - next_) < slotBytes_ && !NewSlab()) return nullptr;
            slot = next_;
            next_ += slotBytes_;
        }
        ++live_;
        return slot;
    }

    void Free(void* slot) {
        std::memcpy(slot, &free_, sizeof(void*));
        free_ = slot;
        if (--live_ == 0) ReleaseAll();
    }

    std::size_t SlotBytes() const { return slotBytes_; }
    // Slab memory held now.
    std::size_t Bytes() const { return slabs_ * kSlabBytes; }
    // Slots handed out and not yet freed.
    int64_t Live() const { return live_; }

private:
    bool NewSlab();
    void ReleaseAll();

    const std::size_t slotBytes_;
    void* free_ = nullptr;
    uint8_t* next_ = nullptr; // untouched part of the newest slab
    uint8_t* end_ = nullptr;
    uint8_t* first_ = nullptr; // newest slab; each links to the one before
    std::size_t slabs_ = 0;
    int64_t live_ = 0;
};

} // namespace lw
