#pragma once
// The object tools: toolText and toolBitmap place a text or picture object
// at the pressed cell and delete an object of their kind with the right
// button; toolSelect selects, moves, resizes, recolours, edits and converts
// objects.
//
// Placing (left button): the marquee of the block tool without its drag
// step (TMarqueeSteps); the release makes the object at the pressed cell
// (the Text Input dialog, or the picture file), then ends the one-cell block
// the marquee marked there, deselects and repaints everything. Deleting
// (right press): the last object under the pointer (ObjectAt), if it is of
// the tool's kind, is removed and its rectangle repainted. Placing, deleting,
// and each move, resize, edit or recolour that changes an object, are undo
// steps of their own, as is the conversion of a picture to stitches, object
// and all.
//
// Selecting and dragging (toolSelect), with the selected object O:
//  - hover: over one of O's corner cells the grab mode is that corner and the
//    cursor a diagonal sizing one, elsewhere "move" and the arrow;
//  - press: on a grabbed corner nothing more happens; elsewhere the object
//    under the pointer becomes the selected one (its frame drawn, the old
//    one's removed) and the grab is "move";
//  - drag steps (the pointer over a grid point of the design in view): the
//    first one repaints O's rectangle without O and keeps that screen
//    (DragBackground); each step puts the kept screen back, then a move
//    draws O at its new place over a fresh copy of the screen there, and a
//    corner drag changes the box (W and H at least 1), keeps the screen
//    under the new box and repaints it with the frame but without O;
//  - release: O drawn again; after a corner drag a text's font is fitted to
//    the new box and O repainted; the frame drawn; DragBackground dropped.
// A move keeps the object inside the design (MovedBox); only an object
// larger than the design hangs over its left or top edge, and it is drawn
// clipped there. An object wholly outside (from a file) is selected where
// it lies in view (the margin left of column 0, the column right of an object
// and the row below it count as the object's), and its first move brings it
// back inside.
//  - double click: a text object's text is edited (the Text Input dialog);
//    a picture object is offered for conversion to stitches;
//  - a colour picked in the palette window recolours O.
#include "tools/mouse_dispatch.h"

namespace lw {

// The messages of the select tool's double click on a picture object.
inline constexpr const char* kConvertText = "Convert Bitmap Object to Stitches";
inline constexpr const char* kConvertCaption = "Conversion";

// Registers the three tools and gives the dispatch the object drawing of its
// window (RedrawObjectsOver).
void RegisterObjectTools(TMouseDispatch& dispatch);

} // namespace lw
