#include "editing/block_to_object.h"

#include <memory>
#include <new>

#include "editing/cell_writer.h"
#include "platform/raster/colour_table.h"

namespace lw {

TDesignObject* LiftBlockToObject(TDesign& design, TUndoManager* undo, const TBlockRange& block,
                                 int32_t cellWidth) {
    const TBlockRange r = ClipToDesign(block, design);
    if (r.IsEmpty() || !design.DesignObjects) return nullptr;
    std::unique_ptr<TDesignObject> o(new (std::nothrow) TDesignObject);
    if (!o) return nullptr;
    o->Kind = kObjectBitmap;
    o->X = r.X1;
    o->Y = r.Y1;
    o->W = r.Columns();
    o->H = r.Rows();
    o->Fresh = 1;
    o->ImageCellWidth = static_cast<uint16_t>(cellWidth);
    o->Image = std::make_unique<TBitmap>(o->W, o->H, DesignPixel(0));
    // In first, so that no cell is emptied for an object that is not there.
    TDesignObject* made = design.DesignObjects->Append(std::move(o));
    if (!made) return nullptr;
    TBitmap& image = *made->Image;
    if (undo) {
        undo->BeginGroup();
        // The object first: should memory run out later in the group, the
        // oldest records go first, and an Undo of what is left brings back
        // stitches under an object that keeps them all.
        if (!undo->RecordObjectAdded(design, *made)) {
            // Without its object the group would bring the stitches back
            // under the object: the lift goes unrecorded instead.
            undo->DropOpenGroup();
            undo = nullptr;
        }
    }
    TCellWriter writer(design, undo);
    for (int32_t x = r.X1; x <= r.X2; ++x)
        for (int32_t y = r.Y1; y <= r.Y2; ++y) {
            TStitchCell& cell = design.Stitch(x, y);
            if (cell.UpperColour == 0 || cell.UpperColour != cell.LowerColour) continue;
            image.SetPixel(x - r.X1, y - r.Y1, DesignPixel(cell.UpperColour));
            // Emptied; the diagonal stays as it was.
            writer.SetCell(cell, x, y, {0, 0, cell.Diagonal, 0});
        }
    design.Modified = true;
    return made;
}

} // namespace lw
