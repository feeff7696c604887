#include "view/view_commands.h"

#include "platform/cursor.h"
#include "resources/menu_100.h"
#include "view/aspect_dialog.h"
#include "view/command_table.h"
#include "view/design_window.h"

namespace lw {

void Zoom(TDesignWindow& window, int level) {
    if (!ValidZoomLevel(level)) return;
    TWaitCursor wait;
    if (window.BlockDefined) window.EndBlock();
    for (int l = 0; l < kZoomLevels; ++l)
        window.CheckMenuItem(cmZoomFirst + l, l == level);
    window.View().SetZoom(level);
    window.UpdateScroller();
    // Without memory the paint tries again (and makes images as it goes).
    if (!window.CellImages().RebuildCellCache(&window.Design())) window.ShowOutOfMemory();
    window.Invalidate(true);
    // Another cell lies under the pointer now.
    window.TrackMouseCell(window.CursorPos());
}

void AspectRatioCommand(TDesignWindow& window) {
    TViewState& view = window.View();
    int x = view.AspectX, y = view.AspectY;
    if (RunAspectDialog(&window, x, y)) view.SetAspect(x, y);
    Zoom(window, 3);
}

void SetCrossesMode(TDesignWindow& window, bool crosses) {
    window.View().CrossesMode = crosses;
    window.CheckMenuItem(cmBlocks, !crosses);
    window.CheckMenuItem(cmCrosses, crosses);
    if (!window.CellImages().RebuildCellCache(&window.Design())) window.ShowOutOfMemory();
    window.Invalidate(false);
}

void ToggleGrid(TDesignWindow& window) {
    const bool visible = !window.IsMenuItemChecked(cmGrid);
    window.CheckMenuItem(cmGrid, visible);
    window.View().GridVisible = visible;
    window.Invalidate(true);
}

void ToggleCentreMarks(TDesignWindow& window) {
    const bool visible = !window.IsMenuItemChecked(cmCentreMarks);
    window.CheckMenuItem(cmCentreMarks, visible);
    window.View().CentreMarksVisible = visible;
    window.RedrawCentreMarks();
}

void TogglePreviewSymbols(TDesignWindow& window) {
    window.SetSymbolView(!window.View().SymbolView);
}

void AddViewCommands(TCommandTable& table) {
    table.Add({CommandRow(cmPreviewSymbols, TogglePreviewSymbols),
               CommandRow(cmBlocks, [](TDesignWindow& window) { SetCrossesMode(window, false); }),
               CommandRow(cmCrosses, [](TDesignWindow& window) { SetCrossesMode(window, true); }),
               CommandRow(cmGrid, ToggleGrid), CommandRow(cmCentreMarks, ToggleCentreMarks),
               CommandRow(cmAspectRatio, AspectRatioCommand)});
}

} // namespace lw
