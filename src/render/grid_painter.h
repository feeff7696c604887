#pragma once
// The drawing of the design grid: one renderer for the design window's paint,
// lindwell-tool render and the printed chart. It knows no window: it takes the
// design, the palette, the view state, the cell images and a device context.
//
// Coordinates: everything is drawn in window coordinates, cell (x, y) having
// its top-left grid point at (view.WindowX(x), view.WindowY(y)), i.e. with the
// scroll position (XPos, YPos) applied; the device context's origin (normally
// 0, 0) is honoured on top of that. The colours come from the context's colour
// table: thin grid lines in palette entry 219, every tenth line and back
// stitches in black, cells from the cell images.
#include <cstdint>
#include <functional>
#include <memory>

#include "platform/raster/device_context.h"
#include "render/cell_images.h"
#include "render/view_state.h"

namespace lw {

class TDesign;
class TDesignPalette;
namespace paint_detail {
struct TPaintTables;
struct TCellLoop;
struct TExtraTarget;
} // namespace paint_detail

// An inclusive range of cells. Empty when a last index is below its first.
struct TCellRange {
    int32_t FirstColumn = 0, FirstRow = 0, LastColumn = -1, LastRow = -1;
    bool Empty() const { return LastColumn < FirstColumn || LastRow < FirstRow; }
    bool operator==(const TCellRange&) const = default;
};

// What the paint draws that belongs to other parts of the program. Each is
// called with the paint's context (clipped to the paint rectangle, window
// coordinates); an empty function draws nothing.
struct TPaintHooks {
    // The design objects overlapping `cells` (drawn after the cells).
    std::function<void(TDeviceContext& dc, const TCellRange& cells)> DrawObjects;
    // All back lines (drawn after the objects).
    std::function<void(TDeviceContext& dc)> DrawBackLines;
};

// Width of a back-stitch stroke: CellWidth div 6, at least 1, wherever the
// strokes of that width stay inside their cell (its face and the grid lines
// right of and below it, as the device draws them); only for the flat cells
// where they would spill (AspectX at least 6 x AspectY) the narrower
// max(1, min(CellWidth, CellHeight) div 6). Measured on a scratch bitmap:
// the painter keeps it for its cell size.
int32_t BackStitchPenWidth(const TViewState& view);

class TGridPainter {
public:
    // All references must outlive the painter.
    // The paint changes neither the design nor the view: the centre marks are
    // moved beforehand (UpdateCentreMarks, centre_marks.h). Only the cell
    // images' stores and the painter's own tables change.
    TGridPainter(const TDesign& design, const TDesignPalette& palette, const TViewState& view,
                 TCellImages& cells);
    ~TGridPainter();
    TGridPainter(const TGridPainter&) = delete;
    TGridPainter& operator=(const TGridPainter&) = delete;

    TPaintHooks Hooks;

    // The cells whose pixels the paint rectangle (window pixels, right and
    // bottom exclusive) touches, clamped to the design.
    TCellRange CellRangeFor(const TRect& paint) const;
    // The same range widened by one cell on each side before clamping: the
    // grid lines to draw.
    TCellRange GridRangeFor(const TRect& paint) const;

    // The paint of the design window for a paint rectangle in window pixels:
    // grid lines (when GridVisible), every cell of the range with its part
    // stitches and back stitches, then the knots and beads, then
    // Hooks.DrawObjects and Hooks.DrawBackLines, then the centre marks where
    // they are (unless MouseBusy), then the frame of SelectedObject. Draws
    // only inside the paint rectangle. Does not erase the background (see
    // EraseBackground). The window does the rest of its paint around it:
    // first-paint initialisation, title, cursors, the palette and tool window
    // placement and the block marquee. The context's state is restored.
    void Paint(TDeviceContext& dc, const TRect& paint);

    // What the paint draws over the cells of a range: the knots and beads
    // inside the context's clip, Hooks.DrawObjects, Hooks.DrawBackLines, the
    // centre marks (unless MouseBusy) and the frame of SelectedObject, inside
    // the context's clip. Its state is restored.
    void PaintOverCells(TDeviceContext& dc, const TCellRange& cells);

    // The grid lines of an (already widened) range: vertical lines at the
    // column boundaries FirstColumn..LastColumn + 1 from the top of the design
    // to the bottom of LastRow, horizontal lines at the row boundaries
    // FirstRow..LastRow + 1 from the left window strip to the right of
    // LastColumn; boundaries that are multiples of 10 black, the others in
    // entry 219. Drawn as 1-pixel lines, end points excluded.
    void DrawGridLines(TDeviceContext& dc, const TCellRange& lines);

    // One cell's stitches on its face (one pixel inside its grid lines):
    // nothing for an empty cell; the cell image otherwise; in symbol view the
    // symbol of UpperColour's entry on a square of side min(CellWidth,
    // CellHeight) - 1, nothing when UpperColour is 0. Then its quarter,
    // petite and tent stitches (DrawPartStitches).
    void DrawCell(TDeviceContext& dc, int32_t x, int32_t y);
    // One cell's tents, quarters and petites over its face (extra_stamps.h
    // tells their shapes), inside the context's clip.
    void DrawPartStitches(TDeviceContext& dc, int32_t x, int32_t y);
    // The French knots, then the beads, whose pixels may meet `area`
    // (window pixels), each drawn whole inside the context's clip: a knot on
    // a cell corner is shared by four cells, and the repaint of one of them
    // draws its part of the knot.
    void DrawPointStitches(TDeviceContext& dc, const TRect& area);
    // One cell's back-stitch strokes, black, of BackStitchPenWidth.
    void DrawBackStitches(TDeviceContext& dc, int32_t x, int32_t y);

    // Fills the whole target with the fabric colour (entry 0), as the design
    // window erases its background.
    static void EraseBackground(TDeviceContext& dc);

    const TDesign& Design() const { return design_; }
    const TViewState& View() const { return view_; }
    TCellImages& Cells() { return cells_; }

    // The kernel the last paint drew its inner cells with (paint_kernels.h),
    // for tests and benchmarks.
    const char* LastKernel() const;

private:
    // Device rows and columns where the grid lines leave the vertical lines
    // to the cells: the inner cells of narrow faces write the grid pixel
    // right of each face row together with the row.
    struct TGridSkip {
        int32_t Top = 0, Bottom = 0;  // rows Top..Bottom-1
        int32_t Left = 0, Right = -1; // the lines at Left..Right
    };
    // What the paint of a cell range does where.
    struct TCellPlan {
        TCellRange Range;
        // The cells drawn without clipping: their faces, strokes and (with
        // FusedGrid) right grid pixels lie inside the clip. The others of
        // Range are drawn clipped one by one.
        TCellRange Inner;
        bool FusedGrid = false;
        TGridSkip Skip; // empty without FusedGrid
    };
    TCellPlan PlanCells(const TDeviceContext& dc, const TCellRange& range);
    void DrawGridLinesAround(TDeviceContext& dc, const TCellRange& lines, const TGridSkip& skip);
    void PaintCells(TDeviceContext& dc, const TCellPlan& plan);
    // The part stitches of the range over the painted faces, each cell's
    // back stitches again over them (which stay on their cell's face and the
    // grid pixels right of it, as the part stitches stay on the face).
    void PaintPartCells(TDeviceContext& dc, const paint_detail::TCellLoop& loop,
                        const paint_detail::TExtraTarget& target, const TCellRange& range);

    const TDesign& design_;
    const TDesignPalette& palette_;
    const TViewState& view_;
    TCellImages& cells_;
    std::unique_ptr<paint_detail::TPaintTables> tables_;
};

} // namespace lw
