#pragma once
// The drawing of quarter, petite and tent stitches on a cell's face and of
// French knots and beads over their points, from the stamps of
// extra_stamps.h, straight into the target bitmap and inside its clip.
// Internal to the renderer: TGridPainter draws them in its paint.
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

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

// Knots and beads go in bands of rows fixed by the design's rows, so that
// the paint can draw them band by band right after the cells under them
// while those screen rows are in the cache: PointBandRows cell rows of
// about kPointBandPixels screen rows each. Their order is the same for
// every paint area: band by band, in each band the knots, then the beads,
// each by column, then row.
inline constexpr int32_t kPointBandPixels = 128;
int32_t PointBandRows(int32_t cellH);

// The knots and beads whose pixels may meet `area` (device pixels), each
// drawn whole inside the clip, in that order. The stamps' scratch holds
// the walk: one walk at a time.
class TPointWalk {
public:
    TPointWalk(const TExtraTarget& t, const TDesign& design, const TRect& area);
    // The bands of points wholly above half-grid row y not drawn yet.
    void DrawBandsBefore(int32_t y);
    // Everything not drawn yet.
    void DrawRest();

private:
    struct TKind {
        std::span<const TPointStitch> Run;
        const uint32_t* Starts = nullptr; // band b: Order[Starts[b]..Starts[b + 1])
        const uint32_t* Order = nullptr;  // indices into Run
    };
    const TExtraTarget& t_;
    int32_t y0_ = 0, y1_ = -1;
    int32_t band_ = 1, firstBand_ = 0, bands_ = 0, next_ = 0;
    std::array<TKind, 2> kinds_{}; // knots, beads
};

} // namespace paint_detail
} // namespace lw
