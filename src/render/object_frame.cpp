#include "render/object_frame.h"

#include "model/design.h"

namespace lw {

TRect ObjectFrameRect(const TDesignObject& object, const TViewState& view) {
    return TRect::FromSize((object.X - view.XPos) * view.CellWidth + view.GridMargin,
                           (object.Y - view.YPos) * view.CellHeight, object.W * view.CellWidth,
                           object.H * view.CellHeight);
}

void ShowObjectFrame(TDeviceContext& dc, const TDesignObject& object, bool shown,
                     const TViewState& view, const TInvalidateRect& invalidate) {
    const TRect rect = ObjectFrameRect(object, view);
    if (!shown) {
        if (invalidate) invalidate(rect);
        return;
    }
    const TDcState saved = dc.State();
    dc.SetDrawMode(EDrawMode::Copy);
    dc.SetPen(TPen::InsideFrame(RgbColour(0, 0, 0), 2));
    dc.SetBrush(TBrush::None());
    dc.Rectangle(rect);
    dc.SetState(saved);
}

} // namespace lw
