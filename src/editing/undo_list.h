#pragma once
// TUndoList: a THugeCollection of TUndoRecord (limit 1000, delta 1000) with a
// Position and an out-of-memory handler. The undo list and the redo list of
// the undo manager are both TUndoLists.
//
// Position is the number of records that are "done": records below it can be
// undone, records at or above it have been undone and wait to be redone or
// discarded. 0 <= Position <= Count; in a list that holds anything it is at
// least 1, because index 0 (the first separator) is never freed by the
// handler.
//
// Out of memory. When the storage cannot grow for an insert (Error -3), the
// handler drops the oldest group: it frees the records from index 1 on, one
// after another, until it has freed a separator or only one record is left,
// lowering Position for each freed record that was below it (so Position
// stays within 1..Count), and asks the insert to retry. Index 0 is never
// freed. The busy cursor callback, when set, is called with true before the
// records are freed and with false afterwards. The manager calls MakeRoom()
// itself when a record cannot be allocated.
//
// Cost: the collection moves slots one at a time, so dropping a group of k
// records costs k moves of the records after it. Dropping the only group
// (the records after it are few) is cheap.
#include <cstdint>
#include <functional>
#include <memory>

#include "editing/undo_record.h"
#include "model/huge_collection.h"

namespace lw {

class TUndoList final : public THugeCollection {
public:
    static constexpr int32_t kLimit = 1000;
    static constexpr int32_t kDelta = 1000;

    // An empty list with room for kLimit records, or nullptr when memory
    // cannot be had.
    static std::unique_ptr<TUndoList> Init();

    int32_t Position = 0;
    // How often the handler (or MakeRoom) has dropped records.
    int64_t Drops = 0;

    TUndoRecord& Record(int32_t index) const { return *static_cast<TUndoRecord*>(Item(index)); }

    // Called with true while the out-of-memory handler frees records, then
    // with false. Optional.
    void SetBusyCursor(std::function<void(bool busy)> cursor) { busyCursor_ = std::move(cursor); }

    // The handler's step without the retry: drops the oldest group as
    // described above, with the busy cursor. False (nothing freed) when the
    // list holds at most one record.
    bool MakeRoom();

    // Frees the records at index..Count-1 (from the end, so nothing moves)
    // and lowers Position to at most index.
    void FreeFrom(int32_t index);

    // Appends `record`, which the list then owns; the handler may drop the
    // oldest groups to make room. On false the record has been destroyed.
    bool Add(TUndoRecord* record) {
        if (Insert(record)) return true;
        delete record;
        return false;
    }

    void Error(int32_t code, int32_t info) override;

private:
    TUndoList() : THugeCollection(kDelta) {}
    std::function<void(bool busy)> busyCursor_;
};

} // namespace lw
