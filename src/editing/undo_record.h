#pragma once
// TUndoRecord: one entry of the undo history, owned by the TUndoList that
// holds it and destroyed through its virtual destructor like every
// collection item.
//
// Kind   V0                 V1            V2                        X, Y       X2, Y2
// cell   UpperColour        LowerColour   Diagonal                  cell       -
// mask   back-stitch mask   -             -                         cell       -
// line   line Colour        -             1 = removed, 0 = added    X1, Y1     X2, Y2
// size   size preset        -             -                         -          -
// sep    -                  -             -                         -          -
// object -                  -             1 = removed, 0 = added    -          -
// part   slot (part_stitches.h) colour    1 = petite                cell       -
// point  0 = knot, 1 = bead  colour (0: none) bead size            half-grid point -
// object state (TUndoObjectStateRecord): the object's box, font, text and
//        colour before a move, resize, edit or recolour
//
// Records are small and numerous (a flood fill of the largest design writes
// 960,000 of them), so they come from a pool of fixed-size slots instead of
// the general heap: a cell, mask or separator record is 16 bytes (the
// virtual-table pointer and 8 bytes of fields), a line record
// (TUndoLineRecord, the only kind with X2 and Y2) is 24. Object records
// (TUndoObjectRecord, TUndoObjectStateRecord) are few, one per object a
// gesture or command adds, removes or changes, and come straight from the
// allocation seam. The pools
// (editing/slot_pool.h) take 64 KiB slabs from the model's allocation seam
// (model/memory.h), so the seam's failure plan also makes record allocation
// fail. Freed slots are reused first; the slabs stay with a pool (its
// high-water mark) until its last record is freed, then they are all given
// back.
//
// Records are created only with `new (std::nothrow)`: the pool yields
// nullptr when it cannot get a slab (the plain throwing form is not declared,
// so it cannot be used by mistake). The pool belongs to the user-interface
// thread, like the rest of the model; it is not thread-safe.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <new>

#include "editing/slot_pool.h"
#include "model/design.h"
#include "model/huge_collection.h"
#include "model/memory.h"

namespace lw {

enum : uint8_t {
    ukCell = 0,
    ukMask = 1,
    ukLine = 2,
    ukSeparator = 3,
    ukSize = 4,
    ukObject = 5,
    ukObjectState = 6,
    ukPart = 7,
    ukPoint = 8
};

class TUndoLineRecord;
class TUndoObjectRecord;
class TUndoObjectStateRecord;

class TUndoRecord : public TCollectionItem {
public:
    TUndoRecord(uint8_t kind, uint8_t v0, uint8_t v1, uint8_t v2, int16_t x, int16_t y) noexcept
        : Kind(kind), V0(v0), V1(v1), V2(v2), X(x), Y(y) {}

    static TUndoRecord* NewSeparator() {
        return new (std::nothrow) TUndoRecord(ukSeparator, 0, 0, 0, 0, 0);
    }

    // The line fields of a line record, or nullptr for the other kinds.
    const TUndoLineRecord* Line() const;
    // The object record, or nullptr for the other kinds.
    TUndoObjectRecord* AsObject();
    // The object state record, or nullptr for the other kinds.
    TUndoObjectStateRecord* AsObjectState();

    uint8_t Kind;
    uint8_t V0;
    uint8_t V1;
    uint8_t V2;
    int16_t X;
    int16_t Y;

    // Pool allocation: nullptr when no slot can be had.
    static void* operator new(std::size_t size, const std::nothrow_t&) noexcept;
    static void operator delete(void* p, std::size_t size) noexcept;
};

class TUndoLineRecord final : public TUndoRecord {
public:
    TUndoLineRecord(int16_t x1, int16_t y1, int16_t x2, int16_t y2, uint8_t colour,
                    bool removed) noexcept
        : TUndoRecord(ukLine, colour, 0, removed ? 1 : 0, x1, y1), X2(x2), Y2(y2) {}

    bool Removed() const { return V2 != 0; }
    uint8_t Colour() const { return V0; }

    int16_t X2;
    int16_t Y2;
};

inline const TUndoLineRecord* TUndoRecord::Line() const {
    return Kind == ukLine ? static_cast<const TUndoLineRecord*>(this) : nullptr;
}

// A design object that a change added to DesignObjects (Removed() false) or
// took out of it (true). Whichever way, the object is either in the design
// or held by exactly one record: a record that holds it (Held) owns it and
// frees it with itself; one that does not only names it. Replaying a record
// that holds its object puts the object back into DesignObjects at Index (or
// at the end, when the list is shorter now); replaying one that does not
// takes the object out, and the inverse record then holds it.
//
// The object is named by its address and by Stamp, a number the history
// wrote into the object's UndoStamp when it first recorded it: an address
// alone could name a later object made at the same place after this one was
// deleted by hand, which no record knows of.
class TUndoObjectRecord final : public TUndoRecord {
public:
    TUndoObjectRecord(TDesignObject* object, uint64_t stamp, int32_t index, bool removed) noexcept
        : TUndoRecord(ukObject, 0, 0, removed ? 1 : 0, 0, 0), Object(object), Stamp(stamp),
          Index(index) {}
    ~TUndoObjectRecord() override {
        if (Held) delete Object;
    }
    TUndoObjectRecord(const TUndoObjectRecord&) = delete;
    TUndoObjectRecord& operator=(const TUndoObjectRecord&) = delete;

    bool Removed() const { return V2 != 0; }

    TDesignObject* Object;
    uint64_t Stamp;
    int32_t Index; // its place in DesignObjects when it was there last
    bool Held = false;

    // From the seam; the record failure plan applies as to the others.
    static void* operator new(std::size_t size, const std::nothrow_t&) noexcept;
    static void operator delete(void* p, std::size_t) noexcept { Release(p); }
};

inline TUndoObjectRecord* TUndoRecord::AsObject() {
    return Kind == ukObject ? static_cast<TUndoObjectRecord*>(this) : nullptr;
}

// What moving, resizing, editing or recolouring an object changes of it;
// its kind and picture stay, and so does a picture's Colour (it follows the
// picture's pixels).
struct TObjectState {
    int32_t X = 0, Y = 0, W = 0, H = 0;
    TLogFont Font;
    uint8_t Colour = 0;
    char Text[31] = {};

    static TObjectState Of(const TDesignObject& object);
    void ApplyTo(TDesignObject& object) const;
    friend bool operator==(const TObjectState&, const TObjectState&) = default;
};

// The state an object had before a change (in the undo list), or the one a
// change replaced when it was undone (in the redo list). The object is named
// by address and stamp, as in TUndoObjectRecord; it is never held.
class TUndoObjectStateRecord final : public TUndoRecord {
public:
    TUndoObjectStateRecord(TDesignObject* object, uint64_t stamp,
                           const TObjectState& state) noexcept
        : TUndoRecord(ukObjectState, 0, 0, 0, 0, 0), Object(object), Stamp(stamp), State(state) {}

    TDesignObject* Object;
    uint64_t Stamp;
    TObjectState State;

    static void* operator new(std::size_t size, const std::nothrow_t&) noexcept;
    static void operator delete(void* p, std::size_t) noexcept { Release(p); }
};

inline TUndoObjectStateRecord* TUndoRecord::AsObjectState() {
    return Kind == ukObjectState ? static_cast<TUndoObjectStateRecord*>(this) : nullptr;
}

namespace detail {

struct TRecordFailurePlan {
    bool armed = false;
    int64_t successesLeft = 0;
    int64_t failuresLeft = 0; // negative: unlimited
    bool Fails();
};

extern constinit TSlotPool gCellPool;
extern constinit TSlotPool gLinePool;
extern constinit TRecordFailurePlan gRecordFailures;

} // namespace detail

inline void* TUndoRecord::operator new(std::size_t size, const std::nothrow_t&) noexcept {
    if (detail::gRecordFailures.armed && detail::gRecordFailures.Fails()) return nullptr;
    if (size == sizeof(TUndoRecord)) return detail::gCellPool.Allocate();
    if (size == sizeof(TUndoLineRecord)) return detail::gLinePool.Allocate();
    return nullptr;
}

inline void* TUndoObjectRecord::operator new(std::size_t size, const std::nothrow_t&) noexcept {
    if (detail::gRecordFailures.armed && detail::gRecordFailures.Fails()) return nullptr;
    return AllocZeroed(size);
}

inline void* TUndoObjectStateRecord::operator new(std::size_t size,
                                                  const std::nothrow_t&) noexcept {
    if (detail::gRecordFailures.armed && detail::gRecordFailures.Fails()) return nullptr;
    return AllocZeroed(size);
}

inline void TUndoRecord::operator delete(void* p, std::size_t size) noexcept {
    if (!p) return;
    if (size == sizeof(TUndoRecord))
        detail::gCellPool.Free(p);
    else if (size == sizeof(TUndoLineRecord))
        detail::gLinePool.Free(p);
}

// ---- Pool figures, for benchmarks and tests -------------------------------
// Bytes of slab memory the pool holds now (both slot sizes).
std::size_t UndoRecordPoolBytes();
// Records alive now.
int64_t UndoRecordCount();

// ---- Test hook ------------------------------------------------------------
// Makes record allocation fail without involving the seam: after `successes`
// more records have been allocated, the following `failures` allocations fail
// (negative: every later one), then allocation works again. A new plan
// replaces the old one. The seam's own plan applies as well, to slabs.
void SetUndoRecordFailures(int64_t successes, int64_t failures);
void ClearUndoRecordFailures();

class TUndoRecordFailureScope {
public:
    TUndoRecordFailureScope(int64_t successes, int64_t failures) {
        SetUndoRecordFailures(successes, failures);
    }
    ~TUndoRecordFailureScope() { ClearUndoRecordFailures(); }
    TUndoRecordFailureScope(const TUndoRecordFailureScope&) = delete;
    TUndoRecordFailureScope& operator=(const TUndoRecordFailureScope&) = delete;
};

} // namespace lw
