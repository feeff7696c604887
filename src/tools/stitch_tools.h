#pragma once
// The five stitch tools: toolCross and the four half stitches (tools 0..4).
// The left button puts the tool's stitch in the current colour k into the
// cell pressed and into every cell the pointer enters while it is held; the
// right button erases cells. Each changed cell's face is painted on the
// screen at once from LastCellImage (ClearCellFace for an erased one), and
// its back stitches drawn over it; a stroke never asks for a repaint. At the
// release the objects over the stroke's box and every back line are drawn
// again.
//
// Write rules (Upper, Lower, Diagonal; "keep" leaves the byte as it is):
//   toolCross           k     k     1
//   toolHalfUpperRight  k     keep  0
//   toolHalfLowerLeft   keep  k     0
//   toolHalfLowerRight  keep  k     1
//   toolHalfUpperLeft   k     keep  1
// Nominal contents (the first image a stroke prepares): (k, k, 1), (k, 0, 0),
// (0, k, 0), (0, k, 1), (k, 0, 1).
//
// Recording: every cell a stroke reaches is recorded (RecordCell, before the
// write) in the stroke's group, also when its bytes do not change; a cell
// left and entered again is recorded again.
//  - Left press on a design cell: Modified is set (also when nothing
//    changes), record, write; a changed cell is painted; back stitches.
//  - Left drag step: record, write; a changed cell sets Modified and is
//    painted; back stitches.
//  - Right press: record; Upper = Lower = 0 (Diagonal kept); Modified if a
//    byte changed; the face cleared; back stitches.
//  - Right drag step: record; the cell becomes (0, 0, 0); Modified if a byte
//    changed; the face cleared; back stitches.
// Presses outside the design change nothing, but a left press still
// prepares the image of the tool's nominal content, so that dragging into
// the design paints at once.
#include <cstdint>

#include "model/design.h"

namespace lw {

class TMouseDispatch;

// What a stitch tool writes.
struct TStitchRule {
    bool Upper;       // writes UpperColour
    bool Lower;       // writes LowerColour
    uint8_t Diagonal; // the Diagonal it writes
};

// The rule of tool 0..4; another tool gives the cross's rule.
TStitchRule StitchRule(int32_t tool);
// The content whose image a stroke of `tool` in colour k prepares first.
TStitchCell NominalContent(int32_t tool, uint8_t colour);
// Applies the rule of `tool` with `colour` to `cell`; true when one of the
// three bytes changed.
bool ApplyStitchTool(TStitchCell& cell, int32_t tool, uint8_t colour);

// Registers the handlers of tools 0..4.
void RegisterStitchTools(TMouseDispatch& dispatch);

} // namespace lw
