/*
 * Renders a complete view into a bitmap. Settings become a view state, the palette enters the
 * colour table, and cell images built on both feed a grid painter that draws on an erased screen.
 * The range checks come before the first change to the screen or the colours, so a refusal leaves
 * both alone. The ARGB form runs the same steps on its own bitmap and table, then converts the
 * pixels.
 */
#include "render/view_render.h"

#include <optional>

#include "model/design.h"
#include "palette/design_palette.h"
#include "platform/raster/device_context.h"
#include "render/back_lines.h"
#include "render/cell_images.h"
#include "render/centre_marks.h"
#include "render/grid_painter.h"
#include "render/object_drawing.h"

namespace lw {

bool ViewStateFor(const TRenderSettings& s, const TDesign& design, TViewState* view) {
    TViewState v;
    // The aspect has to come first, because SetZoom multiplies by it: aspect 2 at level 2 gives
    // cells 2 * 6 = 12 wide. Working on a copy leaves the caller's view untouched on failure.
    if (!v.SetAspect(s.AspectX, s.AspectY) || !v.SetZoom(s.ZoomLevel)) return false;
    v.CrossesMode = s.CrossesMode;
    v.SymbolView = s.SymbolView;
    v.GridVisible = s.GridVisible;
    v.CentreMarksVisible = s.CentreMarksVisible;
    v.XPos = s.XPos;
    v.YPos = s.YPos;
    v.ResetCentre(design.DesignWidth, design.DesignHeight);
    *view = v;
    return true;
}

bool RenderView(TDesign& design, const TDesignPalette& palette, const TRenderSettings& settings,
                TDeviceColourTable& colours, TBitmap& screen, const TPaintHooks& hooks,
                TTextSource* objectText) {
    TViewState view;
    if (!ViewStateFor(settings, design, &view)) return false;
    if (settings.Width < 1 || settings.Height < 1 || settings.Width > kMaxRenderSide ||
        settings.Height > kMaxRenderSide)
        return false;
    colours.SetDesignEntriesFrom(palette.Colours);
    TCellImages cells(view, colours);
    cells.RebuildCellCache(&design);
    UpdateCentreMarks(design, view);
    TGridPainter painter(design, palette, view, cells);
    painter.Hooks = hooks;
    if (!painter.Hooks.DrawBackLines) InstallBackLinePainting(painter);
    // Declared outside the if so that the object drawing installed in the painter is still alive
    // when Paint runs.
    std::optional<TObjectDrawing> objects;
    if (!painter.Hooks.DrawObjects && objectText) {
        objects.emplace(*objectText);
        InstallObjectDrawing(painter, *objects, design);
    }
    screen = TBitmap(settings.Width, settings.Height);
    TDeviceContext dc(screen, colours);
    TGridPainter::EraseBackground(dc);
    painter.Paint(dc, {0, 0, settings.Width, settings.Height});
    return true;
}

std::vector<uint32_t> RenderViewArgb(TDesign& design, const TDesignPalette& palette,
                                     const TRenderSettings& settings, const TPaintHooks& hooks,
                                     TTextSource* objectText) {
    TDeviceColourTable colours;
    TBitmap screen;
    if (!RenderView(design, palette, settings, colours, screen, hooks, objectText)) return {};
    return ToArgb32(screen, colours);
}

} // namespace lw
