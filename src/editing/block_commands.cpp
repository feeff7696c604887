#include "editing/block_commands.h"

#include <algorithm>
#include <cstddef>
#include <memory>
#include <new>
#include <span>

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

// Gives the part cell (x, y), now `now`, the part stitches of `want`,
// recording and writing only the places that differ.
void WritePart(TCellWriter& writer, int32_t x, int32_t y, const TPartCell now,
               const TPartCell& want) {
    if (now == want) return;
    for (int slot = 0; slot < kPartSlots; ++slot)
        if (now.SlotColour(slot) != want.SlotColour(slot) ||
            now.SlotPetite(slot) != want.SlotPetite(slot))
            writer.SetPart(x, y, slot, want.SlotColour(slot), want.SlotPetite(slot));
}

// Empties the part stitches of the cells of `r` (inside the design).
void ClearParts(TCellWriter& writer, const TBlockRange& r) {
    TDesign& d = writer.Design();
    if (!d.PartGrid) return;
    for (int32_t x = r.X1; x <= r.X2; ++x) {
        const TPartCell* column = d.PartColumn(x);
        for (int32_t y = r.Y1; y <= r.Y2; ++y)
            if (!column[y].IsEmpty()) WritePart(writer, x, y, column[y], TPartCell{});
    }
}

// Takes away the knots or beads on the points of `h`.
void ClearPoints(TCellWriter& writer, uint8_t kind, const THalfRange& h) {
    const std::span<const TPointStitch> run = writer.Design().Points(kind).Columns(h.X1, h.X2);
    // From the last one: taking a stitch away moves only those after it.
    for (std::size_t i = run.size(); i-- > 0;) {
        const TPointStitch p = run[i];
        if (h.Contains(p.X, p.Y)) writer.SetPoint(kind, p.X, p.Y, 0);
    }
}

constexpr uint8_t kPointKinds[] = {kPointKnot, kPointBead};

// Paste of the buffer's part stitches: every cell of the pasted block inside
// the design takes the buffer's, none where the buffer has none, as its
// colours do.
void PasteParts(const TBlockBuffer& buffer, TCellWriter& writer, int32_t x0, int32_t y0) {
    TDesign& d = writer.Design();
    if (!d.PartGrid) return;
    const TBlockRange r =
        ClipToDesign({x0, y0, x0 + buffer.Columns() - 1, y0 + buffer.Rows() - 1}, d);
    if (r.IsEmpty()) return;
    // The buffer's parts are in the grid's order: one walk along them.
    const std::span<const TBlockPart> parts = buffer.Parts();
    std::size_t next = 0;
    const auto before = [&](int32_t dx, int32_t dy) {
        return next < parts.size() &&
               (parts[next].DX < dx || (parts[next].DX == dx && parts[next].DY < dy));
    };
    for (int32_t x = r.X1; x <= r.X2; ++x) {
        const TPartCell* column = d.PartColumn(x);
        for (int32_t y = r.Y1; y <= r.Y2; ++y) {
            const int32_t dx = x - x0, dy = y - y0;
            while (before(dx, dy))
                ++next;
            const bool here = next < parts.size() && parts[next].DX == dx && parts[next].DY == dy;
            WritePart(writer, x, y, column[y], here ? parts[next].Cell : TPartCell{});
        }
    }
}

} // namespace

TBlockResult PasteBlock(const TBlockBuffer& buffer, TDesign& design, TUndoManager* undo, int32_t x0,
                        int32_t y0) {
    if (!ValidDesign(design) || buffer.IsEmpty()) return TBlockResult::Nothing;
    // Memory for the part stitches and points first: the paste is then
    // written whole or not at all.
    if (!buffer.Parts().empty() && !design.EnsurePartGrid()) return TBlockResult::NoMemory;
    if (!design.Knots.Reserve(design.Knots.Count() + int32_t(buffer.Knots().size())) ||
        !design.Beads.Reserve(design.Beads.Count() + int32_t(buffer.Beads().size())))
        return TBlockResult::NoMemory;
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
    PasteParts(buffer, writer, x0, y0);
    // Knots and beads are laid on like the back stitches: the target's stay
    // where the buffer has none.
    for (const uint8_t kind : kPointKinds)
        for (const TPointStitch& p : kind == kPointKnot ? buffer.Knots() : buffer.Beads()) {
            const int32_t x = 2 * x0 + p.X, y = 2 * y0 + p.Y;
            if (design.InHalfGrid(x, y)) writer.SetPoint(kind, x, y, p.Colour, p.Size);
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
    const TBlockRange r = ClipToDesign(block, design);
    // Each in the group of its pass: the part stitches with the cells, the
    // knots and beads with the back stitches.
    TCellWriter writer(design, undo);
    ClearParts(writer, r);
    const TBlockResult masks = BlockPass(design, undo, block, -1);
    for (const uint8_t kind : kPointKinds)
        ClearPoints(writer, kind, HalfPointsOf(r));
    return masks;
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

// Something of every cell of the block, in row order: one block of memory
// from the allocation seam (none for no cells).
template <class T> class TTakenArray {
public:
    explicit TTakenArray(int32_t count)
        : cells_(count > 0 ? static_cast<T*>(AllocZeroed(sizeof(T) * std::size_t(count)))
                           : nullptr),
          count_(count) {}
    ~TTakenArray() { Release(cells_); }
    TTakenArray(const TTakenArray&) = delete;
    TTakenArray& operator=(const TTakenArray&) = delete;

    bool Ok() const { return cells_ != nullptr || count_ == 0; }
    int32_t Count() const { return count_; }
    T& operator[](int32_t i) const { return cells_[i]; }

private:
    T* cells_;
    int32_t count_;
};
// The cells with their targets.
using TTaken = TTakenArray<TTakenCell>;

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

// The part stitches of the block, taken in row order (none without a part
// grid), then moved: the sources emptied, and every target in the design
// given the turned stitches of its source, as the cells are.
class TMovedParts {
public:
    TMovedParts(const TDesign& d, const TBlockRange& r)
        : parts_(d.PartGrid ? r.Columns() * r.Rows() : 0), r_(r), any_(d.PartGrid != nullptr) {}

    bool Ok() const { return parts_.Ok(); }

    void Take(const TDesign& d) {
        if (!any_) return;
        const int32_t columns = r_.Columns();
        for (int32_t x = r_.X1; x <= r_.X2; ++x) {
            const TPartCell* column = d.PartColumn(x);
            for (int32_t y = r_.Y1; y <= r_.Y2; ++y)
                parts_[(y - r_.Y1) * columns + (x - r_.X1)] = column[y];
        }
    }
    void Move(TCellWriter& writer, TBlockTransform t, const TTaken& taken) const {
        if (!any_) return;
        ClearParts(writer, r_);
        TDesign& d = writer.Design();
        for (int32_t i = 0, n = taken.Count(); i < n; ++i) {
            const int32_t x = taken[i].X, y = taken[i].Y;
            if (d.InDesign(x, y))
                WritePart(writer, x, y, d.PartColumn(x)[y], TransformPart(t, parts_[i]));
        }
    }

private:
    TTakenArray<TPartCell> parts_;
    TBlockRange r_;
    bool any_;
};

// The knots and beads of the block's closed rectangle, taken with the points
// they go to, then moved: those of the rectangle and of the one it turns
// into are taken away, and each taken one is put at its new point, when
// that lies in the design.
class TMovedPoints {
public:
    TMovedPoints(const TDesign& d, const TBlockRange& r, TBlockTransform t) : r_(r), t_(t) {
        const THalfRange h = HalfPointsOf(r);
        try {
            for (const uint8_t kind : kPointKinds) {
                TPointStitches::TItems& moved = moved_[kind];
                for (const TPointStitch& p : d.Points(kind).Columns(h.X1, h.X2))
                    if (h.Contains(p.X, p.Y)) {
                        const THalfPoint to = TransformPoint(t, r, p.X, p.Y);
                        moved.push_back({int16_t(to.X), int16_t(to.Y), p.Colour, p.Size});
                    }
                // Put back in the set's order, each lands after the one
                // before: a block that holds all of them fills the set from
                // its end instead of shifting it at every one.
                std::sort(moved.begin(), moved.end(), PointBefore);
            }
        } catch (const std::bad_alloc&) {
            ok_ = false;
        }
    }

    bool Ok() const { return ok_; }

    // No Set here needs memory: no more points are put back than were taken
    // away.
    void Move(TCellWriter& writer) const {
        const TBlockRange turned =
            t_ == TBlockTransform::Rotate90
                ? TBlockRange{r_.X1, r_.Y1, r_.X1 + r_.Rows() - 1, r_.Y1 + r_.Columns() - 1}
                : r_;
        const TDesign& d = writer.Design();
        for (const uint8_t kind : kPointKinds) {
            ClearPoints(writer, kind, HalfPointsOf(r_));
            if (!(turned == r_)) ClearPoints(writer, kind, HalfPointsOf(turned));
            for (const TPointStitch& p : moved_[kind])
                if (d.InHalfGrid(p.X, p.Y)) writer.SetPoint(kind, p.X, p.Y, p.Colour, p.Size);
        }
    }

private:
    TPointStitches::TItems moved_[2]; // the block's, at their new points
    TBlockRange r_;
    TBlockTransform t_;
    bool ok_ = true;
};

} // namespace

TPartCell TransformPart(TBlockTransform t, const TPartCell& c) {
    TPartCell out{};
    for (uint8_t q = 0; q < 4; ++q) {
        const uint8_t to = t == TBlockTransform::Rotate90   ? QuarterTurnedClockwise(q)
                           : t == TBlockTransform::ReflectX ? QuarterMirroredTopBottom(q)
                                                            : QuarterMirroredLeftRight(q);
        out.SetSlot(to, c.Quarter[q], c.SlotPetite(q));
    }
    // Each of them turns one diagonal into the other.
    out.TentFall = c.TentRise;
    out.TentRise = c.TentFall;
    return out;
}

THalfPoint TransformPoint(TBlockTransform t, const TBlockRange& b, int32_t x, int32_t y) {
    // The cells' formulas, over the half grid's closed rectangle.
    const THalfRange h = HalfPointsOf(b);
    const TPoint to = TransformTarget(t, {h.X1, h.Y1, h.X2, h.Y2}, x, y);
    return {to.X, to.Y};
}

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
    TMovedParts parts(design, r);
    const TMovedPoints points(design, r, t);
    if (!tile.Ok() || !taken.Ok() || !parts.Ok() || !points.Ok()) return TBlockResult::NoMemory;
    tile.LoadAll();
    Take(tile, r, t, taken);
    parts.Take(design);
    TCellWriter writer(design, undo);
    EmptySources(tile, writer, r);
    if (rotate) {
        tile.StoreAll();
        WriteTargets(TGrids(design), writer, t, taken, r.Columns());
    } else {
        WriteTargets(tile, writer, t, taken, r.Columns());
        tile.StoreAll();
    }
    parts.Move(writer, t, taken);
    points.Move(writer);
    design.Modified = true;
    return TBlockResult::Done;
}

} // namespace lw
