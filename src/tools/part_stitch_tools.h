#pragma once
// The part stitch tools: toolQuarter and toolPetite (a quarter or a petite
// stitch in the quarter of the cell under the pointer) and toolTentFall and
// toolTentRise (a tent stitch along the cell's falling or rising diagonal),
// tools 16..19. Their stitches lie in the design's part grid beside the
// cell's triangles, which they neither set nor erase.
//
// The left button puts the tool's stitch in the current colour into the
// quarter (or cell) pressed and into every one the pointer enters while it
// is held, a quarter replacing a petite there and the other way round; the
// right button erases only what the tool sets: the quarter tool a quarter
// stitch, the petite tool a petite, a tent tool its own diagonal. Each
// change goes through the stroke's cell writer (one undo group a stroke,
// Modified, the changed box) and asks for a repaint of its cell.
#include <cstdint>

#include "model/part_stitches.h"
#include "platform/raster/geometry.h"

namespace lw {

class TMouseDispatch;

// The cell and slot (a quarter, psTentFall or psTentRise) of a tool's point:
// for the quarter tools p is a quarter (TPointKind::Quarter), for the tent
// tools a cell.
struct TPartPlace {
    TPoint Cell;
    int Slot;
};
TPartPlace PartPlaceOf(int32_t tool, TPoint p);

// Registers the handlers of tools 16..19.
void RegisterPartStitchTools(TMouseDispatch& dispatch);

} // namespace lw
