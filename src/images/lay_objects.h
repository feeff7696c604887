#pragma once
// Laying the design objects into the stitch grid, for printing: texts and
// pictures then print like the stitches they stand for. The caller saves the
// grid before and restores it afterwards (SaveTempGrid / LoadTempGrid).
#include "model/design.h"
#include "palette/design_palette.h"
#include "platform/raster/text_source.h"

namespace lw {

// For every object in collection order, every cell of its box that lies in
// the design and that the object does not leave alone (ObjectCellEntries,
// render/object_pixels.h: a text's ink, a picture's pixels not nearest to
// the fabric) gets UpperColour = LowerColour = that entry; Diagonal stays.
// A text in the fabric entry 0 so empties the cells under its lettering.
// Picture pixels are matched against `palette`'s colours, and a picture's
// Colour becomes the entry of its last pixel (PictureColourOf), as drawing
// sets it. No undo records, Modified untouched, the objects stay in
// DesignObjects.
void LayObjectsIntoGrid(TDesign& design, const TDesignPalette& palette, TTextSource& text);

} // namespace lw
