#pragma once
// The view commands of the design window: the six zoom levels, the aspect
// ratio, Blocks and Crosses, Grid, Center Marks and the symbol preview. None
// of them changes the design or sets Modified.
namespace lw {

class TCommandTable;
class TDesignWindow;

// Zoom(level), level 0..5 (100% .. 1200%): ends the block selection, moves the
// Zoom menu check mark, sets CellWidth / CellHeight = aspect x zoom factor and
// GridMargin, the scroller's units, rebuilds the cell images and repaints.
void Zoom(TDesignWindow& window, int level);

// "Aspect &Ratio...": the ASPECT dialog, then Zoom(3) whatever its outcome.
void AspectRatioCommand(TDesignWindow& window);

// "&Blocks" (crosses = false) and "&Crosses" (true).
void SetCrossesMode(TDesignWindow& window, bool crosses);
// "&Grid": toggles the grid lines by the item's check mark; repaints.
void ToggleGrid(TDesignWindow& window);
// "Center &Marks": toggles the centre marks and draws them at once.
void ToggleCentreMarks(TDesignWindow& window);
// "Pre&view Symbols": switches the symbol view on, or off again.
void TogglePreviewSymbols(TDesignWindow& window);

// The commands above as rows (the zoom levels go through the window's
// SelectCommand, view/window_commands.h).
void AddViewCommands(TCommandTable& table);

} // namespace lw
