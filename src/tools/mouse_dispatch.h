#pragma once
// TMouseDispatch: the mouse handling of the design window. It maps pointer
// positions to cells and grid points, runs the press state machine shared by
// all tools and hands each event to the current tool's TToolHandler
// (tool_handler.h).
//
// Press state machine (one per design window; the flags are the view's
// MouseBusy / LeftDown / RightDown):
//   idle         left press    -> left stroke  (EraseMode false)
//   idle         right press   -> right stroke (EraseMode true)
//   left stroke  right press   ignored;  right release: centre marks only
//   right stroke left press    ignored;  left release: centre marks and info
//   a stroke ends only with the release of the button that began it.
// The mouse is captured and StrokeDC is held exactly while in a stroke. The
// current tool is read afresh at every event.
//
// Left press: (busy: ignored) in the symbol view: the view off, nothing
// else; otherwise flags; capture; StrokeDC;
// p = the point of the tool's TPointKind (PointToGridPoint for toolBackLine,
// PointToCell for the other tools 0..15); stroke box := p; LastCell :=
// p (also outside the design, so that the first design cell a stroke
// reaches always counts as a new one); stroke tools (0..8, 16..21):
// BeginGroup; then the tool's LeftPress.
// Right press: the same without the symbol-view step, with p = PointToCell
// for the tools 0..15 and the tool's own point for 16..21; then the tool's
// RightPress.
// Move: (the window has already updated the info window) idle: the tool's
// Hover. In a stroke: p as for a left press; widen the stroke box to p; for
// the stroke tools every point strictly between the previous event's point
// and p (WalkCells, in the tool's points) that is accepted, in view and not
// LastCell becomes LastCell and gets the tool's Step; then stop unless p is
// accepted (Accepts: a design cell, or for slots with AcceptsGridPoints a
// grid point of the design; for 16..21 a point of their kind in the design)
// and InView; if p != LastCell: LastCell := p and
// the tool's Step; then, in a left stroke, the tool's LeftDrag.
// Left release: (left stroke) flags cleared; LeftRelease; capture released;
// back lines drawn (unless the slot says not); StrokeDC released. Always:
// centre marks and the info window.
// Right release: centre marks; (right stroke) flags cleared; RightRelease;
// capture and StrokeDC released.
//
// Coordinates. Client points are signed: while the mouse is captured a
// pointer left of or above the client area has negative coordinates, and
// maps to cells and grid points left of or above the design (never into it).
// Cells are found by division rounding toward minus infinity.
#include <array>
#include <functional>
#include <memory>
#include <optional>

#include "editing/cell_writer.h"
#include "platform/raster/device_context.h"
#include "render/grid_painter.h"
#include "tools/tool_handler.h"

namespace lw {

class TDesign;
class TDesignWindow;
class TCellImages;
class TGridPainter;
class TUndoManager;
struct TDesignObject;
struct TViewState;

// How the pointer maps to a point for a tool.
enum class TPointKind : uint8_t {
    Cell,      // the cell under the pointer
    GridPoint, // the nearest grid point
    // The quarter of the cell (x, y) under the pointer, as a point of the
    // grid of half cells: (2 x, + 1 in the right half; 2 y, + 1 in the lower
    // half).
    Quarter,
    // The nearest half-grid point (model/point_stitches.h): a cell corner,
    // edge midpoint or centre.
    HalfPoint,
    // The nearest half-grid point that is a cell corner or a cell centre.
    BeadPoint,
};

// The cell a point of `kind` lies in or at the top-left of: for a quarter
// the cell of it, for a half-grid point the cell whose top-left corner or
// centre it is; a cell or grid point itself.
constexpr TPoint CellOfPoint(TPointKind kind, TPoint p) {
    if (kind == TPointKind::Cell || kind == TPointKind::GridPoint) return p;
    // Floor halving, also left of and above the design.
    return {p.X >> 1, p.Y >> 1};
}

// What the dispatch itself does for one tool.
struct TToolSlot {
    const char* Name;
    // The mapping at a left press and at every move (right presses always
    // map to the cell).
    TPointKind Point;
    // A move is accepted at any grid point of the design (0..DesignWidth,
    // 0..DesignHeight), not only at design cells.
    bool AcceptsGridPoints;
    // Presses open an undo group and start LastCell at the pressed cell.
    bool StrokeGroup;
    // The left release draws every back line again.
    bool BackLinesAfterLeftRelease;
};

inline constexpr std::array<TToolSlot, kToolCount> kToolSlots{{
    {"toolCross", TPointKind::Cell, false, true, true},
    {"toolHalfUpperRight", TPointKind::Cell, false, true, true},
    {"toolHalfLowerLeft", TPointKind::Cell, false, true, true},
    {"toolHalfLowerRight", TPointKind::Cell, false, true, true},
    {"toolHalfUpperLeft", TPointKind::Cell, false, true, true},
    {"toolBackTop", TPointKind::Cell, false, true, true},
    {"toolBackLeft", TPointKind::Cell, false, true, true},
    {"toolBackFall", TPointKind::Cell, false, true, true},
    {"toolBackRise", TPointKind::Cell, false, true, true},
    {"toolBackLine", TPointKind::GridPoint, true, false, false},
    {"toolBlock", TPointKind::Cell, false, false, true},
    {"toolFlood", TPointKind::Cell, false, false, true},
    {"toolText", TPointKind::Cell, false, false, true},
    {"toolBitmap", TPointKind::Cell, false, false, true},
    {"toolSelect", TPointKind::Cell, true, false, true},
    {"toolUndo", TPointKind::Cell, false, false, true},
    {"toolQuarter", TPointKind::Quarter, false, true, true},
    {"toolPetite", TPointKind::Quarter, false, true, true},
    {"toolTentFall", TPointKind::Cell, false, true, true},
    {"toolTentRise", TPointKind::Cell, false, true, true},
    {"toolKnot", TPointKind::HalfPoint, false, true, true},
    {"toolBead", TPointKind::BeadPoint, false, true, true},
}};

class TMouseDispatch {
public:
    // `window` must outlive the dispatch. No handler is registered yet.
    explicit TMouseDispatch(TDesignWindow& window);
    ~TMouseDispatch();
    TMouseDispatch(const TMouseDispatch&) = delete;
    TMouseDispatch& operator=(const TMouseDispatch&) = delete;

    // Makes `handler` the steps of `tool` (replacing any earlier one); a null
    // handler empties the slot. Ignored for a tool outside 0..15.
    void Register(int32_t tool, std::unique_ptr<TToolHandler> handler);
    // The registered handler, or null.
    TToolHandler* Handler(int32_t tool) const;

    // ---- events: the design window's mouse handlers -------------------------
    void LButtonDown(TPoint client);
    void LButtonUp(TPoint client);
    void RButtonDown(TPoint client);
    void RButtonUp(TPoint client);
    void LButtonDblClk(TPoint client);
    // After the window has stored the cell under the pointer for the info
    // window (enteredCell: that cell changed with this move).
    void MouseMove(TPoint client, bool enteredCell);
    void ColourPicked();

    // ---- geometry -------------------------------------------------------------
    // ((XPos * CellWidth + x - GridMargin) / CellWidth,
    //  (YPos * CellHeight + y) / CellHeight), rounded down.
    TPoint PointToCell(TPoint client) const;
    // The nearest grid point in each direction; exactly half-way goes to the
    // right or lower line.
    TPoint PointToGridPoint(TPoint client) const;
    // The quarter of the cell under the pointer (TPointKind::Quarter), by
    // QuarterAt.
    TPoint PointToQuarter(TPoint client) const;
    // The nearest half-grid point by NearestHalfPoint, any or only corners
    // and centres; left of or above the design it lies at -1 or less.
    TPoint PointToHalfPoint(TPoint client, bool beadPoints) const;
    // The point of the current tool's kind under the pointer.
    TPoint ToolPoint(TPoint client) const;
    // Whether the current tool takes p: a design cell, a grid point of the
    // design where its slot accepts grid points, a quarter of a design cell,
    // a half-grid point of the design (a corner or centre for beads).
    bool Accepts(TPoint p) const;
    // A client point over the place p of the current tool's kind, for
    // InView: the top-left of a cell or grid point, the middle of a quarter,
    // the half-grid point itself.
    TPoint ClientOf(TPoint p) const;
    // Whether the top-left corner of the cell under the client point lies in
    // the visible part of the design view: the client area without the
    // palette strip when it is shown (along the bottom it takes the lowest
    // rows of pixels, at the right the rightmost columns).
    bool InView(TPoint client) const;
    bool IsDesignCell(TPoint p) const;
    bool IsDesignGridPoint(TPoint p) const;
    // The top-left pixel of a cell's grid square (or of a grid point) in the
    // window: ((x - XPos) * CellWidth + GridMargin, (y - YPos) * CellHeight).
    TPoint WindowPos(TPoint p) const;

    // ---- the stroke -----------------------------------------------------------
    // False after a left press, true after a right press.
    bool EraseMode() const { return eraseMode_; }
    // The last cell (or grid point) reached by the current stroke; a press
    // starts it at the pressed point.
    TPoint LastCell() const { return lastCell_; }
    // Whether the pointer entered another cell with the move being handled.
    bool EnteredCell() const { return enteredCell_; }
    // The box of points the stroke has reached, both ends included, in the
    // points of the tool's kind (quarters and half-grid points count twice
    // as fine as cells); it can reach outside the design.
    const TCellRange& StrokeBox() const { return strokeBox_; }
    // The design window's screen context of the stroke, from the press to its
    // release; null outside a stroke. Its state is reset at every event.
    TDeviceContext* StrokeDC() { return strokeDC_ ? &*strokeDC_ : nullptr; }
    // A fresh context on the design window's screen (window coordinates).
    TDeviceContext ScreenDC();

    // ---- drawing shared by the tools -------------------------------------------
    // Copies the top-left (CellWidth - 1) x (CellHeight - 1) pixels of
    // `image` to windowPos + (1, 1): the cell's face, inside its grid lines;
    // then the cell's part stitches and the knots and beads over it, which
    // lie over the face.
    void PaintCellFace(TDeviceContext& dc, TPoint windowPos, const TBitmap& image);
    // Fills the same face with the fabric colour (palette entry 0), then the
    // same stitches over it.
    void ClearCellFace(TDeviceContext& dc, TPoint windowPos);
    // The back-stitch strokes of one cell, black, over its face, then the
    // knots and beads over it again.
    void DrawBackStitches(TDeviceContext& dc, TPoint cell);
    // Draws again, in collection order, every design object whose cells X..X+W
    // by Y..Y+H (both ends included) meet the cells x1..x2 by y1..y2 (both
    // ends included), each restricted to those cells, through DrawObject.
    // Cell painting overwrites the screen under objects; this puts them back.
    void RedrawObjectsOver(TDeviceContext& dc, int32_t x1, int32_t y1, int32_t x2, int32_t y2);
    // Every back line, in collection order, through the grid painter's
    // DrawBackLines hook (the same drawing the paint uses).
    void DrawBackLines(TDeviceContext& dc);
    // Asks for a repaint of cells x1..x2 by y1..y2 (both ends included, kept
    // to the design) with their grid lines: the paint draws what a tool
    // changed in them with everything over it, in the order of the layers.
    void InvalidateCells(int32_t x1, int32_t y1, int32_t x2, int32_t y2);
    // Draws one object restricted to a range of cells; installed by the
    // object drawing. Empty: RedrawObjectsOver draws nothing.
    std::function<void(TDeviceContext& dc, const TCellRange& cells, TDesignObject& object)>
        DrawObject;

    // ---- the design window's parts ---------------------------------------------
    TDesignWindow& Window() { return window_; }
    TDesign& Design();
    TViewState& View();
    const TViewState& View() const;
    TCellImages& Cells();
    TGridPainter& Painter();
    // The undo history; null when it could not be made (nothing is recorded).
    TUndoManager* Undo();
    // CurrentColour of the design palette, 0..219.
    uint8_t CurrentColour() const;
    // Sets the design's Modified flag.
    void SetModified();
    // The undo history's steps, doing nothing without a history.
    void BeginGroup();
    // The writer of the current stroke (cell_writer.h): every cell and mask a
    // tool changes goes through it. A press starts a new one.
    TCellWriter& Writer();

private:
    // The part stitches of the cell whose corner is at windowPos, and the
    // knots and beads over it.
    void DrawOverFace(TDeviceContext& dc, TPoint windowPos);
    // The knots and beads whose pixels meet the cell, drawn whole.
    void DrawPointsOver(TDeviceContext& dc, TPoint cell);
    TToolHandler* Current() const;
    const TToolSlot* CurrentSlot() const;
    TPointKind CurrentKind() const;
    void BeginStroke(bool left);
    void EndStroke();
    void Widen(TPoint p);
    void CentreMarks();

    TDesignWindow& window_;
    std::array<std::unique_ptr<TToolHandler>, kToolCount> handlers_;
    bool eraseMode_ = false;
    bool enteredCell_ = false;
    TPoint lastCell_{};
    TPoint previous_{}; // the point of the stroke's last event, accepted or not
    TCellRange strokeBox_{};
    std::optional<TDeviceContext> strokeDC_;
    std::optional<TCellWriter> writer_;
};

// Calls visit for every cell strictly between `from` and `to` on the line
// from one to the other, in order (an 8-connected walk: one cell per step
// along the longer axis).
template <class Visit> void WalkCells(TPoint from, TPoint to, Visit&& visit) {
    // Bresenham's line in cells: one cell per step along the longer axis.
    const int64_t dx = to.X > from.X ? int64_t{to.X} - from.X : int64_t{from.X} - to.X;
    const int64_t dy = -(to.Y > from.Y ? int64_t{to.Y} - from.Y : int64_t{from.Y} - to.Y);
    // Neighbours have nothing between them: the common step of a drag.
    if (dx <= 1 && dy >= -1) return;
    const int32_t sx = from.X < to.X ? 1 : -1, sy = from.Y < to.Y ? 1 : -1;
    int64_t error = dx + dy;
    TPoint q = from;
    while (q != to) {
        const int64_t twice = 2 * error;
        if (twice >= dy) {
            error += dy;
            q.X += sx;
        }
        if (twice <= dx) {
            error += dx;
            q.Y += sy;
        }
        if (q != to) visit(q);
    }
}

// Runs draw on the stroke's context, or on a fresh one over the window's
// screen should a step ever come without a stroke.
template <class Draw> void WithStrokeDC(TMouseDispatch& d, Draw&& draw) {
    if (TDeviceContext* dc = d.StrokeDC()) {
        draw(*dc);
        return;
    }
    TDeviceContext dc = d.ScreenDC();
    draw(dc);
}

} // namespace lw
