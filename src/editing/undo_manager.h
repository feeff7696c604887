#pragma once
// TUndoManager: the undo history of the design's stitch cells, back-stitch
// masks, part stitches, knots, beads, back lines and size, in groups of one user gesture or command
// each. The design window owns one for the whole run, and objects as they are placed, changed and
// deleted (below). The palette and the view are not recorded.
//
// Recording. A gesture starts with BeginGroup (a separator record); each
// change is recorded just before it is made (RecordCell, RecordFlags), a back
// line right after it is added or just before it is removed
// (RecordBackLine). Any record first discards the groups that had been
// undone; a cell, mask or line record also empties the redo list (it then
// holds one separator), a separator alone leaves the redo list as it is. A
// gesture that changes nothing still writes its separator.
//
// Undo undoes the most recent group, writing the state it replaces into the
// redo list; Redo puts back the most recently undone group. Both return true
// when they changed the design (the window then repaints everything and sets
// Modified); they show no cursor of their own.
//
// Back lines are restored by position: undoing an addition removes the last
// line, undoing a removal appends the line again, and Redo does the same in
// reverse. The line removed is the last one equal to the recorded line (end
// points and colour), which is the last line whenever lines are added at the
// end and groups are undone in reverse order; it differs only after a line
// in the middle was removed and its removal undone (the line then comes back
// at the end), where taking the plain last line would remove the wrong one.
//
// Objects are recorded as they come and go (placed, deleted, To Object, the
// conversion of a picture) and as they change (moved, resized, edited,
// recoloured: RecordObjectState after the change), so that Undo takes each
// of these back. A removed object is held by its record (and freed with it);
// an added or changed one is named by its address and a stamp the history
// gives the object. An object that is not in the design when its record is
// replayed is a record that does not fit the design (see below): nothing is
// done to any other object.
//
// The history belongs to one design. The window calls OnDesignReplaced after
// New and after Open (also a failed Open that touched the design): the
// history is cleared, because its records describe cells and lines of the
// old content (and lines are found by position, which means nothing in
// another design). A size change is a group of its own and keeps the
// history: before a shrink every cell, mask and line it removes or cuts is
// recorded, then the size (RecordSize), then the cut lines as added. As a
// guard Undo and Redo never apply a record that does not fit the design they
// are given (a cell outside it, a line end outside its grid points, a line to
// remove that is not there, a size change that would remove what no record
// puts back); meeting one means the history no longer describes the design,
// so both lists are cleared then and that Undo/Redo stops (what it did
// before stays done). Every change of the back lines must be recorded or be
// followed by OnDesignReplaced.
//
// Redo after the undone groups were discarded by a separator-only gesture
// (possible, since such a gesture keeps the redo list) records the redone
// changes as a new group, so that they can be undone again; without that
// they would be applied with no undo records behind them.
//
// The saved mark. MarkSaved names the present state as the one last saved or
// opened, with what the design holds outside the history (the caller's bytes:
// palette, title); AtSaved is true when Undo and Redo have led back to it and
// that outside part is unchanged. The mark is given up whenever the history
// can no longer be sure: a change recorded on the marked state itself or in
// the groups undone past it, a new gesture while the mark lies among the
// undone groups, a record that could not be stored, a group dropped for
// memory, an Undo or Redo that stopped part way or replayed anew, a cleared
// history. Then the design stays modified until the next save.
//
// Memory. The lists grow until memory runs out; then the oldest group is
// dropped and the insert retried (TUndoList). The same happens when a record
// itself cannot be allocated. When nothing is left to drop:
//  - a record that cannot be stored is not recorded: that change cannot be
//    undone, the earlier history is gone already (only the first separator
//    is left), the rest of the gesture is recorded when memory allows;
//  - Undo or Redo stops before the first record whose counterpart cannot be
//    stored (or whose line or object cannot be put back): everything done
//    so far is consistent and can be redone or undone; the next click goes
//    on from there.
// The busy cursor callback (SetBusyCursor) is called with true while the
// handler frees records and with false afterwards; the design window shows
// the wait cursor for it (the program's WAITCURSOR picture, as for every
// long operation).
//
// Memory that the history once used stays with it for reuse (the record
// pool's slabs and the lists' slots) until the manager is destroyed; a
// cleared history holds it too.
//
// Everything runs on the user-interface thread.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "editing/undo_list.h"
#include "model/design.h"

namespace lw {

class TUndoManager {
public:
    // Empty lists and the first group's separator (undo Position 1, redo list
    // empty), or nullptr when memory cannot be had. The window does not call
    // BeginGroup at start-up itself.
    static std::unique_ptr<TUndoManager> Init();

    TUndoManager(const TUndoManager&) = delete;
    TUndoManager& operator=(const TUndoManager&) = delete;

    void BeginGroup();
    // The cell at (x, y) as it is before the change. False when the record
    // could not be stored (see Memory) or (x, y) is no cell of any design.
    bool RecordCell(const TStitchCell& cell, int32_t x, int32_t y) {
        return Record(ukCell, cell.UpperColour, cell.LowerColour, cell.Diagonal, x, y);
    }
    // RecordCell for `count` cells in a line, cells[i * step] being the cell
    // (x + i * dx, y + i * dy), dx and dy each -1, 0 or 1, calling then(i)
    // right after cell i is recorded (the caller changes it there): the
    // common case is checked once for the line, not for each of its cells.
    template <class Then>
    void RecordLine(const TStitchCell* cells, std::ptrdiff_t step, int32_t x, int32_t y, int32_t dx,
                    int32_t dy, int32_t count, Then&& then) {
        if (count <= 0) return;
        TUndoList& undo = *undo_;
        const int32_t lastX = x + (count - 1) * dx, lastY = y + (count - 1) * dy;
        int32_t i = 0;
        // The cells between the ends fit where both ends do.
        if (undo.Count() == undo.Position && redo_->Count() == 1 && redo_->Position == 1 &&
            int16_t(x) == x && int16_t(y) == y && int16_t(lastX) == lastX &&
            int16_t(lastY) == lastY && !(saved_ && *saved_ >= depth_)) {
            for (; i < count; ++i) {
                const TStitchCell& cell = cells[i * step];
                const auto cx = static_cast<int16_t>(x + i * dx);
                const auto cy = static_cast<int16_t>(y + i * dy);
                auto* r = new (std::nothrow)
                    TUndoRecord(ukCell, cell.UpperColour, cell.LowerColour, cell.Diagonal, cx, cy);
                // Off the common case the rest goes cell by cell, as in Record.
                if (!r) {
                    RecordChange(ukCell, cell.UpperColour, cell.LowerColour, cell.Diagonal, cx, cy,
                                 true);
                    then(i++);
                    break;
                }
                if (!undo.Insert(r)) {
                    delete r; // the handler found nothing to drop
                    ForgetSaved();
                    then(i++);
                    break;
                }
                undo.Position = undo.Count();
                then(i);
            }
        }
        for (; i < count; ++i) {
            RecordCell(cells[i * step], x + i * dx, y + i * dy);
            then(i);
        }
    }
    // The back-stitch mask of (x, y) before the change.
    bool RecordFlags(uint8_t mask, int32_t x, int32_t y) {
        return Record(ukMask, mask, 0, 0, x, y);
    }
    // One place of a cell's part stitches (a quarter or a diagonal:
    // model/part_stitches.h) before the change.
    bool RecordPart(const TPartCell& cell, int slot, int32_t x, int32_t y) {
        return Record(ukPart, static_cast<uint8_t>(slot), cell.SlotColour(slot),
                      cell.SlotPetite(slot) ? 1 : 0, x, y);
    }
    // The knot or bead (kPointKnot, kPointBead) at half-grid point (x, y)
    // before the change; `now` is nullptr when there is none.
    bool RecordPoint(uint8_t kind, const TPointStitch* now, int32_t x, int32_t y) {
        return Record(ukPoint, kind, now ? now->Colour : 0, now ? now->Size : 0, x, y);
    }
    // A back line just added (removed = false) or about to be removed
    // (removed = true).
    bool RecordBackLine(const TBackLine& line, bool removed);
    // The design size (its preset) just before a size change. A shrink
    // records, before it, every cell, mask and line it removes or cuts, so
    // that undoing it first grows the design back and then puts them back.
    bool RecordSize(int preset);
    // An object that the change being recorded has just put into
    // DesignObjects. False when it could not be recorded (or is not there).
    bool RecordObjectAdded(const TDesign& design, TDesignObject& object);
    // Takes the object at `index` out of DesignObjects for the change being
    // recorded; from then on the history holds it, so that Undo can put it
    // back. When the record cannot be stored the object is removed and
    // freed all the same (false). False, and nothing happens, for an index
    // that names no object.
    bool RemoveObject(TDesign& design, int32_t index);
    // An object of the design whose box, font, text or colour a change has
    // just made different from `before` (TObjectState::Of before it). False
    // when it could not be recorded (or is not in the design).
    bool RecordObjectState(const TDesign& design, TDesignObject& object,
                           const TObjectState& before);
    // Takes back the group being recorded, separator and all, when the
    // change it describes could not be made after all.
    void DropOpenGroup();

    // Undoes the most recent group (the records below Position down to its
    // separator; index 0 is never replayed). True when the design changed.
    bool Undo(TDesign& design);
    // Puts back the most recently undone group; nothing unless the redo list
    // holds at least three records. True when the design changed.
    bool Redo(TDesign& design);

    // Clears the history: the undo list keeps only its first separator
    // (Position 1), the redo list is emptied.
    void OnDesignReplaced();

    void MarkSaved(std::string outside);
    bool AtSaved(const std::string& outside) const {
        return saved_ && *saved_ == depth_ && DropsSoFar() == savedDrops_ &&
               outside == savedOutside_;
    }
    void ForgetSaved() { saved_.reset(); }

    void SetBusyCursor(std::function<void(bool busy)> cursor);

    const TUndoList& UndoList() const { return *undo_; }
    const TUndoList& RedoList() const { return *redo_; }

private:
    TUndoManager() = default;

    enum class TStep { Done, NoMemory, Mismatch };

    // Stores the record that `make` creates in `list`, dropping the oldest
    // groups while it cannot be allocated. False when it could not be stored.
    template <class Make> static bool Store(TUndoList& list, Make&& make);
    // The common case inline (nothing undone, nothing to redo, a record to
    // be had, room in the list: a flood fill records every cell), the rest
    // in RecordChange.
    bool Record(uint8_t kind, uint8_t v0, uint8_t v1, uint8_t v2, int32_t x, int32_t y) {
        TUndoList& undo = *undo_;
        if (undo.Count() != undo.Position || redo_->Count() != 1 || redo_->Position != 1 ||
            int16_t(x) != x || int16_t(y) != y || (saved_ && *saved_ >= depth_))
            return RecordChange(kind, v0, v1, v2, x, y, false);
        auto* r = new (std::nothrow)
            TUndoRecord(kind, v0, v1, v2, static_cast<int16_t>(x), static_cast<int16_t>(y));
        if (!r) return RecordChange(kind, v0, v1, v2, x, y, true);
        if (undo.Insert(r)) {
            undo.Position = undo.Count();
            return true;
        }
        delete r; // the handler found nothing to drop
        ForgetSaved();
        return false;
    }
    // `allocationFailed`: the record could not be allocated once already.
    bool RecordChange(uint8_t kind, uint8_t v0, uint8_t v1, uint8_t v2, int32_t x, int32_t y,
                      bool allocationFailed);
    void DiscardUndone();
    void ResetRedo();
    // A change recorded (or not, `stored` false) in the present group.
    bool Changing(bool stored);
    // An Undo (-1) or Redo (+1) that replayed a group; `sure` false when it
    // stopped part way or recorded it anew.
    void Stepped(int delta, bool sure);
    class TCells;
    // `counterpart`: while Redo steps over the group's own undo records,
    // the one that matches r (it takes over a removed object).
    TStep Swap(TDesign& design, TCells& cells, TUndoRecord& r, bool undoing, TUndoList* inverse,
               TUndoRecord* counterpart = nullptr);
    TStep SwapOther(TDesign& design, TUndoRecord& r, bool undoing, TUndoList* inverse,
                    TUndoRecord* counterpart);
    static TStep SwapObject(TDesign& design, TUndoObjectRecord& r, TUndoList* inverse,
                            TUndoRecord* counterpart);
    static TStep SwapObjectState(TDesign& design, TUndoObjectStateRecord& r, TUndoList* inverse);
    uint64_t StampOf(TDesignObject& object);
    // Records `object` at `index` as added or removed; the stored record
    // (not yet holding the object), or nullptr.
    TUndoObjectRecord* RecordObject(TDesignObject& object, int32_t index, bool removed);

    std::unique_ptr<TUndoList> undo_;
    std::unique_ptr<TUndoList> redo_;
    uint64_t lastStamp_ = 0;
    // Groups done since the history was cleared, less those undone; the
    // saved mark is a value of it.
    int64_t depth_ = 0;
    std::optional<int64_t> saved_;
    std::string savedOutside_;
    int64_t savedDrops_ = 0; // a group dropped for memory may have held a change since
    int64_t DropsSoFar() const { return undo_->Drops + redo_->Drops; }
};

} // namespace lw
