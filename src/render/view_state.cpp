/*
 * Refuses a bad zoom level or aspect factor before changing a field, and derives cell size and
 * margin in SetZoom alone, which therefore has to follow SetAspect.
 */
#include "render/view_state.h"

namespace lw {

bool TViewState::SetZoom(int level) {
    if (!ValidZoomLevel(level)) return false;
    ZoomLevel = level;
    CellWidth = AspectX * kZoomFactors[level];
    CellHeight = AspectY * kZoomFactors[level];
    // A cell width of 18 gives a margin of 36.
    GridMargin = static_cast<int16_t>(GridMarginFor(CellWidth));
    return true;
}

bool TViewState::SetAspect(int x, int y) {
    if (!ValidAspect(x) || !ValidAspect(y)) return false;
    AspectX = static_cast<int16_t>(x);
    AspectY = static_cast<int16_t>(y);
    return true;
}

void TViewState::ResetCentre(int32_t designWidth, int32_t designHeight) {
    CentreX = static_cast<int16_t>(designWidth / 2);
    CentreY = static_cast<int16_t>(designHeight / 2);
}

} // namespace lw
