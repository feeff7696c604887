#pragma once
// The drawing of quarter, petite and tent stitches on a cell's face and of
// French knots and beads over their points, from the stamps of
// extra_stamps.h, straight into the target bitmap and inside its clip.
// Internal to the renderer: TGridPainter draws them in its paint.
#include <cstddef>
#include <cstdint>

#include "model/part_stitches.h"
#include "model/point_stitches.h"
#include "platform/raster/device_context.h"
#include "render/extra_stamps.h"

namespace lw {

class TDesign;
class TDesignPalette;
class TCellImages;
struct TViewState;

namespace paint_detail {

// A context's bitmap, clip and origin as the extra stitches draw into it.
struct TExtraTarget {
    uint8_t* Screen;
    ptrdiff_t Stride;
    TRect Clip;          // device pixels
    int32_t Left0, Top0; // device position of grid point (0, 0)
    uint8_t Black, Fabric;
    const TDesignPalette* Palette;
    TCellImages* Cells;
    TExtraStamps* Stamps; // built for the view
};
TExtraTarget ExtraTargetOf(TDeviceContext& dc, const TViewState& view,
                           const TDesignPalette& palette, TCellImages& cells, TExtraStamps& stamps);

// The part stitches of a cell whose corner (its top-left grid pixel) is at
// device (left, top): tents, then quarters, then petites.
void DrawPartCell(const TExtraTarget& t, int32_t left, int32_t top, const TPartCell& cell);

// Every knot, then every bead, whose pixels may meet `area` (device
// pixels), in the order of their sets, each drawn whole inside the clip.
void DrawPoints(const TExtraTarget& t, const TDesign& design, const TRect& area);

} // namespace paint_detail
} // namespace lw
