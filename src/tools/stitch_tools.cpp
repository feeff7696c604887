#include "tools/stitch_tools.h"

#include <memory>

#include "render/cell_images.h"
#include "tools/mouse_dispatch.h"
#include "view/design_window.h"

namespace lw {

TStitchRule StitchRule(int32_t tool) {
    switch (tool) {
    case toolHalfUpperRight:
        return {true, false, 0};
    case toolHalfLowerLeft:
        return {false, true, 0};
    case toolHalfLowerRight:
        return {false, true, 1};
    case toolHalfUpperLeft:
        return {true, false, 1};
    default:
        return {true, true, 1};
    }
}

TStitchCell NominalContent(int32_t tool, uint8_t colour) {
    const TStitchRule rule = StitchRule(tool);
    return {rule.Upper ? colour : uint8_t{0}, rule.Lower ? colour : uint8_t{0}, rule.Diagonal, 0};
}

bool ApplyStitchTool(TStitchCell& cell, int32_t tool, uint8_t colour) {
    const TStitchRule rule = StitchRule(tool);
    const TStitchCell before = cell;
    if (rule.Upper) cell.UpperColour = colour;
    if (rule.Lower) cell.LowerColour = colour;
    cell.Diagonal = rule.Diagonal;
    return cell.UpperColour != before.UpperColour || cell.LowerColour != before.LowerColour ||
           cell.Diagonal != before.Diagonal;
}

namespace {

bool SameContent(const TStitchCell& a, const TStitchCell& b) {
    return a.UpperColour == b.UpperColour && a.LowerColour == b.LowerColour &&
           a.Diagonal == b.Diagonal;
}

class TStitchTool final : public TToolHandler {
public:
    explicit TStitchTool(int32_t tool) : tool_(tool) {}

    void LeftPress(TMouseDispatch& d, TPoint p, TPoint) override {
        RefreshImage(d, NominalContent(tool_, d.CurrentColour()));
        if (!d.IsDesignCell(p)) return;
        d.SetModified();
        Draw(d, p);
    }

    void Step(TMouseDispatch& d, TPoint p, TPoint) override {
        if (d.EraseMode()) {
            Erase(d, p, /*keepDiagonal=*/false);
            return;
        }
        Draw(d, p);
    }

    void RightPress(TMouseDispatch& d, TPoint p, TPoint) override {
        if (!d.IsDesignCell(p)) return;
        Erase(d, p, /*keepDiagonal=*/true);
    }

    void LeftRelease(TMouseDispatch& d) override { RedrawObjects(d); }

    void RightRelease(TMouseDispatch& d) override {
        RedrawObjects(d);
        if (TDeviceContext* dc = d.StrokeDC()) d.DrawBackLines(*dc);
    }

private:
    // Makes LastCellImage show `content` unless it does already; the image,
    // or nullptr when there was no memory for it.
    static const TBitmap* RefreshImage(TMouseDispatch& d, const TStitchCell& content) {
        TCellImages& cells = d.Cells();
        const TStitchCell last{cells.LastUpper, cells.LastLower, cells.LastDiagonal, 0};
        if (SameContent(last, content))
            if (const TBitmap* image = cells.LastCellImage()) return image;
        cells.SetLastCell(content.UpperColour, content.LowerColour, content.Diagonal);
        return cells.LastCellImage();
    }

    // Records and writes the design cell p, painting its face if it changed.
    bool Draw(TMouseDispatch& d, TPoint p) {
        TStitchCell cell = d.Design().Stitch(p.X, p.Y);
        ApplyStitchTool(cell, tool_, d.CurrentColour());
        const bool changed = d.Writer().SetCell(p.X, p.Y, cell);
        TDeviceContext* dc = d.StrokeDC();
        if (!dc) return changed;
        if (changed) {
            if (const TBitmap* image = RefreshImage(d, cell))
                d.PaintCellFace(*dc, d.WindowPos(p), *image);
            else
                d.Window().ShowOutOfMemory();
        }
        d.DrawBackStitches(*dc, p);
        return changed;
    }

    // Records the design cell p and empties it; the image is left alone.
    static void Erase(TMouseDispatch& d, TPoint p, bool keepDiagonal) {
        TStitchCell cell = d.Design().Stitch(p.X, p.Y);
        cell.UpperColour = 0;
        cell.LowerColour = 0;
        if (!keepDiagonal) cell.Diagonal = 0;
        d.Writer().SetCell(p.X, p.Y, cell);
        if (TDeviceContext* dc = d.StrokeDC()) {
            d.ClearCellFace(*dc, d.WindowPos(p));
            d.DrawBackStitches(*dc, p);
        }
    }

    static void RedrawObjects(TMouseDispatch& d) {
        TDeviceContext* dc = d.StrokeDC();
        if (!dc) return;
        const TCellRange& box = d.StrokeBox();
        d.RedrawObjectsOver(*dc, box.FirstColumn, box.FirstRow, box.LastColumn, box.LastRow);
    }

    int32_t tool_;
};

} // namespace

void RegisterStitchTools(TMouseDispatch& dispatch) {
    for (int32_t tool = toolCross; tool <= toolHalfUpperLeft; ++tool)
        dispatch.Register(tool, std::make_unique<TStitchTool>(tool));
}

} // namespace lw
