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
//
// Records are small and numerous (a flood fill of the largest design writes
// 960,000 of them), so they come from a pool of fixed-size slots instead of
// the general heap: a cell, mask or separator record is 16 bytes (the
// virtual-table pointer and 8 bytes of fields), a line record
// (TUndoLineRecord, the only kind with X2 and Y2) is 24. The pools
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
#include "model/huge_collection.h"

namespace lw {

enum : uint8_t { ukCell = 0, ukMask = 1, ukLine = 2, ukSeparator = 3, ukSize = 4 };

class TUndoLineRecord;

class TUndoRecord : public TCollectionItem {
public:
    TUndoRecord(uint8_t kind, uint8_t v0, uint8_t v1, uint8_t v2, int16_t x, int16_t y) noexcept
        : Kind(kind), V0(v0), V1(v1), V2(v2), X(x), Y(y) {}

    static TUndoRecord* NewSeparator() {
        return new (std::nothrow) TUndoRecord(ukSeparator, 0, 0, 0, 0, 0);
    }

    // The line fields of a line record, or nullptr for the other kinds.
    const TUndoLineRecord* Line() const;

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
