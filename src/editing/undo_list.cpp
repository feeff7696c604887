#include "editing/undo_list.h"

#include <new>

namespace lw {

std::unique_ptr<TUndoList> TUndoList::Init() {
    std::unique_ptr<TUndoList> list(new (std::nothrow) TUndoList());
    if (!list || !list->SetLimit(kLimit)) return nullptr;
    return list;
}

void TUndoList::Error(int32_t code, int32_t info) {
    THugeCollection::Error(code, info);
    // Only a failed growth is ours to cure, and only by really freeing
    // something, so that the insert's retry loop ends.
    if (code == -3 && MakeRoom()) RetryGrowth();
}

bool TUndoList::MakeRoom() {
    if (Count() <= 1) return false;
    if (busyCursor_) busyCursor_(true);
    // The run to drop: index 1 up to the first separator, or everything but
    // index 0. Freed from its far end, so only the records after the run move.
    int32_t last = 1;
    while (last < Count() - 1 && Record(last).Kind != ukSeparator)
        ++last;
    for (int32_t i = last; i >= 1; --i) {
        if (i < Position) --Position;
        AtFree(i);
    }
    if (busyCursor_) busyCursor_(false);
    ++Drops;
    return true;
}

void TUndoList::FreeFrom(int32_t index) {
    if (index < 0) index = 0;
    for (int32_t i = Count() - 1; i >= index; --i) {
        TCollectionItem* item = Item(i);
        AtDelete(i); // the last slot: nothing moves
        delete item;
    }
    if (Position > Count()) Position = Count();
}

} // namespace lw
