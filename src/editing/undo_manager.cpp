#include "editing/undo_manager.h"

#include <algorithm>
#include <limits>
#include <new>

#include "model/design_ops.h"

namespace lw {
namespace {

bool FitsInt16(int32_t v) {
    return v >= std::numeric_limits<int16_t>::min() && v <= std::numeric_limits<int16_t>::max();
}

// Both end points are grid points of the design.
bool LineFits(const TDesign& d, const TUndoLineRecord& l) {
    auto fits = [](int32_t v, int32_t max) { return v >= 0 && v <= max; };
    return fits(l.X, d.DesignWidth) && fits(l.X2, d.DesignWidth) && fits(l.Y, d.DesignHeight) &&
           fits(l.Y2, d.DesignHeight);
}

// The last back line equal to the recorded one, or -1.
int32_t LastEqualLine(TDesign& d, const TUndoLineRecord& l) {
    for (int32_t i = d.BackLines->Count() - 1; i >= 0; --i) {
        const TBackLine& b = d.BackLineAt(i);
        if (b.X1 == l.X && b.Y1 == l.Y && b.X2 == l.X2 && b.Y2 == l.Y2 && b.Colour == l.Colour())
            return i;
    }
    return -1;
}

// Grows the collection (back lines, objects) so that the next insert cannot
// fail.
bool RoomForOne(THugeCollection& items) {
    if (items.Count() < items.Limit()) return true;
    const int32_t step = items.Delta() > 0 ? items.Delta() : 1;
    if (items.Limit() > std::numeric_limits<int32_t>::max() - step) return false;
    return items.SetLimit(items.Limit() + step);
}

// The index of the recorded object in DesignObjects, or -1 when it is not
// there (an object at the same address with another stamp is another one).
int32_t IndexOfObject(const THugeCollection& objects, const TDesignObject* object, uint64_t stamp) {
    const int32_t at = objects.IndexOf(object);
    if (at < 0 || static_cast<const TDesignObject*>(objects.Item(at))->UndoStamp != stamp)
        return -1;
    return at;
}

// No stitch, back stitch or back line of the design lies outside width x
// height (a line may end on its last grid points).
bool NothingOutside(const TDesign& d, int32_t width, int32_t height) {
    for (int32_t x = 0; x < d.DesignWidth; ++x) {
        const TStitchCell* cells = d.StitchColumn(x);
        const uint8_t* masks = d.BackColumn(x);
        for (int32_t y = x < width ? height : 0; y < d.DesignHeight; ++y)
            if (cells[y].UpperColour != 0 || cells[y].LowerColour != 0 || masks[y] != 0)
                return false;
    }
    for (int32_t i = 0; d.BackLines && i < d.BackLines->Count(); ++i) {
        const auto& l = *static_cast<const TBackLine*>(d.BackLines->Item(i));
        if (std::max(l.X1, l.X2) > width || std::max(l.Y1, l.Y2) > height) return false;
    }
    if (d.PartGrid)
        for (int32_t x = 0; x < d.DesignWidth; ++x) {
            const TPartCell* column = d.PartColumn(x);
            for (int32_t y = x < width ? height : 0; y < d.DesignHeight; ++y)
                if (!column[y].IsEmpty()) return false;
        }
    for (const TPointStitches* points : {&d.Knots, &d.Beads})
        for (const TPointStitch& p : points->All())
            if (p.X > 2 * width || p.Y > 2 * height) return false;
    return true;
}

} // namespace

// Direct access to the stitch cells for the replay loops: the design's
// grid addressed once, not through the grid object for every record.
class TUndoManager::TCells {
public:
    explicit TCells(TDesign& d)
        : base_(d.StitchColumn(0)), stride_(size_t(d.StitchGrid->Count2())),
          width_(uint32_t(d.DesignWidth)), height_(uint32_t(d.DesignHeight)) {}
    bool Contains(int32_t x, int32_t y) const {
        return uint32_t(x) < width_ && uint32_t(y) < height_;
    }
    TStitchCell& At(int32_t x, int32_t y) const { return base_[size_t(x) * stride_ + size_t(y)]; }

private:
    TStitchCell* base_;
    size_t stride_;
    uint32_t width_, height_;
};

namespace {

TUndoRecord* NewCellRecord(const TStitchCell& cell, int16_t x, int16_t y) {
    return new (std::nothrow)
        TUndoRecord(ukCell, cell.UpperColour, cell.LowerColour, cell.Diagonal, x, y);
}

void Apply(TStitchCell& cell, const TUndoRecord& r) {
    cell.UpperColour = r.V0;
    cell.LowerColour = r.V1;
    cell.Diagonal = r.V2;
}

TUndoRecord* NewLineRecord(int16_t x1, int16_t y1, int16_t x2, int16_t y2, uint8_t colour,
                           bool removed) {
    return new (std::nothrow) TUndoLineRecord(x1, y1, x2, y2, colour, removed);
}

TUndoRecord* NewObjectRecord(const TUndoObjectRecord& like, int32_t index) {
    return new (std::nothrow) TUndoObjectRecord(like.Object, like.Stamp, index, like.Removed());
}

} // namespace

template <class Make> bool TUndoManager::Store(TUndoList& list, Make&& make) {
    TUndoRecord* record = make();
    while (!record) {
        if (!list.MakeRoom()) return false;
        record = make();
    }
    return list.Add(record);
}

std::unique_ptr<TUndoManager> TUndoManager::Init() {
    std::unique_ptr<TUndoManager> manager(new (std::nothrow) TUndoManager());
    if (!manager) return nullptr;
    manager->undo_ = TUndoList::Init();
    manager->redo_ = TUndoList::Init();
    if (!manager->undo_ || !manager->redo_) return nullptr;
    manager->BeginGroup();
    if (manager->undo_->Count() != 1) return nullptr;
    return manager;
}

void TUndoManager::SetBusyCursor(std::function<void(bool busy)> cursor) {
    undo_->SetBusyCursor(cursor);
    redo_->SetBusyCursor(std::move(cursor));
}

void TUndoManager::DiscardUndone() {
    // Freed from the end, which is the same as freeing at Position until
    // Count = Position, without moving the slots each time.
    if (undo_->Count() > undo_->Position) undo_->FreeFrom(undo_->Position);
}

void TUndoManager::ResetRedo() {
    TUndoList& redo = *redo_;
    // Index 0 of the redo list is always a separator: one record left means
    // nothing to redo.
    if (redo.Count() == 1 && redo.Position == 1) return;
    redo.FreeAll();
    redo.Position = 0;
    if (Store(redo, TUndoRecord::NewSeparator)) redo.Position = 1;
}

void TUndoManager::BeginGroup() {
    // A gesture while the saved state is among the undone groups: Redo may
    // still reach it, but by records made anew.
    if (saved_ && *saved_ > depth_) ForgetSaved();
    DiscardUndone();
    if (!Store(*undo_, TUndoRecord::NewSeparator)) ForgetSaved(); // merged with the last group
    undo_->Position = undo_->Count();
    ++depth_;
}

void TUndoManager::MarkSaved(std::string outside) {
    saved_ = depth_;
    savedOutside_ = std::move(outside);
    savedDrops_ = DropsSoFar();
}

bool TUndoManager::Changing(bool stored) {
    // On the saved state itself, or below a saved state that was undone:
    // that state can no longer be reached as it was.
    if (!stored || (saved_ && *saved_ >= depth_)) ForgetSaved();
    return stored;
}

void TUndoManager::Stepped(int delta, bool sure) {
    depth_ += delta;
    if (!sure) ForgetSaved();
}

bool TUndoManager::RecordChange(uint8_t kind, uint8_t v0, uint8_t v1, uint8_t v2, int32_t x,
                                int32_t y, bool allocationFailed) {
    DiscardUndone();
    auto make = [&] {
        return new (std::nothrow)
            TUndoRecord(kind, v0, v1, v2, static_cast<int16_t>(x), static_cast<int16_t>(y));
    };
    const bool stored = Changing(FitsInt16(x) && FitsInt16(y) &&
                                 (!allocationFailed || undo_->MakeRoom()) && Store(*undo_, make));
    undo_->Position = undo_->Count();
    // The undone groups are gone and the design is about to change, so the
    // redo list goes too, whether or not this record could be kept.
    if (redo_->Count() != 1 || redo_->Position != 1) ResetRedo();
    return stored;
}

bool TUndoManager::RecordBackLine(const TBackLine& line, bool removed) {
    DiscardUndone();
    const bool stored = Changing(Store(*undo_, [&] {
        return NewLineRecord(line.X1, line.Y1, line.X2, line.Y2, line.Colour, removed);
    }));
    undo_->Position = undo_->Count();
    ResetRedo();
    return stored;
}

bool TUndoManager::RecordSize(int preset) {
    if (preset < 0 || preset >= static_cast<int>(SizePresets.size())) return false;
    DiscardUndone();
    const bool stored = Changing(Store(*undo_, [&] {
        return new (std::nothrow) TUndoRecord(ukSize, static_cast<uint8_t>(preset), 0, 0, 0, 0);
    }));
    undo_->Position = undo_->Count();
    ResetRedo();
    return stored;
}

uint64_t TUndoManager::StampOf(TDesignObject& object) {
    if (object.UndoStamp == 0) object.UndoStamp = ++lastStamp_;
    return object.UndoStamp;
}

TUndoObjectRecord* TUndoManager::RecordObject(TDesignObject& object, int32_t index, bool removed) {
    DiscardUndone();
    const uint64_t stamp = StampOf(object);
    // Stored before it holds anything: a record that cannot be stored is
    // destroyed, and must not take the object with it.
    const bool stored = Changing(Store(*undo_, [&] {
        return new (std::nothrow) TUndoObjectRecord(&object, stamp, index, removed);
    }));
    undo_->Position = undo_->Count();
    ResetRedo();
    return stored ? undo_->Record(undo_->Count() - 1).AsObject() : nullptr;
}

bool TUndoManager::RecordObjectAdded(const TDesign& design, TDesignObject& object) {
    const int32_t at = design.DesignObjects ? design.DesignObjects->IndexOf(&object) : -1;
    return at >= 0 && RecordObject(object, at, /*removed=*/false);
}

bool TUndoManager::RemoveObject(TDesign& design, int32_t index) {
    THugeCollection* objects = design.DesignObjects.get();
    if (!objects || index < 0 || index >= objects->Count()) return false;
    auto* object = static_cast<TDesignObject*>(objects->Item(index));
    TUndoObjectRecord* record = RecordObject(*object, index, /*removed=*/true);
    objects->AtDelete(index);
    if (!record) {
        delete object;
        return false;
    }
    object->ScaledImage.reset(); // as in SwapObject
    record->Held = true;
    return true;
}

bool TUndoManager::RecordObjectState(const TDesign& design, TDesignObject& object,
                                     const TObjectState& before) {
    if (!design.DesignObjects || design.DesignObjects->IndexOf(&object) < 0) return false;
    DiscardUndone();
    const uint64_t stamp = StampOf(object);
    const bool stored = Changing(Store(
        *undo_, [&] { return new (std::nothrow) TUndoObjectStateRecord(&object, stamp, before); }));
    undo_->Position = undo_->Count();
    ResetRedo();
    return stored;
}

void TUndoManager::DropOpenGroup() {
    TUndoList& undo = *undo_;
    int32_t i = undo.Count() - 1;
    while (i >= 1 && undo.Record(i).Kind != ukSeparator)
        --i;
    if (i >= 1) {
        undo.FreeFrom(i);
        --depth_;
    } else if (undo.Count() > 1) {
        undo.FreeFrom(1);
        ForgetSaved(); // records without a group of their own
    }
    undo.Position = undo.Count();
}

void TUndoManager::OnDesignReplaced() {
    depth_ = 0;
    ForgetSaved();
    undo_->FreeFrom(1);
    undo_->Position = undo_->Count() > 0 ? 1 : 0;
    redo_->FreeAll();
    redo_->Position = 0;
}

// Applies r and, first, stores into `inverse` (when given) the record that
// puts back what r replaces. Undo and Redo are mirror images: each takes a
// record from its list and hands its inverse to the other one. For every
// kind but a line the inverse is the value replaced; a line record keeps its
// Removed flag both ways and says by it, together with the direction, whether
// the line comes back (undoing a removal, redoing an addition, at the end) or
// goes again (the last line equal to it).
// The loops replay a cell record that fits the design themselves (a flood
// fill's Undo replays a million of them); the other kinds go on to
// SwapOther.
TUndoManager::TStep TUndoManager::Swap(TDesign& design, TCells& cells, TUndoRecord& r, bool undoing,
                                       TUndoList* inverse, TUndoRecord* counterpart) {
    if (r.Kind != ukCell) {
        const TStep step = SwapOther(design, r, undoing, inverse, counterpart);
        // A size change made new grids.
        if (r.Kind == ukSize && step == TStep::Done) cells = TCells(design);
        return step;
    }
    if (!cells.Contains(r.X, r.Y)) return TStep::Mismatch;
    TStitchCell& cell = cells.At(r.X, r.Y);
    if (inverse && !Store(*inverse, [&] { return NewCellRecord(cell, r.X, r.Y); }))
        return TStep::NoMemory;
    Apply(cell, r);
    return TStep::Done;
}

[[gnu::noinline]] TUndoManager::TStep TUndoManager::SwapOther(TDesign& design, TUndoRecord& r,
                                                              bool undoing, TUndoList* inverse,
                                                              TUndoRecord* counterpart) {
    switch (r.Kind) {
    case ukObject:
        return SwapObject(design, *r.AsObject(), inverse, counterpart);
    case ukObjectState:
        return SwapObjectState(design, *r.AsObjectState(), inverse);
    case ukMask: {
        if (!design.InDesign(r.X, r.Y)) return TStep::Mismatch;
        uint8_t& mask = design.Back(r.X, r.Y);
        if (inverse && !Store(*inverse, [&] {
                return new (std::nothrow) TUndoRecord(ukMask, mask, 0, 0, r.X, r.Y);
            }))
            return TStep::NoMemory;
        mask = r.V0;
        return TStep::Done;
    }
    case ukPart: {
        if (!design.InDesign(r.X, r.Y) || r.V0 >= kPartSlots) return TStep::Mismatch;
        const TPartCell now = design.Part(r.X, r.Y);
        if (r.V1 != 0 && !design.EnsurePartGrid()) return TStep::NoMemory;
        if (inverse && !Store(*inverse, [&] {
                return new (std::nothrow) TUndoRecord(ukPart, r.V0, now.SlotColour(r.V0),
                                                      now.SlotPetite(r.V0) ? 1 : 0, r.X, r.Y);
            }))
            return TStep::NoMemory;
        if (design.PartGrid) design.PartColumn(r.X)[r.Y].SetSlot(r.V0, r.V1, r.V2 != 0);
        return TStep::Done;
    }
    case ukPoint: {
        if (!design.InHalfGrid(r.X, r.Y) || r.V0 > kPointBead) return TStep::Mismatch;
        TPointStitches& points = design.Points(r.V0);
        const TPointStitch* now = points.Find(r.X, r.Y);
        const uint8_t colour = now ? now->Colour : 0, size = now ? now->Size : 0;
        if (inverse && !Store(*inverse, [&] {
                return new (std::nothrow) TUndoRecord(ukPoint, r.V0, colour, size, r.X, r.Y);
            }))
            return TStep::NoMemory;
        if (r.V1 == 0) {
            points.Erase(r.X, r.Y);
        } else if (!points.Set({r.X, r.Y, r.V1, r.V2})) {
            if (inverse) inverse->FreeFrom(inverse->Count() - 1);
            return TStep::NoMemory;
        }
        return TStep::Done;
    }
    case ukLine: {
        const TUndoLineRecord& l = *r.Line();
        if (l.Removed() == undoing) {
            if (!LineFits(design, l)) return TStep::Mismatch;
            std::unique_ptr<TBackLine> line(new (std::nothrow)
                                                TBackLine(l.X, l.Y, l.X2, l.Y2, l.Colour()));
            if (!line || !RoomForOne(*design.BackLines)) return TStep::NoMemory;
            if (inverse && !Store(*inverse, [&] {
                    return NewLineRecord(l.X, l.Y, l.X2, l.Y2, l.Colour(), l.Removed());
                }))
                return TStep::NoMemory;
            design.BackLines->Insert(line.release()); // cannot fail: room was made
            return TStep::Done;
        }
        const int32_t at = LastEqualLine(design, l);
        if (at < 0) return TStep::Mismatch;
        const TBackLine& line = design.BackLineAt(at);
        if (inverse && !Store(*inverse, [&] {
                return NewLineRecord(line.X1, line.Y1, line.X2, line.Y2, line.Colour, l.Removed());
            }))
            return TStep::NoMemory;
        design.BackLines->AtFree(at);
        return TStep::Done;
    }
    case ukSize: {
        const int preset = r.V0;
        if (preset < 0 || preset >= static_cast<int>(SizePresets.size())) return TStep::Mismatch;
        // The records of a shrink put back what lay outside the smaller size
        // before this one is reached; anything still there is not described
        // by the history.
        const TSizePreset size = SizePresets[static_cast<size_t>(preset)];
        if (!NothingOutside(design, size.Width, size.Height)) return TStep::Mismatch;
        const auto from = static_cast<uint8_t>(design.Preset);
        if (inverse && !Store(*inverse, [&] {
                return new (std::nothrow) TUndoRecord(ukSize, from, 0, 0, 0, 0);
            }))
            return TStep::NoMemory;
        if (!ResizeDesign(design, preset)) {
            // The size stays: so does the list without the inverse.
            if (inverse) inverse->FreeFrom(inverse->Count() - 1);
            return TStep::NoMemory;
        }
        return TStep::Done;
    }
    default:
        return TStep::Mismatch;
    }
}

// An object record moves its object: one that holds it puts it back, one
// that does not takes it out, and whichever record then stands for the
// change (the inverse, or the counterpart that Redo steps over) holds it.
// At every moment the object belongs to the design or to one record.
TUndoManager::TStep TUndoManager::SwapObject(TDesign& design, TUndoObjectRecord& r,
                                             TUndoList* inverse, TUndoRecord* counterpart) {
    THugeCollection& objects = *design.DesignObjects;
    if (r.Held) {
        if (!RoomForOne(objects)) return TStep::NoMemory;
        if (inverse && !Store(*inverse, [&] { return NewObjectRecord(r, r.Index); }))
            return TStep::NoMemory;
        objects.AtInsert(std::min(r.Index, objects.Count()), r.Object); // room was made
        r.Held = false;
        return TStep::Done;
    }
    const int32_t at = IndexOfObject(objects, r.Object, r.Stamp);
    if (at < 0) return TStep::Mismatch;
    TUndoObjectRecord* holder = counterpart ? counterpart->AsObject() : nullptr;
    if (inverse) {
        if (!Store(*inverse, [&] { return NewObjectRecord(r, at); })) return TStep::NoMemory;
        holder = inverse->Record(inverse->Count() - 1).AsObject();
    } else if (!holder || holder->Object != r.Object || holder->Stamp != r.Stamp || holder->Held) {
        return TStep::Mismatch;
    }
    objects.AtDelete(at);
    // Its screen image may be stale when it comes back (the window drops
    // only the images of the objects in the design); it is rebuilt then.
    r.Object->ScaledImage.reset();
    holder->Index = at;
    holder->Held = true;
    return TStep::Done;
}

TUndoManager::TStep TUndoManager::SwapObjectState(TDesign& design, TUndoObjectStateRecord& r,
                                                  TUndoList* inverse) {
    if (IndexOfObject(*design.DesignObjects, r.Object, r.Stamp) < 0) return TStep::Mismatch;
    TDesignObject& object = *r.Object;
    if (inverse && !Store(*inverse, [&] {
            return new (std::nothrow)
                TUndoObjectStateRecord(&object, r.Stamp, TObjectState::Of(object));
        }))
        return TStep::NoMemory;
    r.State.ApplyTo(object);
    return TStep::Done;
}

bool TUndoManager::Undo(TDesign& design) {
    TUndoList& undo = *undo_;
    TUndoList& redo = *redo_;
    const int32_t n = undo.Position;
    if (n < 2 || !design.IsValid()) return false;
    if (redo.Count() > redo.Position) redo.FreeFrom(redo.Position);
    if (!Store(redo, TUndoRecord::NewSeparator)) return false;
    redo.Position = redo.Count();

    TCells cells(design);
    bool changed = false;
    bool stopped = false; // by memory, before the group's separator
    for (int32_t i = n - 1; i >= 1; --i) {
        TUndoRecord& r = undo.Record(i);
        if (r.Kind == ukCell && cells.Contains(r.X, r.Y)) {
            // Swap's cell case, in the loop.
            TStitchCell& cell = cells.At(r.X, r.Y);
            if (!Store(redo, [&] { return NewCellRecord(cell, r.X, r.Y); })) {
                stopped = true;
                break;
            }
            Apply(cell, r);
            changed = true;
        } else if (r.Kind != ukSeparator) {
            const TStep step = Swap(design, cells, r, /*undoing=*/true, &redo);
            if (step == TStep::Mismatch) {
                OnDesignReplaced();
                return changed;
            }
            if (step == TStep::NoMemory) {
                stopped = true;
                break;
            }
            changed = true;
        }
        undo.Position = i;
        if (r.Kind == ukSeparator) break;
    }
    redo.Position = redo.Count();
    // Nothing undone at all (no memory for the first counterpart): take the
    // separator back, so that the redo groups keep matching the undo groups.
    if (undo.Position == n && redo.Count() >= 2 &&
        redo.Record(redo.Count() - 1).Kind == ukSeparator)
        redo.FreeFrom(redo.Count() - 1);
    if (undo.Position < n) Stepped(-1, !stopped);
    return changed;
}

bool TUndoManager::Redo(TDesign& design) {
    TUndoList& undo = *undo_;
    TUndoList& redo = *redo_;
    if (redo.Count() > redo.Position) redo.FreeFrom(redo.Position);
    const int32_t m = redo.Position;
    if (redo.Count() < 3 || m < 3 || !design.IsValid()) return false;

    // Normally the group's undo records are still in the undo list, from
    // Position on, and Redo steps over them again. A separator-only gesture
    // discards them but keeps the redo list: the group is then recorded
    // anew, so that what Redo puts back can be undone.
    const bool rerecord = undo.Position >= undo.Count();
    if (rerecord) {
        if (!Store(undo, TUndoRecord::NewSeparator)) return false;
        undo.Position = undo.Count();
    } else if (undo.Record(undo.Position).Kind == ukSeparator) {
        // The group's separator; it is missing only when the out-of-memory
        // handler dropped it, and then there is nothing to step over.
        ++undo.Position;
    }

    TCells cells(design);
    bool changed = false;
    bool stopped = false; // by memory, before the group's separator
    int32_t consumed = m; // the records from here on have been replayed
    for (int32_t i = m - 1; i >= 1; --i) {
        TUndoRecord& r = redo.Record(i);
        if (r.Kind == ukCell && !rerecord && cells.Contains(r.X, r.Y)) {
            // Swap's cell case, in the loop.
            Apply(cells.At(r.X, r.Y), r);
            changed = true;
            ++undo.Position;
        } else if (r.Kind != ukSeparator) {
            // The group's own undo records are still there (stepped over)
            // unless it is recorded anew.
            TUndoRecord* counterpart = nullptr;
            if (r.Kind == ukObject && !rerecord && undo.Position < undo.Count())
                counterpart = &undo.Record(undo.Position);
            const TStep step =
                Swap(design, cells, r, /*undoing=*/false, rerecord ? &undo : nullptr, counterpart);
            if (step == TStep::Mismatch) {
                OnDesignReplaced();
                return changed;
            }
            if (step == TStep::NoMemory) {
                stopped = true;
                break;
            }
            changed = true;
            if (rerecord)
                undo.Position = undo.Count();
            else
                ++undo.Position;
        }
        consumed = i;
        if (r.Kind == ukSeparator) break;
    }
    if (consumed < m) Stepped(+1, !stopped && !rerecord);
    if (consumed <= 1) {
        // Everything but the first separator goes: freeing the whole list
        // and writing a new separator moves no slots.
        redo.FreeAll();
        redo.Position = 0;
        Store(redo, TUndoRecord::NewSeparator);
    } else {
        redo.FreeFrom(consumed);
    }
    redo.Position = redo.Count();
    if (undo.Position > undo.Count()) undo.Position = undo.Count();
    if (rerecord && !changed && undo.Count() >= 2 &&
        undo.Record(undo.Count() - 1).Kind == ukSeparator) {
        undo.FreeFrom(undo.Count() - 1);
        undo.Position = undo.Count();
    }
    return changed;
}

} // namespace lw
