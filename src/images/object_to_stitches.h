#pragma once
// "Convert Bitmap Object to Stitches": a picture object written into the
// cells under its box and removed, as one undo group.
#include <cstdint>

#include "editing/undo_manager.h"
#include "model/design.h"
#include "platform/raster/colour_table.h"

namespace lw {

// The picture object at `index` (after the user confirmed): its ScaledImage
// dropped, Image stretched to W x H (one pixel per cell, nearest neighbour),
// each pixel's nearest design entry through `colours` written as
// UpperColour = LowerColour into the cell (X + i, Y + j), column by column,
// each cell recorded first, all in one new undo group. Pixels nearest to
// entry 0 (white) and cells outside the design are skipped; Diagonal stays.
// Then the object is removed from DesignObjects and freed, and Modified set.
// Returns the number of cells written; -1 (nothing changed) when `index` is
// no picture object.
int32_t ConvertPictureToStitches(TDesign& design, TUndoManager* undo, int32_t index,
                                 const TDeviceColourTable& colours);

} // namespace lw
