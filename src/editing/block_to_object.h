#pragma once
// "&To Object": the stitches of the block lifted into a new picture object
// over the same cells, one pixel per cell.
//
// Only full crosses are lifted: a cell whose UpperColour and LowerColour are
// the same non-zero entry becomes a pixel of that entry and is emptied (its
// Diagonal and back stitches stay); every other pixel is white (entry 0,
// transparent), and half stitches and cells of two colours stay in the grid
// as they are, since a pixel can hold only one colour. The emptied cells are
// recorded as one undo group: Undo brings the stitches back (the object,
// like every object, is not part of the history and stays), Redo empties
// them again.
#include <cstdint>

#include "editing/block_buffer.h"
#include "editing/undo_manager.h"
#include "model/design.h"

namespace lw {

// Lifts the block's cells inside the design (ClipToDesign) into a picture
// object appended to DesignObjects: X, Y the first cell, W x H the clipped
// block, Image those pixels (design entries as device pixels), Fresh 1, no
// ScaledImage, ImageCellWidth = cellWidth. Sets Modified. Returns the new
// object, or null (nothing changed) for a block without design cells or when
// memory for the object cannot be had.
TDesignObject* LiftBlockToObject(TDesign& design, TUndoManager* undo, const TBlockRange& block,
                                 int32_t cellWidth);

} // namespace lw
