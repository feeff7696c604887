#pragma once
// The tools and the interface through which the mouse dispatch
// (mouse_dispatch.h) hands each event to the current tool.
//
// The dispatch does everything the tools share: the press state machine, the
// capture, the stroke's device context, the mapping of the pointer to a cell
// or grid point, the stroke box, the undo group of the stroke tools, the
// checks that a moved-to point is in the design and in view, and the common
// release steps (back lines, centre marks, info window). What it does per
// tool is fixed by the tool's slot (TToolSlot, mouse_dispatch.h). A handler
// adds only the tool's own steps; each method is called at the moment given
// below, and the default of every method does nothing, so a tool whose steps
// are not registered is an inert slot: presses, moves and releases with it
// run the shared steps only.
//
// Registering: TMouseDispatch::Register(tool, handler). A family of tools
// registers all of its handlers from one function (RegisterStitchTools,
// RegisterFloodFill, RegisterUndoTool, ...), called from InstallTools
// (design_tools.cpp); a new family adds one line there and touches nothing
// else of the dispatch.
//
// Coordinates: `p` is the cell or grid point the dispatch mapped the pointer
// to (may lie outside the design unless said otherwise), `client` the
// pointer in the design window's client pixels. The current stroke's state
// (EraseMode, LastCell, StrokeBox, StrokeDC) is read from the dispatch.
#include <cstdint>

#include "platform/raster/geometry.h"
#include "resources/bitmaps.h"
#include "resources/menu_100.h"
#include "view/block_menu.h"

namespace lw {

class TMouseDispatch;

// The tool numbers (plain numbers, so that 700 + tool is a command number);
// tool n is chosen by command 700 + n and shows the picture TOOL_n+1.
inline constexpr int32_t toolCross = 0;          // full cross stitch
inline constexpr int32_t toolHalfUpperRight = 1; // half stitch: UpperColour, Diagonal 0
inline constexpr int32_t toolHalfLowerLeft = 2;  // half stitch: LowerColour, Diagonal 0
inline constexpr int32_t toolHalfLowerRight = 3; // half stitch: LowerColour, Diagonal 1
inline constexpr int32_t toolHalfUpperLeft = 4;  // half stitch: UpperColour, Diagonal 1
inline constexpr int32_t toolBackTop = 5;        // back stitch bsTop
inline constexpr int32_t toolBackLeft = 6;       // back stitch bsLeft
inline constexpr int32_t toolBackFall = 7;       // back stitch bsFall
inline constexpr int32_t toolBackRise = 8;       // back stitch bsRise
inline constexpr int32_t toolBackLine = 9;       // free back line between grid points
inline constexpr int32_t toolBlock = 10;         // block selection
inline constexpr int32_t toolFlood = 11;         // flood fill
inline constexpr int32_t toolText = 12;          // place a text object
inline constexpr int32_t toolBitmap = 13;        // place a bitmap object
inline constexpr int32_t toolSelect = 14;        // select, move and resize objects
inline constexpr int32_t toolUndo = 15;          // undo (left button), redo (right button)
// The stitches smaller than a half-cell triangle and the stitches on points,
// after the first sixteen so that the numbers of those stay as they were.
inline constexpr int32_t toolQuarter = 16;  // quarter stitch in the quarter under the pointer
inline constexpr int32_t toolPetite = 17;   // petite stitch in the quarter under the pointer
inline constexpr int32_t toolTentFall = 18; // tent stitch along the falling diagonal
inline constexpr int32_t toolTentRise = 19; // tent stitch along the rising diagonal
inline constexpr int32_t toolKnot = 20;     // French knot at the nearest half-grid point
inline constexpr int32_t toolBead = 21;     // bead at the nearest cell corner or centre
inline constexpr int32_t kToolCount = 22;
// One menu item and one button picture per tool, and Define selects the block tool.
static_assert(kToolCount == cmToolLast - cmToolFirst + 1);
static_assert(kToolCount == kToolBitmapCount);
static_assert(toolBlock == kBlockTool);

constexpr bool ValidTool(int32_t tool) {
    return tool >= 0 && tool < kToolCount;
}
// The five stitch tools (0..4) and the four back-stitch tools (5..8).
constexpr bool IsStitchTool(int32_t tool) {
    return tool >= toolCross && tool <= toolHalfUpperLeft;
}
constexpr bool IsBackStitchTool(int32_t tool) {
    return tool >= toolBackTop && tool <= toolBackRise;
}
// The quarter, petite and tent tools (16..19) and the knot and bead tools
// (20, 21).
constexpr bool IsPartStitchTool(int32_t tool) {
    return tool >= toolQuarter && tool <= toolTentRise;
}
constexpr bool IsPointStitchTool(int32_t tool) {
    return tool == toolKnot || tool == toolBead;
}

class TToolHandler {
public:
    virtual ~TToolHandler() = default;

    // Left press, after the dispatch has set MouseBusy, LeftDown and EraseMode
    // false, captured the mouse, taken StrokeDC, set the stroke box to p and,
    // for the stroke tools (0..8, 16..21), opened the undo group and set LastCell to
    // p when p is a design cell. p is the nearest grid point for toolBackLine,
    // the tool's own point for the part and point stitch tools (TPointKind,
    // mouse_dispatch.h), the cell under the pointer for the others; in or
    // outside the design.
    virtual void LeftPress(TMouseDispatch&, TPoint /*p*/, TPoint /*client*/) {}
    // Right press, as the left one with RightDown and EraseMode true; p is
    // the cell under the pointer, for the part and point stitch tools their
    // own point as at a left press.
    virtual void RightPress(TMouseDispatch&, TPoint /*p*/, TPoint /*client*/) {}
    // During either stroke: the pointer moved to an accepted point p (in the
    // design and in view, see TToolSlot) other than LastCell, which the
    // dispatch has just set to p. Draw or erase by EraseMode.
    virtual void Step(TMouseDispatch&, TPoint /*p*/, TPoint /*client*/) {}
    // During a left stroke: every accepted move, after Step, also when p has
    // not changed.
    virtual void LeftDrag(TMouseDispatch&, TPoint /*p*/, TPoint /*client*/) {}
    // Left release of the press this tool began, after MouseBusy and LeftDown
    // were cleared, before the capture is released and the back lines drawn.
    virtual void LeftRelease(TMouseDispatch&) {}
    // Right release of the press this tool began, after RightDown and
    // MouseBusy were cleared and the centre marks drawn, before the capture
    // and StrokeDC are released.
    virtual void RightRelease(TMouseDispatch&) {}
    // A pointer move with no press in progress.
    virtual void Hover(TMouseDispatch&, TPoint /*client*/) {}
    // A left double click (arrives in place of the second press; no capture,
    // MouseBusy untouched).
    virtual void DoubleClick(TMouseDispatch&, TPoint /*client*/) {}
    // A swatch was picked in the palette window.
    virtual void ColourPicked(TMouseDispatch&) {}
};

} // namespace lw
