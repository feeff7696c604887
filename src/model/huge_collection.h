#pragma once
// THugeCollection: an ordered, growable list of owned items with 32-bit
// indexes. The item array is one contiguous block of pointers (from the
// model's allocation seam, model/memory.h) that grows linearly by Delta
// slots, never by doubling; new slots are nil. Items are destroyed by the
// collection (FreeItem, FreeAll, the destructor) through their virtual
// destructor. Slots may hold nil.
//
// Errors are reported through the virtual Error(code, info), which stores
// them in ErrorCode/ErrorInfo; nothing is shown and nothing throws.
//   -1 an index below 0                     info: the index
//   -2 an index above the upper bound       info: the index
//   -3 the storage could not grow           info: the limit asked for, Limit + Delta
//   -4 AtDelete on an empty collection      info: the index
// Every checked operation starts by setting ErrorCode to 0, so ErrorCode()
// tells whether the last operation succeeded.
//
// Making room on -3 (for subclasses such as the undo list): an override of
// Error that, for code -3, frees memory (for example its own oldest items
// with AtFree) may call RetryGrowth(). The insert then tries to grow again;
// if growth fails once more Error(-3) is called again, and so on until the
// handler stops asking. A handler must ask only when it really freed
// something, so the loop ends. If the handler removed items so that the slot
// asked for no longer exists, AtInsert fails with -2; Insert (append) always
// appends at the new end. After a retry that succeeds, ErrorCode is 0.
//
// Subclassing: the constructor is protected; a subclass constructs itself,
// then calls SetLimit(initial limit) and treats false as "no object". The
// base destructor runs FreeAll with the base FreeItem (virtual calls do not
// reach a subclass during destruction): a subclass that overrides FreeItem
// calls FreeAll() in its own destructor.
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
    // Init: an empty collection with `limit` slots (no storage when 0) that
    // grows by `delta`; nullptr when the storage or the object cannot be
    // allocated, or `limit` is negative.
    static std::unique_ptr<THugeCollection> Init(int32_t limit, int32_t delta);
    virtual ~THugeCollection(); // Done: FreeAll, then release the storage

    THugeCollection(const THugeCollection&) = delete;
    THugeCollection& operator=(const THugeCollection&) = delete;

    // The item in slot 0..Count-1, or nullptr after an index error (-1/-2).
    TCollectionItem* At(int32_t index);
    // Index 0..Count. Grows by Delta when full, moves the slots from index up
    // by one and stores the item. True when inserted; the collection then
    // owns the item. On false (-1, -2, -3) nothing changed and the caller
    // still owns the item.
    bool AtInsert(int32_t index, TCollectionItem* item);
    // Index 0..Count-1; -4 when empty. Removes the slot; the item is not
    // destroyed. True when removed.
    bool AtDelete(int32_t index);
    // At, AtDelete, then FreeItem.
    void AtFree(int32_t index);
    // AtDelete(IndexOf(item)); -1 when the item is absent.
    bool Delete(TCollectionItem* item);
    // Delete, then FreeItem — only when the item was found, so that an item
    // the collection does not hold is never destroyed by it.
    void Free(TCollectionItem* item);
    // FreeItem of every non-nil item, Count := 0; Limit and storage kept.
    void FreeAll();

    virtual void Error(int32_t code, int32_t info);
    virtual void FreeItem(TCollectionItem* item);               // destroys a non-nil item
    virtual int32_t IndexOf(const TCollectionItem* item) const; // -1 when absent
    virtual bool Insert(TCollectionItem* item);                 // append; as AtInsert(Count, item)
    // Resizes the storage to newLimit slots, keeping the items; new slots
    // are nil; 0 releases the storage. False (nothing changed) when memory
    // cannot be had, or newLimit is negative or below Count.
    virtual bool SetLimit(int32_t newLimit);

    // Appends an owned item. Returns it, or nullptr when it could not be
    // inserted (it is destroyed then, so nothing leaks).
    template <class T> T* Append(std::unique_ptr<T> item) {
        T* raw = item.get();
        if (!Insert(raw)) return nullptr;
        item.release();
        return raw;
    }

    // Calls action(item) for slots 0, 1, ... in order, re-reading Count (and
    // the storage) before each step, so the action may insert or delete.
    template <class Action> void ForEach(Action&& action) {
        for (int32_t i = 0; i < count_; ++i)
            action(items_[i]);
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
    // ErrorCode := 0, then Error(-1) below 0 or Error(-2) above `upper`;
    // true when ErrorCode is still 0.
    bool CheckIndex(int32_t index, int32_t upper);
    // From an Error(-3) override, after freeing memory: try the growth again.
    void RetryGrowth() { retryGrowth_ = true; }

private:
    // Makes room for one more item; false after Error(-3) without a retry.
    bool Grow();

    TCollectionItem** items_ = nullptr;
    int32_t count_ = 0;
    int32_t limit_ = 0;
    int32_t delta_ = 0;
    int32_t errorCode_ = 0;
    int32_t errorInfo_ = 0;
    bool retryGrowth_ = false;
};

} // namespace lw
