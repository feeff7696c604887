#include "editing/block_commands.h"

#include <memory>
#include <new>

namespace lw {
namespace {

// The grids addressed once for the loops over a block.
class TGrids {
public:
    explicit TGrids(TDesign& d)
        : cells_(d.StitchColumn(0)), masks_(d.BackColumn(0)),
          stride_(std::size_t(d.StitchGrid->Count2())), width_(d.DesignWidth),
          height_(d.DesignHeight) {}

    bool Contains(int32_t x, int32_t y) const {
        return uint32_t(x) < uint32_t(width_) && uint32_t(y) < uint32_t(height_);
    }
    TStitchCell& Cell(int32_t x, int32_t y) const { return cells_[Index(x, y)]; }
    uint8_t& Mask(int32_t x, int32_t y) const { return masks_[Index(x, y)]; }
    int32_t Width() const { return width_; }
    int32_t Height() const { return height_; }

private:
    std::size_t Index(int32_t x, int32_t y) const {
        return std::size_t(x) * stride_ + std::size_t(y);
    }

    TStitchCell* cells_;
    uint8_t* masks_;
    std::size_t stride_;
    int32_t width_, height_;
};

// The undo steps, doing nothing without a manager.
class TRecorder {
public:
    explicit TRecorder(TUndoManager* undo) : undo_(undo) {}
    void BeginGroup() const {
        if (undo_) undo_->BeginGroup();
    }
    void Cell(const TStitchCell& cell, int32_t x, int32_t y) const {
        if (undo_) undo_->RecordCell(cell, x, y);
    }
    void Mask(uint8_t mask, int32_t x, int32_t y) const {
        if (undo_) undo_->RecordFlags(mask, x, y);
    }

private:
    TUndoManager* undo_;
};

bool ValidDesign(const TDesign& d) {
    return d.StitchGrid && d.BackGrid;
}

// Adds one moved stroke to the cell it lands in, recording that cell first.
void AddStroke(const TGrids& g, const TRecorder& rec, int32_t x, int32_t y, uint8_t bit) {
    if (!g.Contains(x, y)) return;
    uint8_t& mask = g.Mask(x, y);
    rec.Mask(mask, x, y);
    mask |= bit;
}

// The strokes of `m`, moved to the target (x, y) of transform `t`.
void WriteStrokes(const TGrids& g, const TRecorder& rec, TBlockTransform t, int32_t x, int32_t y,
                  uint8_t m) {
    if (m & bsTop) {
        switch (t) {
        case TBlockTransform::Rotate90: AddStroke(g, rec, x + 1, y, bsLeft); break;
        case TBlockTransform::ReflectX: AddStroke(g, rec, x, y + 1, bsTop); break;
        case TBlockTransform::ReflectY: AddStroke(g, rec, x, y, bsTop); break;
        }
    }
    if (m & bsLeft) {
        switch (t) {
        case TBlockTransform::Rotate90: AddStroke(g, rec, x, y, bsTop); break;
        case TBlockTransform::ReflectX: AddStroke(g, rec, x, y, bsLeft); break;
        case TBlockTransform::ReflectY: AddStroke(g, rec, x + 1, y, bsLeft); break;
        }
    }
    // Every transform turns a diagonal into the other one.
    if (m & bsFall) AddStroke(g, rec, x, y, bsRise);
    if (m & bsRise) AddStroke(g, rec, x, y, bsFall);
}

} // namespace

TBlockResult PasteBlock(const TBlockBuffer& buffer, TDesign& design, TUndoManager* undo,
                        int32_t x0, int32_t y0) {
    if (!ValidDesign(design) || buffer.IsEmpty()) return TBlockResult::Nothing;
    const TGrids g(design);
    const TRecorder rec(undo);
    rec.BeginGroup();
    for (int32_t i = 0, n = buffer.CellCount(); i < n; ++i) {
        const TBlockCell& item = buffer.Cell(i);
        const int32_t x = x0 + item.DX, y = y0 + item.DY;
        if (!g.Contains(x, y)) continue;
        TStitchCell& cell = g.Cell(x, y);
        rec.Cell(cell, x, y);
        cell.UpperColour = item.UpperColour;
        cell.LowerColour = item.LowerColour;
        cell.Diagonal = item.Diagonal;
    }
    for (int32_t i = 0, n = buffer.MaskCount(); i < n; ++i) {
        const TBlockMask& item = buffer.Mask(i);
        const int32_t x = x0 + item.DX, y = y0 + item.DY;
        if (!g.Contains(x, y)) continue;
        uint8_t& mask = g.Mask(x, y);
        rec.Mask(mask, x, y);
        mask = item.Mask;
    }
    design.Modified = true;
    return TBlockResult::Done;
}

TBlockResult BlockPass(TDesign& design, TUndoManager* undo, const TBlockRange& block,
                       int32_t value) {
    if (value < -1 || value > 219 || !ValidDesign(design)) return TBlockResult::Nothing;
    const TBlockRange r = ClipToDesign(block, design);
    if (r.IsEmpty()) return TBlockResult::Nothing;
    const TGrids g(design);
    const TRecorder rec(undo);
    rec.BeginGroup();
    for (int32_t y = r.Y1; y <= r.Y2; ++y)
        for (int32_t x = r.X1; x <= r.X2; ++x) {
            if (value < 0) {
                uint8_t& mask = g.Mask(x, y);
                rec.Mask(mask, x, y);
                mask = 0;
            } else {
                TStitchCell& cell = g.Cell(x, y);
                rec.Cell(cell, x, y);
                cell.UpperColour = cell.LowerColour = uint8_t(value);
            }
        }
    design.Modified = true;
    return TBlockResult::Done;
}

TBlockResult DeleteBlock(TDesign& design, TUndoManager* undo, const TBlockRange& block) {
    const TBlockResult cells = BlockPass(design, undo, block, 0);
    if (cells != TBlockResult::Done) return cells;
    return BlockPass(design, undo, block, -1);
}

TBlockResult FillBlock(TDesign& design, TUndoManager* undo, const TBlockRange& block,
                       uint8_t colour) {
    return BlockPass(design, undo, block, colour);
}

TPoint TransformTarget(TBlockTransform t, const TBlockRange& b, int32_t x, int32_t y) {
    switch (t) {
    case TBlockTransform::Rotate90: return {b.X1 + (b.Y2 - y), b.Y1 + (x - b.X1)};
    case TBlockTransform::ReflectX: return {x, b.Y1 + b.Y2 - y};
    case TBlockTransform::ReflectY: return {b.X1 + b.X2 - x, y};
    }
    return {x, y};
}

TStitchCell TransformCell(TBlockTransform t, const TStitchCell& c) {
    const uint8_t flipped = c.Diagonal == 0 ? 1 : 0;
    switch (t) {
    case TBlockTransform::Rotate90:
        if (c.Diagonal != 0) return {c.UpperColour, c.LowerColour, 0, 0};
        return {c.LowerColour, c.UpperColour, 1, 0};
    case TBlockTransform::ReflectX: return {c.LowerColour, c.UpperColour, flipped, 0};
    case TBlockTransform::ReflectY: return {c.UpperColour, c.LowerColour, flipped, 0};
    }
    return c;
}

TBlockResult TransformBlock(TDesign& design, TUndoManager* undo, const TBlockRange& block,
                            TBlockTransform t) {
    if (!ValidDesign(design)) return TBlockResult::Nothing;
    const TBlockRange r = ClipToDesign(block, design);
    if (r.IsEmpty()) return TBlockResult::Nothing;
    const TGrids g(design);
    const TRecorder rec(undo);
    rec.BeginGroup();

    // Everything is taken before anything changes, so that running out of
    // memory leaves the design as it was.
    std::unique_ptr<THugeCollection> cells = THugeCollection::Init(1000, 1000);
    std::unique_ptr<THugeCollection> masks =
        THugeCollection::Init((r.Y2 - r.Y1) * (r.X2 - r.X1), 100);
    if (!cells || !masks) return TBlockResult::NoMemory;
    for (int32_t y = r.Y1; y <= r.Y2; ++y)
        for (int32_t x = r.X1; x <= r.X2; ++x) {
            const TPoint to = TransformTarget(t, r, x, y);
            const TStitchCell& c = g.Cell(x, y);
            auto* cell = new (std::nothrow) TBlockCell(c.UpperColour, c.LowerColour, c.Diagonal,
                                                       int16_t(to.X), int16_t(to.Y));
            if (!cell || !cells->Insert(cell)) {
                delete cell;
                return TBlockResult::NoMemory;
            }
            auto* mask = new (std::nothrow) TBlockMask(g.Mask(x, y), int16_t(to.X), int16_t(to.Y));
            if (!mask || !masks->Insert(mask)) {
                delete mask;
                return TBlockResult::NoMemory;
            }
        }

    // The sources are emptied; their masks stay until a target clears them.
    for (int32_t y = r.Y1; y <= r.Y2; ++y)
        for (int32_t x = r.X1; x <= r.X2; ++x) {
            TStitchCell& c = g.Cell(x, y);
            rec.Cell(c, x, y);
            c.UpperColour = c.LowerColour = 0;
        }
    for (int32_t i = 0, n = cells->Count(); i < n; ++i) {
        const TBlockCell& item = *static_cast<const TBlockCell*>(cells->Item(i));
        if (item.DX >= g.Width() || item.DY >= g.Height()) continue;
        TStitchCell& c = g.Cell(item.DX, item.DY);
        rec.Cell(c, item.DX, item.DY);
        const TStitchCell moved =
            TransformCell(t, {item.UpperColour, item.LowerColour, item.Diagonal, 0});
        c.UpperColour = moved.UpperColour;
        c.LowerColour = moved.LowerColour;
        c.Diagonal = moved.Diagonal;
    }
    for (int32_t i = 0, n = masks->Count(); i < n; ++i) {
        const TBlockMask& item = *static_cast<const TBlockMask*>(masks->Item(i));
        if (item.DX >= g.Width() || item.DY >= g.Height()) continue;
        uint8_t& mask = g.Mask(item.DX, item.DY);
        rec.Mask(mask, item.DX, item.DY);
        mask = 0;
        WriteStrokes(g, rec, t, item.DX, item.DY, item.Mask);
    }
    design.Modified = true;
    return TBlockResult::Done;
}

} // namespace lw
