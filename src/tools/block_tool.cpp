#include "tools/block_tool.h"

#include <memory>

#include "editing/block_geometry.h"
#include "tools/mouse_dispatch.h"
#include "view/block_menu.h"
#include "view/design_window.h"

namespace lw {
namespace {} // namespace

void TMarqueeOutline::DrawRect(TDeviceContext& dc) {
    Marquee.DrawRect(dc, TColour::Rgb(0, 0, 0));
}

void TMarqueeSteps::Start(TMouseDispatch& d, TPoint client) {
    TDesignWindow& w = d.Window();
    TBlockOutline* outline = w.BlockOutline();
    drag_ = {client.X, client.Y, client.X, client.Y};
    if (!outline) return;
    WithStrokeDC(d, [&](TDeviceContext& dc) {
        // The old block's outline goes; the block itself stays defined until
        // the release.
        if (outline->Shown()) outline->RestoreRect(dc);
        outline->SaveRect(dc, drag_);
    });
}

void TMarqueeSteps::Drag(TMouseDispatch& d, TPoint client) {
    TBlockOutline* outline = d.Window().BlockOutline();
    drag_.Right = client.X;
    drag_.Bottom = client.Y;
    if (!outline) return;
    WithStrokeDC(d, [&](TDeviceContext& dc) {
        outline->RestoreRect(dc);
        outline->SaveRect(dc, drag_);
        outline->DrawRect(dc);
    });
}

TPoint TMarqueeSteps::Release(TMouseDispatch& d) {
    TDesignWindow& w = d.Window();
    const TViewState& v = d.View();
    const TRect snapped = SnapBlockRect(drag_, v.CellWidth, v.CellHeight);
    if (TBlockOutline* outline = w.BlockOutline()) {
        WithStrokeDC(d, [&](TDeviceContext& dc) {
            outline->RestoreRect(dc);
            outline->SaveRect(dc, snapped);
            outline->DrawRect(dc);
        });
    }
    MarkBlock(w);
    w.BlockRect = BlockWindowToDesign(snapped, BlockViewOf(v));
    const TBlockRange cells = BlockCells(w.BlockRect, v.CellWidth, v.CellHeight);
    return {cells.X1, cells.Y1};
}

void TBlockTool::LeftPress(TMouseDispatch& d, TPoint, TPoint client) {
    steps_.Start(d, client);
}

void TBlockTool::LeftDrag(TMouseDispatch& d, TPoint, TPoint client) {
    steps_.Drag(d, client);
}

void TBlockTool::LeftRelease(TMouseDispatch& d) {
    steps_.Release(d);
}

int32_t ObjectAt(const TDesign& design, int32_t cx, int32_t cy) {
    if (!design.DesignObjects) return -1;
    for (int32_t i = design.DesignObjects->Count() - 1; i >= 0; --i) {
        const auto* o = static_cast<const TDesignObject*>(design.DesignObjects->Item(i));
        if (o && o->X <= cx && cx <= o->X + o->W && o->Y <= cy && cy <= o->Y + o->H) return i;
    }
    return -1;
}

void RegisterBlockTool(TMouseDispatch& dispatch) {
    dispatch.Register(toolBlock, std::make_unique<TBlockTool>());
    dispatch.Window().SetBlockOutline(std::make_unique<TMarqueeOutline>());
}

} // namespace lw
