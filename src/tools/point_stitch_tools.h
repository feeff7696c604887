#pragma once
// The point stitch tools: toolKnot (a French knot at the half-grid point
// nearest the pointer: a cell corner, edge midpoint or centre) and toolBead
// (a bead at the nearest cell corner or centre), tools 20 and 21. Their
// points are those of model/point_stitches.h, in the design's Knots and
// Beads; the tools touch nothing else.
//
// The left button puts a knot or bead of the current colour at the point
// pressed and at every point the pointer comes nearest to while it is held
// (a new bead as the usual seed bead, with no size; one drawn over a bead
// keeps that bead's size); the right button takes the tool's own kind away
// there. Each change goes through the stroke's cell
// writer (one undo group a stroke, Modified, the changed box) and asks for a
// repaint of the cells that touch the point: four for a corner, two for an
// edge midpoint, one for a centre.
#include <cstdint>

#include "platform/raster/geometry.h"

namespace lw {

class TMouseDispatch;

// The cells x1..x2 by y1..y2 that touch half-grid point p, within a design
// of `width` by `height` cells.
struct TPointCells {
    int32_t X1, Y1, X2, Y2;
};
TPointCells CellsTouching(TPoint p, int32_t width, int32_t height);

// Registers the handlers of tools 20 and 21.
void RegisterPointStitchTools(TMouseDispatch& dispatch);

} // namespace lw
