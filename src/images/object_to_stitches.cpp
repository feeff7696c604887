#include "images/object_to_stitches.h"

#include <algorithm>

#include "editing/cell_writer.h"
#include "render/object_pixels.h"

namespace lw {

int32_t ConvertPictureToStitches(TDesign& design, TUndoManager* undo, int32_t index,
                                 const TDeviceColourTable& colours) {
    if (!design.DesignObjects || index < 0 || index >= design.DesignObjects->Count()) return -1;
    TDesignObject& o = design.ObjectAt(index);
    if (o.Kind != kObjectBitmap) return -1;
    o.ScaledImage.reset();
    TNearestEntries nearest(colours);
    const TBitmap entries = PictureObjectEntries(o, nearest);
    if (undo) undo->BeginGroup();
    int32_t written = 0;
    TCellWriter writer(design, undo);
    if (!entries.Empty()) {
        const int32_t i0 = std::max(0, -o.X), j0 = std::max(0, -o.Y);
        const int32_t i1 = int32_t(std::min<int64_t>(o.W, int64_t{design.DesignWidth} - o.X));
        const int32_t j1 = int32_t(std::min<int64_t>(o.H, int64_t{design.DesignHeight} - o.Y));
        for (int32_t i = i0; i < i1; ++i)
            for (int32_t j = j0; j < j1; ++j) {
                const uint8_t e = entries.Pixel(i, j);
                if (e == 0) continue;
                const int32_t x = o.X + i, y = o.Y + j;
                TStitchCell& cell = design.Stitch(x, y);
                // A full cross; the diagonal stays as it was.
                writer.SetCell(cell, x, y, {e, e, cell.Diagonal, 0});
                ++written;
            }
    }
    // The object goes last, so that its record is the one kept longest when
    // memory runs out during the group.
    if (undo)
        undo->RemoveObject(design, index);
    else
        design.DesignObjects->AtFree(index);
    design.Modified = true;
    return written;
}

} // namespace lw
