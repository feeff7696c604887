#include "editing/block_commands.h"

#include <cstddef>
#include <memory>
#include <new>

#include "editing/block_bands.h"
#include "editing/cell_writer.h"
#include "model/memory.h"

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

private:
    std::size_t Index(int32_t x, int32_t y) const {
        return std::size_t(x) * stride_ + std::size_t(y);
    }

    TStitchCell* cells_;
    uint8_t* masks_;
    std::size_t stride_;
    int32_t width_, height_;
};

void BeginGroup(TUndoManager* undo) {
    if (undo) undo->BeginGroup();
}

bool ValidDesign(const TDesign& d) {
    return d.StitchGrid && d.BackGrid;
}

// Adds one moved stroke to the cell it lands in, recording that cell first.
template <class G>
void AddStroke(const G& g, TCellWriter& writer, int32_t x, int32_t y, uint8_t bit) {
    if (!g.Contains(x, y)) return;
    uint8_t& mask = g.Mask(x, y);
    writer.SetMask(mask, x, y, mask | bit);
}

// The strokes of `m`, moved to the target (x, y) of transform `t`.
template <class G>
void WriteStrokes(const G& g, TCellWriter& writer, TBlockTransform t, int32_t x, int32_t y,
                  uint8_t m) {
    if (m & bsTop) {
        switch (t) {
        case TBlockTransform::Rotate90:
            AddStroke(g, writer, x + 1, y, bsLeft);
            break;
        case TBlockTransform::ReflectX:
            AddStroke(g, writer, x, y + 1, bsTop);
            break;
        case TBlockTransform::ReflectY:
            AddStroke(g, writer, x, y, bsTop);
            break;
        }
    }
    if (m & bsLeft) {
        switch (t) {
        case TBlockTransform::Rotate90:
            AddStroke(g, writer, x, y, bsTop);
            break;
        case TBlockTransform::ReflectX:
            AddStroke(g, writer, x, y, bsLeft);
            break;
        case TBlockTransform::ReflectY:
            AddStroke(g, writer, x + 1, y, bsLeft);
            break;
        }
    }
    // Every transform turns a diagonal into the other one.
    if (m & bsFall) AddStroke(g, writer, x, y, bsRise);
    if (m & bsRise) AddStroke(g, writer, x, y, bsFall);
}

} // namespace

TBlockResult PasteBlock(const TBlockBuffer& buffer, TDesign& design, TUndoManager* undo, int32_t x0,
                        int32_t y0) {
    if (!ValidDesign(design) || buffer.IsEmpty()) return TBlockResult::Nothing;
    const TGrids g(design);
    BeginGroup(undo);
    TCellWriter writer(design, undo);
    for (int32_t i = 0, n = buffer.CellCount(); i < n; ++i) {
        const TBlockCell& item = buffer.Cell(i);
        const int32_t x = x0 + item.DX, y = y0 + item.DY;
        if (!g.Contains(x, y)) continue;
        writer.SetCell(g.Cell(x, y), x, y, {item.UpperColour, item.LowerColour, item.Diagonal, 0});
    }
    for (int32_t i = 0, n = buffer.MaskCount(); i < n; ++i) {
        const TBlockMask& item = buffer.Mask(i);
        const int32_t x = x0 + item.DX, y = y0 + item.DY;
        if (g.Contains(x, y)) writer.SetMask(g.Mask(x, y), x, y, item.Mask);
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
    BeginGroup(undo);
    TCellWriter writer(design, undo);
    const auto colour = uint8_t(value);
    for (int32_t y = r.Y1; y <= r.Y2; ++y)
        for (int32_t x = r.X1; x <= r.X2; ++x) {
            if (value < 0) {
                writer.SetMask(g.Mask(x, y), x, y, 0);
            } else {
                TStitchCell& cell = g.Cell(x, y);
                writer.SetCell(cell, x, y, {colour, colour, cell.Diagonal, 0});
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
    case TBlockTransform::Rotate90:
        return {b.X1 + (b.Y2 - y), b.Y1 + (x - b.X1)};
    case TBlockTransform::ReflectX:
        return {x, b.Y1 + b.Y2 - y};
    case TBlockTransform::ReflectY:
        return {b.X1 + b.X2 - x, y};
    }
    return {x, y};
}

TStitchCell TransformCell(TBlockTransform t, const TStitchCell& c) {
    const uint8_t flipped = c.Diagonal == 0 ? 1 : 0;
    switch (t) {
    case TBlockTransform::Rotate90:
        if (c.Diagonal != 0) return {c.UpperColour, c.LowerColour, 0, 0};
        return {c.LowerColour, c.UpperColour, 1, 0};
    case TBlockTransform::ReflectX:
        return {c.LowerColour, c.UpperColour, flipped, 0};
    case TBlockTransform::ReflectY:
        return {c.UpperColour, c.LowerColour, flipped, 0};
    }
    return c;
}

namespace {

// One cell of the block as it was taken, with its target.
struct TTakenCell {
    uint8_t UpperColour, LowerColour, Diagonal, Mask;
    int16_t X, Y; // the target
};
static_assert(sizeof(TTakenCell) == 8);

// Every cell of the block with its target, in row order: one block of memory
// from the allocation seam.
class TTaken {
public:
    explicit TTaken(int32_t count)
        : cells_(static_cast<TTakenCell*>(AllocZeroed(sizeof(TTakenCell) * std::size_t(count)))),
          count_(cells_ ? count : 0) {}
    ~TTaken() { Release(cells_); }
    TTaken(const TTaken&) = delete;
    TTaken& operator=(const TTaken&) = delete;

    bool Ok() const { return cells_ != nullptr; }
    int32_t Count() const { return count_; }
    TTakenCell& operator[](int32_t i) const { return cells_[i]; }

private:
    TTakenCell* cells_;
    int32_t count_;
};

void Take(const TBlockTile& source, const TBlockRange& r, TBlockTransform t, TTaken& taken) {
    int32_t i = 0;
    for (int32_t y = r.Y1; y <= r.Y2; ++y)
        for (int32_t x = r.X1; x <= r.X2; ++x, ++i) {
            const TPoint to = TransformTarget(t, r, x, y);
            const TStitchCell& c = source.Cell(x, y);
            taken[i] = {c.UpperColour,     c.LowerColour, c.Diagonal,
                        source.Mask(x, y), int16_t(to.X), int16_t(to.Y)};
        }
}

// The sources (in the tile) are recorded in row order and emptied (Diagonal
// kept); their masks stay until a target clears them.
void EmptySources(const TBlockTile& tile, TCellWriter& writer, const TBlockRange& r) {
    for (int32_t y = r.Y1; y <= r.Y2; ++y)
        writer.SetLine(&tile.Cell(r.X1, y), 1, r.X1, y, 1, 0, r.Columns(),
                       [](const TStitchCell& c, int32_t) {
                           return TStitchCell{0, 0, c.Diagonal, 0};
                       });
}

// The taken cells, then the taken masks, written to their targets in the
// order they were taken. A row of the block lands on a line of cells (a
// column for a rotation, a row for a reflection), whose part in the design
// goes to the writer in one piece.
template <class G>
void WriteTargets(const G& g, TCellWriter& writer, TBlockTransform t, const TTaken& taken,
                  int32_t columns) {
    for (int32_t row = 0, n = taken.Count(); row < n; row += columns) {
        int32_t a = row, b = row + columns;
        while (a < b && !g.Contains(taken[a].X, taken[a].Y))
            ++a;
        while (b > a && !g.Contains(taken[b - 1].X, taken[b - 1].Y))
            --b;
        if (a == b) continue;
        const TTakenCell& first = taken[a];
        TStitchCell* const cells = &g.Cell(first.X, first.Y);
        std::ptrdiff_t step = 0;
        int32_t dx = 0, dy = 0;
        if (b - a > 1) {
            const TTakenCell& next = taken[a + 1];
            step = &g.Cell(next.X, next.Y) - cells;
            dx = next.X - first.X;
            dy = next.Y - first.Y;
        }
        writer.SetLine(
            cells, step, first.X, first.Y, dx, dy, b - a, [&](const TStitchCell&, int32_t i) {
                const TTakenCell& item = taken[a + i];
                return TransformCell(t, {item.UpperColour, item.LowerColour, item.Diagonal, 0});
            });
    }
    for (int32_t i = 0, n = taken.Count(); i < n; ++i) {
        const TTakenCell& item = taken[i];
        if (!g.Contains(item.X, item.Y)) continue;
        writer.SetMask(g.Mask(item.X, item.Y), item.X, item.Y, 0);
        WriteStrokes(g, writer, t, item.X, item.Y, item.Mask);
    }
}

} // namespace

TBlockResult TransformBlock(TDesign& design, TUndoManager* undo, const TBlockRange& block,
                            TBlockTransform t) {
    if (!ValidDesign(design)) return TBlockResult::Nothing;
    const TBlockRange r = ClipToDesign(block, design);
    if (r.IsEmpty()) return TBlockResult::Nothing;
    BeginGroup(undo);

    // Everything is taken before anything changes, so that running out of
    // memory leaves the design as it was. The work runs on a row-major copy
    // of the cells it touches wherever it goes along rows: a reflection keeps
    // every cell in the block's rows (and the strokes moved out of it in the
    // row below or the column right of it); a rotation writes its targets
    // down the grid's columns, so only its sources are emptied in a copy,
    // which goes back to the grid before the targets are written.
    const bool rotate = t == TBlockTransform::Rotate90;
    const TBlockRange area = rotate ? r : ClipToDesign({r.X1, r.Y1, r.X2 + 1, r.Y2 + 1}, design);
    TBlockTile tile(design, area);
    TTaken taken(r.Columns() * r.Rows());
    if (!tile.Ok() || !taken.Ok()) return TBlockResult::NoMemory;
    tile.LoadAll();
    Take(tile, r, t, taken);
    TCellWriter writer(design, undo);
    EmptySources(tile, writer, r);
    if (rotate) {
        tile.StoreAll();
        WriteTargets(TGrids(design), writer, t, taken, r.Columns());
    } else {
        WriteTargets(tile, writer, t, taken, r.Columns());
        tile.StoreAll();
    }
    design.Modified = true;
    return TBlockResult::Done;
}

} // namespace lw
