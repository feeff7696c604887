#include "tools/point_stitch_tools.h"

#include <algorithm>
#include <memory>

#include "editing/undo_record.h"
#include "model/design.h"
#include "tools/mouse_dispatch.h"
#include "tools/place_tool.h"
#include "view/design_window.h"

namespace lw {

TPointCells CellsTouching(TPoint p, int32_t width, int32_t height) {
    // An even coordinate lies on the line between two cells, an odd one in
    // the middle of one.
    const auto first = [](int32_t h, int32_t cells) {
        return std::clamp((h - 1) >> 1, 0, cells - 1);
    };
    const auto last = [](int32_t h, int32_t cells) { return std::clamp(h >> 1, 0, cells - 1); };
    return {first(p.X, width), first(p.Y, height), last(p.X, width), last(p.Y, height)};
}

namespace {

class TPointStitchTool final : public TPlaceTool {
public:
    explicit TPointStitchTool(uint8_t kind) : kind_(kind) {}

private:
    void Put(TMouseDispatch& d, TPoint p) override { Write(d, p, d.CurrentColour()); }
    void Erase(TMouseDispatch& d, TPoint p) override { Write(d, p, 0); }

    void Write(TMouseDispatch& d, TPoint p, uint8_t colour) {
        TDesign& design = d.Design();
        const TPointStitches& set = design.Points(kind_);
        // A bead drawn over one of a given size (from a file) keeps the size.
        const TPointStitch* before = set.Find(p.X, p.Y);
        const uint8_t size = before && colour != 0 ? before->Size : uint8_t{0};
        if (!d.Writer().SetPoint(kind_, p.X, p.Y, colour, size)) {
            const TPointStitch* now = set.Find(p.X, p.Y);
            // Unchanged, or no memory for one more point.
            if (colour != 0 && (!now || now->Colour != colour)) d.Window().ShowOutOfMemory();
            return;
        }
        const TPointCells cells = CellsTouching(p, design.DesignWidth, design.DesignHeight);
        d.InvalidateCells(cells.X1, cells.Y1, cells.X2, cells.Y2);
    }

    uint8_t kind_;
};

} // namespace

void RegisterPointStitchTools(TMouseDispatch& dispatch) {
    dispatch.Register(toolKnot, std::make_unique<TPointStitchTool>(kPointKnot));
    dispatch.Register(toolBead, std::make_unique<TPointStitchTool>(kPointBead));
}

} // namespace lw
