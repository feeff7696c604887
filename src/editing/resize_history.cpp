#include "editing/resize_history.h"

#include <algorithm>
#include <vector>

#include "model/design_ops.h"

namespace lw {

namespace {

bool ValidPreset(int preset) {
    return preset >= 0 && preset < static_cast<int>(SizePresets.size());
}

bool LineOutside(const TBackLine& l, const TSizePreset& size) {
    return std::max(l.X1, l.X2) > size.Width || std::max(l.Y1, l.Y2) > size.Height;
}

// Calls f(x, y, cell, mask) for every design cell outside `size` that holds
// anything (a colour, a diagonal or a back stitch).
template <class F> void ForCellsOutside(const TDesign& d, const TSizePreset& size, F&& f) {
    for (int32_t x = 0; x < d.DesignWidth; ++x) {
        const TStitchCell* cells = d.StitchColumn(x);
        const uint8_t* masks = d.BackColumn(x);
        for (int32_t y = x < size.Width ? std::min(size.Height, d.DesignHeight) : 0;
             y < d.DesignHeight; ++y) {
            const TStitchCell& c = cells[y];
            if (c.UpperColour != 0 || c.LowerColour != 0 || c.Diagonal != 0 || masks[y] != 0)
                f(x, y, c, masks[y]);
        }
    }
}

// Calls f(x, y, cell) for every design cell outside `size` with part stitches.
template <class F> void ForPartsOutside(const TDesign& d, const TSizePreset& size, F&& f) {
    if (!d.PartGrid) return;
    for (int32_t x = 0; x < d.DesignWidth; ++x) {
        const TPartCell* cells = d.PartColumn(x);
        for (int32_t y = x < size.Width ? std::min(size.Height, d.DesignHeight) : 0;
             y < d.DesignHeight; ++y)
            if (!cells[y].IsEmpty()) f(x, y, cells[y]);
    }
}

// Knots and beads stay on the new right and bottom edges.
bool PointOutside(const TPointStitch& p, const TSizePreset& size) {
    return p.X > 2 * size.Width || p.Y > 2 * size.Height;
}

} // namespace

TResizeLoss ResizeLoss(const TDesign& design, int preset) {
    TResizeLoss loss;
    if (!ValidPreset(preset) || !design.IsValid()) return loss;
    const TSizePreset size = SizePresets[static_cast<size_t>(preset)];
    ForCellsOutside(design, size, [&](int32_t, int32_t, const TStitchCell& c, uint8_t mask) {
        if (c.UpperColour != 0 || c.LowerColour != 0 || mask != 0) ++loss.Stitches;
    });
    for (int32_t i = 0; i < design.BackLines->Count(); ++i)
        if (LineOutside(*static_cast<const TBackLine*>(design.BackLines->Item(i)), size))
            ++loss.BackLines;
    ForPartsOutside(design, size, [&](int32_t, int32_t, const TPartCell& c) {
        for (int slot = 0; slot < kPartSlots; ++slot)
            if (c.SlotColour(slot) != 0) ++loss.PartStitches;
    });
    for (const TPointStitch& p : design.Knots.All())
        if (PointOutside(p, size)) ++loss.Knots;
    for (const TPointStitch& p : design.Beads.All())
        if (PointOutside(p, size)) ++loss.Beads;
    return loss;
}

bool ResizeDesignRecorded(TDesign& design, TUndoManager* undo, int preset, std::string* error) {
    const int from = design.Preset;
    if (!undo || !ValidPreset(preset) || preset == from || !design.IsValid())
        return ResizeDesign(design, preset, error);

    const TSizePreset size = SizePresets[static_cast<size_t>(preset)];
    // The lines that will be cut, by their index (the resize keeps the
    // order); found before anything is recorded.
    std::vector<int32_t> cut;
    for (int32_t i = 0; i < design.BackLines->Count(); ++i)
        if (LineOutside(design.BackLineAt(i), size)) cut.push_back(i);

    undo->BeginGroup();
    ForCellsOutside(design, size, [&](int32_t x, int32_t y, const TStitchCell& c, uint8_t mask) {
        undo->RecordCell(c, x, y);
        if (mask != 0) undo->RecordFlags(mask, x, y);
    });
    ForPartsOutside(design, size, [&](int32_t x, int32_t y, const TPartCell& c) {
        for (int slot = 0; slot < kPartSlots; ++slot)
            if (c.SlotColour(slot) != 0) undo->RecordPart(c, slot, x, y);
    });
    for (const uint8_t kind : {kPointKnot, kPointBead})
        for (const TPointStitch& p : design.Points(kind).All())
            if (PointOutside(p, size)) undo->RecordPoint(kind, &p, p.X, p.Y);
    for (const int32_t i : cut)
        undo->RecordBackLine(design.BackLineAt(i), /*removed=*/true);
    undo->RecordSize(from);
    if (!ResizeDesign(design, preset, error)) {
        undo->DropOpenGroup();
        return false;
    }
    for (const int32_t i : cut)
        undo->RecordBackLine(design.BackLineAt(i), /*removed=*/false);
    return true;
}

} // namespace lw
