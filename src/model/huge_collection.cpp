/*
 * Keeps an ordered array of item pointers in which slots below count_ are in use and limit_ slots
 * are allocated. Both inserts go through Grow when the two are equal, and Grow and Init get their
 * storage from SetLimit. Removal closes the gap by shifting and leaves the limit alone. Failures
 * pass through the virtual Error, whose override can change the collection in the middle of an
 * insert.
 */
#include "model/huge_collection.h"

#include <cstring>
#include <limits>
#include <new>

#include "model/memory.h"

namespace lw {

THugeCollection::THugeCollection(int32_t delta) : delta_(delta) {}

std::unique_ptr<THugeCollection> THugeCollection::Init(int32_t limit, int32_t delta) {
    std::unique_ptr<THugeCollection> collection(new (std::nothrow) THugeCollection(delta));
    if (!collection || !collection->SetLimit(limit)) return nullptr;
    return collection;
}

THugeCollection::~THugeCollection() {
    FreeAll();
    Release(items_);
}

// Callers pass count_ - 1 to access a slot and count_ to insert, so At(0) on an empty collection
// compares 0 with -1 and reports -2.
bool THugeCollection::CheckIndex(int32_t index, int32_t upper) {
    errorCode_ = 0;
    if (index < 0)
        Error(-1, index);
    else if (index > upper)
        Error(-2, index);
    return errorCode_ == 0;
}

void THugeCollection::Error(int32_t code, int32_t info) {
    errorCode_ = code;
    errorInfo_ = info;
}

TCollectionItem* THugeCollection::At(int32_t index) {
    if (!CheckIndex(index, count_ - 1)) return nullptr;
    return items_[index];
}

bool THugeCollection::Grow() {
    for (;;) {
        // Added in 64 bits so that a limit near the int32 maximum cannot wrap around.
        const int64_t wanted = int64_t{limit_} + delta_;
        // A Delta of 0 or less cannot make room; that is a growth failure too.
        if (delta_ > 0 && wanted <= std::numeric_limits<int32_t>::max() &&
            SetLimit(static_cast<int32_t>(wanted)))
            return true;
        // Cleared before the call, so only a request made during this Error counts.
        retryGrowth_ = false;
        Error(-3, wanted > std::numeric_limits<int32_t>::max() ? std::numeric_limits<int32_t>::max()
                                                               : static_cast<int32_t>(wanted));
        if (!retryGrowth_) return false;
        retryGrowth_ = false;
        errorCode_ = 0;
        // The handler may have made room by removing items.
        if (count_ < limit_) return true;
    }
}

bool THugeCollection::AtInsert(int32_t index, TCollectionItem* item) {
    if (!CheckIndex(index, count_)) return false;
    if (count_ == limit_ && !Grow()) return false;
    // Checked again because Grow may have run the handler: with 10 items and index 10, removing
    // one leaves 9, and storing at 10 would leave a gap.
    if (index > count_) {
        // The room-making handler removed the slot the caller named.
        Error(-2, index);
        return false;
    }
    if (index < count_)
        std::memmove(items_ + index + 1, items_ + index,
                     sizeof(TCollectionItem*) * static_cast<size_t>(count_ - index));
    items_[index] = item;
    ++count_;
    return true;
}

bool THugeCollection::Insert(TCollectionItem* item) {
    errorCode_ = 0;
    if (count_ == limit_ && !Grow()) return false;
    items_[count_++] = item;
    return true;
}

bool THugeCollection::AtDelete(int32_t index) {
    if (count_ == 0) {
        Error(-4, index);
        return false;
    }
    if (!CheckIndex(index, count_ - 1)) return false;
    // Moves nothing when the last slot is deleted.
    std::memmove(items_ + index, items_ + index + 1,
                 sizeof(TCollectionItem*) * static_cast<size_t>(count_ - 1 - index));
    items_[--count_] = nullptr;
    return true;
}

// The item is fetched first, since AtDelete drops the pointer. A bad index is reported by both
// calls; on an empty collection the code ends as -4.
void THugeCollection::AtFree(int32_t index) {
    TCollectionItem* item = At(index);
    if (AtDelete(index)) FreeItem(item);
}

int32_t THugeCollection::IndexOf(const TCollectionItem* item) const {
    for (int32_t i = 0; i < count_; ++i)
        if (items_[i] == item) return i;
    return -1;
}

bool THugeCollection::Delete(TCollectionItem* item) {
    // An absent item arrives as index -1 and fails there with -1, or with -4 when the collection
    // is empty.
    return AtDelete(IndexOf(item));
}

void THugeCollection::Free(TCollectionItem* item) {
    if (Delete(item)) FreeItem(item);
}

void THugeCollection::FreeItem(TCollectionItem* item) {
    delete item;
}

void THugeCollection::FreeAll() {
    for (int32_t i = 0; i < count_; ++i) {
        TCollectionItem* item = items_[i];
        // Cleared before the item is destroyed, so its destructor cannot find a dangling pointer
        // in this slot.
        items_[i] = nullptr;
        if (item) FreeItem(item);
    }
    count_ = 0;
}

bool THugeCollection::SetLimit(int32_t newLimit) {
    if (newLimit == limit_) return true;
    // Shrinking below count_ would cut off items that are still owned.
    if (newLimit < 0 || newLimit < count_) return false;
    if (newLimit == 0) {
        Release(items_);
        items_ = nullptr;
        limit_ = 0;
        return true;
    }
    const size_t slot = sizeof(TCollectionItem*);
    void* storage = ReallocZeroTail(items_, slot * static_cast<size_t>(limit_),
                                    slot * static_cast<size_t>(newLimit));
    if (!storage) return false;
    // Stored only after success, as the block may have moved.
    items_ = static_cast<TCollectionItem**>(storage);
    limit_ = newLimit;
    return true;
}

} // namespace lw
