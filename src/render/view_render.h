#pragma once
// A whole view of the design as the design window paints it, without a
// window: lindwell-tool render and the golden-picture tests use it, the window
// itself paints through TGridPainter directly.
#include <cstdint>
#include <vector>

#include "platform/raster/bitmap.h"
#include "platform/raster/colour_table.h"
#include "platform/raster/text_source.h"
#include "render/grid_painter.h"
#include "render/view_state.h"

namespace lw {

class TDesign;
class TDesignPalette;

inline constexpr int32_t kMaxRenderSide = 8192;

struct TRenderSettings {
    int ZoomLevel = kStartZoomLevel;
    int AspectX = 1, AspectY = 1;
    bool CrossesMode = true;
    bool SymbolView = false;
    bool GridVisible = true;
    bool CentreMarksVisible = false;
    int32_t Width = 1024, Height = 768; // the client area, 1..kMaxRenderSide each
    int32_t XPos = 0, YPos = 0;         // scroll position in cells
};

// The view state those settings give, with the centre marks starting at the
// middle of the design as after start-up. False for a zoom level or aspect
// factor out of range.
bool ViewStateFor(const TRenderSettings& settings, const TDesign& design, TViewState* view);

// The design window's paint of the whole client area into `screen` (resized
// to Width x Height): the palette realised into `colours`, the background
// erased in entry 0, the cell cache built, then the paint. Objects are drawn
// by hooks.DrawObjects, or when that is empty and `objectText` is given by
// the program's object drawing (object_drawing.h) with that text source
// (none without either); back lines by hooks.DrawBackLines, or when that is
// empty by the program's back-line drawing (back_lines.h). False (nothing
// drawn) for settings out of range.
bool RenderView(TDesign& design, const TDesignPalette& palette, const TRenderSettings& settings,
                TDeviceColourTable& colours, TBitmap& screen, const TPaintHooks& hooks = {},
                TTextSource* objectText = nullptr);

// The same, seen through the colour table: Width x Height pixels 0xFFRRGGBB,
// top row first. Empty for settings out of range.
std::vector<uint32_t> RenderViewArgb(TDesign& design, const TDesignPalette& palette,
                                     const TRenderSettings& settings, const TPaintHooks& hooks = {},
                                     TTextSource* objectText = nullptr);

} // namespace lw
