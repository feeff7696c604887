#include "editing/undo_manager.h"

#include <limits>
#include <new>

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

// Grows the back lines so that the next append cannot fail.
bool RoomForLine(THugeCollection& lines) {
    if (lines.Count() < lines.Limit()) return true;
    const int32_t step = lines.Delta() > 0 ? lines.Delta() : 1;
    if (lines.Limit() > std::numeric_limits<int32_t>::max() - step) return false;
    return lines.SetLimit(lines.Limit() + step);
}

// Direct access to the stitch cells for the replay loops: the design's
// grid addressed once, not through the grid object for every record.
class TCells {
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
    DiscardUndone();
    Store(*undo_, TUndoRecord::NewSeparator);
    undo_->Position = undo_->Count();
}

bool TUndoManager::RecordChange(uint8_t kind, uint8_t v0, uint8_t v1, uint8_t v2, int32_t x,
                                int32_t y, bool allocationFailed) {
    DiscardUndone();
    auto make = [&] {
        return new (std::nothrow)
            TUndoRecord(kind, v0, v1, v2, static_cast<int16_t>(x), static_cast<int16_t>(y));
    };
    const bool stored = FitsInt16(x) && FitsInt16(y) && (!allocationFailed || undo_->MakeRoom()) &&
                        Store(*undo_, make);
    undo_->Position = undo_->Count();
    // The undone groups are gone and the design is about to change, so the
    // redo list goes too, whether or not this record could be kept.
    if (redo_->Count() != 1 || redo_->Position != 1) ResetRedo();
    return stored;
}

bool TUndoManager::RecordBackLine(const TBackLine& line, bool removed) {
    DiscardUndone();
    const bool stored = Store(*undo_, [&] {
        return NewLineRecord(line.X1, line.Y1, line.X2, line.Y2, line.Colour, removed);
    });
    undo_->Position = undo_->Count();
    ResetRedo();
    return stored;
}

void TUndoManager::OnDesignReplaced() {
    undo_->FreeFrom(1);
    undo_->Position = undo_->Count() > 0 ? 1 : 0;
    redo_->FreeAll();
    redo_->Position = 0;
}

// Applies undo record r (a mask or line record; the loop does the cells),
// first storing in the redo list what it replaces.
TUndoManager::TStep TUndoManager::UndoStep(TDesign& design, const TUndoRecord& r) {
    TUndoList& redo = *redo_;
    switch (r.Kind) {
    case ukMask: {
        if (!design.InDesign(r.X, r.Y)) return TStep::Mismatch;
        uint8_t& mask = design.Back(r.X, r.Y);
        if (!Store(redo,
                   [&] { return new (std::nothrow) TUndoRecord(ukMask, mask, 0, 0, r.X, r.Y); }))
            return TStep::NoMemory;
        mask = r.V0;
        return TStep::Done;
    }
    case ukLine: {
        const TUndoLineRecord& l = *r.Line();
        if (l.Removed()) {
            // The change removed this line: it comes back at the end.
            if (!LineFits(design, l)) return TStep::Mismatch;
            std::unique_ptr<TBackLine> line(new (std::nothrow)
                                                TBackLine(l.X, l.Y, l.X2, l.Y2, l.Colour()));
            if (!line || !RoomForLine(*design.BackLines)) return TStep::NoMemory;
            if (!Store(redo, [&] { return NewLineRecord(l.X, l.Y, l.X2, l.Y2, l.Colour(), true); }))
                return TStep::NoMemory;
            design.BackLines->Insert(line.release()); // cannot fail: room was made
            return TStep::Done;
        }
        // The change added this line: it goes again.
        const int32_t at = LastEqualLine(design, l);
        if (at < 0) return TStep::Mismatch;
        const TBackLine& line = design.BackLineAt(at);
        if (!Store(redo, [&] {
                return NewLineRecord(line.X1, line.Y1, line.X2, line.Y2, line.Colour, false);
            }))
            return TStep::NoMemory;
        design.BackLines->AtFree(at);
        return TStep::Done;
    }
    default:
        return TStep::Mismatch;
    }
}

bool TUndoManager::Undo(TDesign& design) {
    TUndoList& undo = *undo_;
    TUndoList& redo = *redo_;
    const int32_t n = undo.Position;
    if (n < 2 || !design.IsValid()) return false;
    if (redo.Count() > redo.Position) redo.FreeFrom(redo.Position);
    if (!Store(redo, TUndoRecord::NewSeparator)) return false;
    redo.Position = redo.Count();

    const TCells cells(design);
    bool changed = false;
    for (int32_t i = n - 1; i >= 1; --i) {
        const TUndoRecord& r = undo.Record(i);
        if (r.Kind == ukCell && cells.Contains(r.X, r.Y)) {
            TStitchCell& cell = cells.At(r.X, r.Y);
            if (!Store(redo, [&] { return NewCellRecord(cell, r.X, r.Y); })) break;
            Apply(cell, r);
            changed = true;
        } else if (r.Kind != ukSeparator) {
            const TStep step = r.Kind == ukCell ? TStep::Mismatch : UndoStep(design, r);
            if (step == TStep::Mismatch) {
                OnDesignReplaced();
                return changed;
            }
            if (step == TStep::NoMemory) break;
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
    return changed;
}

// Applies redo record r (the loop does the plain cell records itself); when
// rerecording, first stores in the undo list what it replaces.
TUndoManager::TStep TUndoManager::RedoStep(TDesign& design, const TUndoRecord& r, bool rerecord) {
    TUndoList& undo = *undo_;
    switch (r.Kind) {
    case ukCell: {
        if (!design.InDesign(r.X, r.Y)) return TStep::Mismatch;
        TStitchCell& cell = design.Stitch(r.X, r.Y);
        if (rerecord && !Store(undo, [&] { return NewCellRecord(cell, r.X, r.Y); }))
            return TStep::NoMemory;
        Apply(cell, r);
        return TStep::Done;
    }
    case ukMask: {
        if (!design.InDesign(r.X, r.Y)) return TStep::Mismatch;
        uint8_t& mask = design.Back(r.X, r.Y);
        if (rerecord && !Store(undo, [&] {
                return new (std::nothrow) TUndoRecord(ukMask, mask, 0, 0, r.X, r.Y);
            }))
            return TStep::NoMemory;
        mask = r.V0;
        return TStep::Done;
    }
    case ukLine: {
        const TUndoLineRecord& l = *r.Line();
        if (!l.Removed()) {
            // Undo took away an added line: it is added again at the end.
            if (!LineFits(design, l)) return TStep::Mismatch;
            std::unique_ptr<TBackLine> line(new (std::nothrow)
                                                TBackLine(l.X, l.Y, l.X2, l.Y2, l.Colour()));
            if (!line || !RoomForLine(*design.BackLines)) return TStep::NoMemory;
            if (rerecord && !Store(undo, [&] {
                    return NewLineRecord(l.X, l.Y, l.X2, l.Y2, l.Colour(), false);
                }))
                return TStep::NoMemory;
            design.BackLines->Insert(line.release()); // cannot fail: room was made
            return TStep::Done;
        }
        // Undo brought back a removed line: it is removed again.
        const int32_t at = LastEqualLine(design, l);
        if (at < 0) return TStep::Mismatch;
        const TBackLine& line = design.BackLineAt(at);
        if (rerecord && !Store(undo, [&] {
                return NewLineRecord(line.X1, line.Y1, line.X2, line.Y2, line.Colour, true);
            }))
            return TStep::NoMemory;
        design.BackLines->AtFree(at);
        return TStep::Done;
    }
    default:
        return TStep::Mismatch;
    }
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

    const TCells cells(design);
    bool changed = false;
    int32_t consumed = m; // the records from here on have been replayed
    for (int32_t i = m - 1; i >= 1; --i) {
        const TUndoRecord& r = redo.Record(i);
        if (r.Kind == ukCell && !rerecord && cells.Contains(r.X, r.Y)) {
            Apply(cells.At(r.X, r.Y), r);
            changed = true;
            ++undo.Position;
        } else if (r.Kind != ukSeparator) {
            const TStep step = RedoStep(design, r, rerecord);
            if (step == TStep::Mismatch) {
                OnDesignReplaced();
                return changed;
            }
            if (step == TStep::NoMemory) break;
            changed = true;
            if (rerecord)
                undo.Position = undo.Count();
            else
                ++undo.Position;
        }
        consumed = i;
        if (r.Kind == ukSeparator) break;
    }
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
