#pragma once
// THugeCollection: an ordered, growable list of owned items with 32-bit
// indexes. The item array is one contiguous block of pointers that grows
// linearly by Delta slots. Errors are reported through the virtual Error(),
// which stores the code; a subclass may override it to make room and ask the
// caller to retry an insert (see RetryRequested in the undo list).
//
// Error codes: -1 index below 0, -2 index above the upper bound, -3 the
// storage could not grow (info = Limit + Delta), -4 AtDelete on an empty list.
#include <cstdint>
#include <memory>

namespace lw {

// Base of everything a collection holds; the collection destroys its items.
class TCollectionItem {
public:
    virtual ~TCollectionItem() = default;
};

class THugeCollection {
public:
    // Init: nullptr when the first storage cannot be allocated.
    static std::unique_ptr<THugeCollection> Init(int32_t limit, int32_t delta);
    virtual ~THugeCollection(); // Done: FreeAll, then release the storage

    THugeCollection(const THugeCollection&) = delete;
    THugeCollection& operator=(const THugeCollection&) = delete;

    TCollectionItem* At(int32_t index);
    void AtInsert(int32_t index, TCollectionItem* item);
    void AtDelete(int32_t index); // does not destroy the item
    void AtFree(int32_t index);
    void Delete(TCollectionItem* item);
    void Free(TCollectionItem* item);
    void FreeAll(); // Count := 0; Limit and storage kept

    virtual void Error(int32_t code, int32_t info);
    virtual void FreeItem(TCollectionItem* item);
    virtual int32_t IndexOf(const TCollectionItem* item) const;
    virtual void Insert(TCollectionItem* item); // append
    virtual bool SetLimit(int32_t newLimit);

    // Calls action(item) for slots 0, 1, ... re-reading Count before each step.
    template <class Action> void ForEach(Action&& action) {
        for (int32_t i = 0; i < count_; ++i) action(items_[i]);
    }

    int32_t Count() const { return count_; }
    int32_t Limit() const { return limit_; }
    int32_t Delta() const { return delta_; }
    int32_t ErrorCode() const { return errorCode_; }
    int32_t ErrorInfo() const { return errorInfo_; }
    // Unchecked slot access for hot loops; index in 0..Count-1.
    TCollectionItem* Item(int32_t index) const { return items_[index]; }

protected:
    explicit THugeCollection(int32_t delta);
    // Shared index check: ErrorCode := 0, then Error(-1/-2) when out of 0..upper.
    bool CheckIndex(int32_t index, int32_t upper);

private:
    TCollectionItem** items_ = nullptr;
    int32_t count_ = 0;
    int32_t limit_ = 0;
    int32_t delta_ = 0;
    int32_t errorCode_ = 0;
    int32_t errorInfo_ = 0;
};

} // namespace lw
