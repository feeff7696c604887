#pragma once
// TCellWriter: the one way a gesture or command changes stitch cells and
// back-stitch masks. Each write records the value it replaces in the undo
// history (none without a history), writes the new one, sets the design's
// Modified when a byte changed and widens the box of changed cells. The
// stitch tools, back-stitch tools, flood fill, the block commands, To Object
// (block_to_object.h) and a picture object's conversion to stitches
// (images/object_to_stitches.h) write through it; Rotate and Reflect hand it
// cells of their row-major copy of the block (block_bands.h) where they work
// on one, which they copy back. Loops over many cells hand it whole lines of
// cells (SetLine), so that the box and Modified cost once a line instead of
// once a cell. Part stitches, knots and beads go through SetPart and
// SetPoint; a point widens the box by the cells that touch it.
//
// A cell or mask is recorded also when the write leaves it as it was: a
// stroke records every cell it reaches. The caller passes only design cells.
#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "editing/undo_manager.h"
#include "model/design.h"

namespace lw {

// Cells x FirstColumn..LastColumn by FirstRow..LastRow, both ends included.
struct TChangedCells {
    int32_t FirstColumn = 0, FirstRow = 0, LastColumn = -1, LastRow = -1;
    bool Empty() const { return LastColumn < FirstColumn || LastRow < FirstRow; }
    void Add(int32_t x, int32_t y) {
        if (Empty()) {
            FirstColumn = LastColumn = x;
            FirstRow = LastRow = y;
            return;
        }
        FirstColumn = std::min(FirstColumn, x);
        LastColumn = std::max(LastColumn, x);
        FirstRow = std::min(FirstRow, y);
        LastRow = std::max(LastRow, y);
    }
};

class TCellWriter {
public:
    TCellWriter(TDesign& design, TUndoManager* undo) : design_(design), undo_(undo) {}

    TDesign& Design() const { return design_; }

    // Records (x, y), then writes the colours and the diagonal of `value`
    // (the cell's fourth byte stays). True when a byte changed.
    bool SetCell(int32_t x, int32_t y, const TStitchCell& value) {
        return SetCell(design_.Stitch(x, y), x, y, value);
    }
    // The same for `cell`, the design's cell (x, y) already looked up (the
    // loops over many cells walk the grid's columns themselves).
    bool SetCell(TStitchCell& cell, int32_t x, int32_t y, const TStitchCell& value) {
        if (undo_) undo_->RecordCell(cell, x, y);
        if (!Write(cell, value)) return false;
        Changed(x, y);
        return true;
    }
    // SetCell for `count` cells in a line: the i-th is (x + i * dx, y + i * dy)
    // with dx and dy each -1, 0 or 1, cells[i * step] is it (the design's cell
    // or that of a copy which goes back to the design) and it gets
    // value(cells[i * step], i). The same records and writes as one SetCell
    // after the other, with the box and Modified settled once for the line:
    // a flood fill or a block command writes a million cells. True when a
    // byte changed.
    template <class Value>
    bool SetLine(TStitchCell* cells, std::ptrdiff_t step, int32_t x, int32_t y, int32_t dx,
                 int32_t dy, int32_t count, Value&& value) {
        int32_t first = -1, last = -1;
        const auto write = [&](int32_t i) {
            TStitchCell& cell = cells[i * step];
            if (!Write(cell, value(static_cast<const TStitchCell&>(cell), i))) return;
            if (first < 0) first = i;
            last = i;
        };
        if (undo_)
            undo_->RecordLine(cells, step, x, y, dx, dy, count, write);
        else
            for (int32_t i = 0; i < count; ++i)
                write(i);
        if (first < 0) return false;
        // The box of a line's two ends holds all of it.
        Changed(x + first * dx, y + first * dy);
        changed_.Add(x + last * dx, y + last * dy);
        return true;
    }
    // Records (x, y), then sets its back-stitch mask. True when it changed.
    bool SetMask(int32_t x, int32_t y, uint8_t mask) {
        return SetMask(design_.Back(x, y), x, y, mask);
    }
    bool SetMask(uint8_t& now, int32_t x, int32_t y, uint8_t mask) {
        if (undo_) undo_->RecordFlags(now, x, y);
        if (now == mask) return false;
        now = mask;
        Changed(x, y);
        return true;
    }

    // Records one place of cell (x, y)'s part stitches (a quarter or a
    // diagonal, model/part_stitches.h), then sets it. True when it changed;
    // false also when the part grid cannot be made (nothing is written).
    bool SetPart(int32_t x, int32_t y, int slot, uint8_t colour, bool petite) {
        if (colour != 0 && !design_.EnsurePartGrid()) return false;
        if (!design_.PartGrid) return false; // clearing a design that has none
        TPartCell& cell = design_.PartColumn(x)[y];
        if (undo_) undo_->RecordPart(cell, slot, x, y);
        if (cell.SlotColour(slot) == colour && cell.SlotPetite(slot) == (petite && colour != 0))
            return false;
        cell.SetSlot(slot, colour, petite);
        Changed(x, y);
        return true;
    }
    // Records half-grid point (x, y) of the knots or beads (kPointKnot,
    // kPointBead), then puts `stitch` there, or takes the one there away
    // when its Colour is 0. True when it changed; false also when memory
    // for it cannot be had.
    bool SetPoint(uint8_t kind, int32_t x, int32_t y, uint8_t colour, uint8_t size = 0) {
        TPointStitches& points = design_.Points(kind);
        const TPointStitch* now = points.Find(x, y);
        if (undo_) undo_->RecordPoint(kind, now, x, y);
        if (colour == 0) {
            if (!points.Erase(x, y)) return false;
        } else {
            if (now && now->Colour == colour && now->Size == size) return false;
            if (!points.Set({static_cast<int16_t>(x), static_cast<int16_t>(y), colour, size}))
                return false;
        }
        // The cells that touch the point: a knot or bead is drawn over them.
        const auto cell = [](int32_t p, int32_t cells) { return std::clamp(p, 0, cells - 1); };
        Changed(cell((x - 1) / 2, design_.DesignWidth), cell((y - 1) / 2, design_.DesignHeight));
        changed_.Add(cell(x / 2, design_.DesignWidth), cell(y / 2, design_.DesignHeight));
        return true;
    }

    // The cells changed through this writer so far.
    const TChangedCells& ChangedCells() const { return changed_; }

private:
    // Writes the colours and the diagonal of `value`; true when one differed.
    static bool Write(TStitchCell& cell, const TStitchCell& value) {
        if (cell.UpperColour == value.UpperColour && cell.LowerColour == value.LowerColour &&
            cell.Diagonal == value.Diagonal)
            return false;
        cell.UpperColour = value.UpperColour;
        cell.LowerColour = value.LowerColour;
        cell.Diagonal = value.Diagonal;
        return true;
    }
    void Changed(int32_t x, int32_t y) {
        design_.Modified = true;
        changed_.Add(x, y);
    }

    TDesign& design_;
    TUndoManager* undo_;
    TChangedCells changed_;
};

} // namespace lw
