#pragma once
// The paint written plainly: the same picture as TGridPainter::Paint, drawn
// cell by cell through the device context, with nothing cached beyond the
// cell images. It is the yardstick of the fast paint: the randomized
// differential test asks for equal screens byte for byte, and the render
// benchmark measures the fast paint against it (paint.reference_ratio).
#include "platform/raster/device_context.h"
#include "render/grid_painter.h"

namespace lw {

// The paint of `painter` for a paint rectangle in window pixels, step by
// step: grid lines with 1-pixel LineTo, then every cell of the range row by
// row with DrawCell and DrawBackStitches (the rising stroke of the column
// left of the range first), then the painter's hooks, the centre marks and
// the object frame. The context's state is restored.
void PaintReference(TGridPainter& painter, TDeviceContext& dc, const TRect& paint);

} // namespace lw
