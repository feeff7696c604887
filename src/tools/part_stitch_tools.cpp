#include "tools/part_stitch_tools.h"

#include <memory>

#include "model/design.h"
#include "tools/mouse_dispatch.h"
#include "tools/place_tool.h"
#include "view/design_window.h"

namespace lw {

TPartPlace PartPlaceOf(int32_t tool, TPoint p) {
    switch (tool) {
    case toolTentFall:
        return {p, psTentFall};
    case toolTentRise:
        return {p, psTentRise};
    default:
        return {CellOfPoint(TPointKind::Quarter, p), (p.Y & 1) * 2 + (p.X & 1)};
    }
}

namespace {

class TPartStitchTool final : public TPlaceTool {
public:
    explicit TPartStitchTool(int32_t tool) : tool_(tool) {}

private:
    bool Petite() const { return tool_ == toolPetite; }

    void Put(TMouseDispatch& d, TPoint p) override { Write(d, p, d.CurrentColour()); }

    void Erase(TMouseDispatch& d, TPoint p) override {
        const TPartPlace at = PartPlaceOf(tool_, p);
        // A quarter holds a quarter stitch or a petite: each tool erases only
        // its own.
        const TPartCell cell = d.Design().Part(at.Cell.X, at.Cell.Y);
        if (at.Slot < 4 && cell.Quarter[at.Slot] != 0 && cell.SlotPetite(at.Slot) != Petite())
            return;
        Write(d, p, 0);
    }

    void Write(TMouseDispatch& d, TPoint p, uint8_t colour) {
        const TPartPlace at = PartPlaceOf(tool_, p);
        const bool changed = d.Writer().SetPart(at.Cell.X, at.Cell.Y, at.Slot, colour, Petite());
        if (changed) {
            d.InvalidateCells(at.Cell.X, at.Cell.Y, at.Cell.X, at.Cell.Y);
        } else if (colour != 0 && !d.Design().PartGrid) {
            // The first part stitch of the design found no memory for the grid.
            d.Window().ShowOutOfMemory();
        }
    }

    int32_t tool_;
};

} // namespace

void RegisterPartStitchTools(TMouseDispatch& dispatch) {
    for (int32_t tool = toolQuarter; tool <= toolTentRise; ++tool)
        dispatch.Register(tool, std::make_unique<TPartStitchTool>(tool));
}

} // namespace lw
