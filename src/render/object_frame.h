#pragma once
// The selection frame of a design object.
#include <functional>

#include "platform/raster/device_context.h"
#include "render/view_state.h"

namespace lw {

struct TDesignObject;

// Asks the window to repaint a rectangle (window pixels), erasing its
// background first.
using TInvalidateRect = std::function<void(const TRect& rect)>;

// The object's rectangle in window pixels: from ((X - XPos) * CellWidth +
// GridMargin, (Y - YPos) * CellHeight), W * CellWidth by H * CellHeight.
TRect ObjectFrameRect(const TDesignObject& object, const TViewState& view);

// shown: draws the frame, a 2-pixel black inside-frame outline of that
// rectangle without fill. Not shown: hands the rectangle to `invalidate`, so
// that the next paint removes the frame (an empty function does nothing).
void ShowObjectFrame(TDeviceContext& dc, const TDesignObject& object, bool shown,
                     const TViewState& view, const TInvalidateRect& invalidate = {});

} // namespace lw
