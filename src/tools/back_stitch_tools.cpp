#include "tools/back_stitch_tools.h"

#include "editing/undo_manager.h"
#include "render/back_lines.h"
#include "render/cell_images.h"
#include "render/grid_painter.h"
#include "tools/back_line_rules.h"
#include "tools/mouse_dispatch.h"
#include "view/design_window.h"

namespace lw {

namespace {

// The rising stroke starts on the grid line right of its cell's face (the
// device draws a line's start pixel, and the stroke begins at the face's
// right edge), so repainting the face leaves that pixel behind. Puts back
// what the paint has there: the grid line, or the background without a grid.
void RestoreRightGridLine(TMouseDispatch& d, TDeviceContext& dc, TPoint cell) {
    const TViewState& v = d.View();
    const TPoint at = d.WindowPos(cell);
    const int32_t x = at.X + v.CellWidth;
    const TRect face{x, at.Y + 1, x + 1, at.Y + v.CellHeight}; // window pixels
    const TDcState saved = dc.State();
    const TPoint o = dc.Origin();
    dc.SetClipRect(face.Offset(-o.X, -o.Y).Intersect(saved.Clip));
    if (v.GridVisible)
        d.Painter().DrawGridLines(dc, {cell.X + 1, cell.Y, cell.X + 1, cell.Y});
    else
        dc.FillRect(face, PaletteIndex(0));
    dc.SetState(saved);
}

} // namespace

// ---- back stitches ---------------------------------------------------------

TBackStitchTool::TBackStitchTool(int32_t tool) : bit_(BackStitchBit(tool)) {}

void TBackStitchTool::LeftPress(TMouseDispatch& d, TPoint p, TPoint) {
    if (d.IsDesignCell(p)) SetStroke(d, p);
}

void TBackStitchTool::RightPress(TMouseDispatch& d, TPoint p, TPoint) {
    if (d.IsDesignCell(p)) ClearStrokes(d, p);
}

void TBackStitchTool::Step(TMouseDispatch& d, TPoint p, TPoint) {
    if (!d.IsDesignCell(p)) return;
    if (d.EraseMode())
        ClearStrokes(d, p);
    else
        SetStroke(d, p);
}

void TBackStitchTool::SetStroke(TMouseDispatch& d, TPoint cell) {
    const uint8_t before = d.Design().Back(cell.X, cell.Y);
    d.Writer().SetMask(cell.X, cell.Y, uint8_t(before | bit_));
    WithStrokeDC(d, [&](TDeviceContext& dc) { d.DrawBackStitches(dc, cell); });
}

void TBackStitchTool::ClearStrokes(TMouseDispatch& d, TPoint cell) {
    const uint8_t before = d.Design().Back(cell.X, cell.Y);
    // A cell without strokes keeps its face, and so the objects and back
    // lines drawn over it.
    if (!d.Writer().SetMask(cell.X, cell.Y, 0)) return;
    WithStrokeDC(d, [&](TDeviceContext& dc) {
        // The strokes lie inside the face: painting the face again from the
        // cell's stitches erases them.
        const TStitchCell& stitch = d.Design().Stitch(cell.X, cell.Y);
        const TPoint at = d.WindowPos(cell);
        if (before & bsRise) RestoreRightGridLine(d, dc, cell);
        if (d.View().SymbolView) {
            // The face shows the chart symbol, not the cell image.
            d.ClearCellFace(dc, at);
            d.Painter().DrawCell(dc, cell.X, cell.Y);
            return;
        }
        TCellImages& cells = d.Cells();
        cells.SetLastCell(stitch.UpperColour, stitch.LowerColour, stitch.Diagonal);
        if (const TBitmap* image = cells.LastCellImage())
            d.PaintCellFace(dc, at, *image);
        else
            d.Window().ShowOutOfMemory();
    });
}

// ---- back lines ------------------------------------------------------------

void TBackLineTool::LeftPress(TMouseDispatch& d, TPoint p, TPoint) {
    const TDesign& design = d.Design();
    const TPoint start = ClampToGridPoints(p, design.DesignWidth, design.DesignHeight);
    currentLine_.emplace(int16_t(start.X), int16_t(start.Y), int16_t(-1), int16_t(-1),
                         d.CurrentColour());
}

void TBackLineTool::LeftDrag(TMouseDispatch& d, TPoint p, TPoint) {
    if (!currentLine_) return;
    TBackLine& line = *currentLine_;
    WithStrokeDC(d, [&](TDeviceContext& dc) {
        if (line.X2 != -1) rubberBand_.RestoreUnder(dc);
        line.X2 = int16_t(p.X);
        line.Y2 = int16_t(p.Y);
        const TPoint from = d.WindowPos({line.X1, line.Y1});
        const TPoint to = d.WindowPos({line.X2, line.Y2});
        rubberBand_.SaveUnder(dc, from.X, from.Y, to.X, to.Y);
        rubberBand_.DrawOver(dc, PaletteIndex(line.Colour));
    });
}

void TBackLineTool::LeftRelease(TMouseDispatch& d) {
    if (!currentLine_) return;
    const TBackLine line = *currentLine_;
    currentLine_.reset();
    if (line.X2 == -1) return; // no end point was reached
    WithStrokeDC(d, [&](TDeviceContext& dc) {
        rubberBand_.RestoreUnder(dc);
        rubberBand_.Length = 0; // its pixels are back: never restore them again
        if (line.X1 == line.X2 && line.Y1 == line.Y2) return;

        TDesign& design = d.Design();
        auto made = std::make_unique<TBackLine>(line.X1, line.Y1, line.X2, line.Y2, line.Colour);
        TBackLine* added = design.BackLines ? design.BackLines->Append(std::move(made)) : nullptr;
        if (!added) {
            d.Window().ShowOutOfMemory();
            return;
        }
        d.BeginGroup();
        if (TUndoManager* undo = d.Undo()) undo->RecordBackLine(*added, false);
        d.SetModified();
        DrawBackLine(dc, d.View(), *added);
    });
}

void TBackLineTool::RightPress(TMouseDispatch& d, TPoint, TPoint client) {
    TDesign& design = d.Design();
    const int32_t at = BackLineAtClient(design, d.View(), client);
    if (at < 0) return;
    const TBackLine& line = design.BackLineAt(at);
    d.Window().Invalidate(BackLineBounds(d.View(), line), true);
    d.BeginGroup();
    if (TUndoManager* undo = d.Undo()) undo->RecordBackLine(line, true);
    design.BackLines->AtFree(at);
    d.SetModified();
}

// ---- registration ----------------------------------------------------------

void RegisterBackStitchTools(TMouseDispatch& dispatch) {
    for (int32_t tool = toolBackTop; tool <= toolBackRise; ++tool)
        dispatch.Register(tool, std::make_unique<TBackStitchTool>(tool));
    dispatch.Register(toolBackLine, std::make_unique<TBackLineTool>());
    InstallBackLinePainting(dispatch.Painter());
}

} // namespace lw
