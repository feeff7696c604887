#include "view/window_commands.h"

#include "platform/help.h"
#include "resources/menu_100.h"
#include "view/about_box.h"
#include "view/command_table.h"
#include "view/design_info_dialog.h"
#include "view/design_window.h"
#include "view/format_commands.h"
#include "view/menu_accelerators.h"
#include "view/window_tools.h"

namespace lw {
namespace {

void ShowPalette(TDesignWindow& window, int32_t command) {
    window.PaletteShown = command == cmPaletteShow;
    window.CheckMenuItem(cmPaletteShow, window.PaletteShown);
    window.CheckMenuItem(cmPaletteHide, !window.PaletteShown);
    window.PaletteWindow().ShowStrip(window.PaletteShown);
}

void PlacePalette(TDesignWindow& window, int32_t command) {
    window.PaletteVertical = command == cmPaletteVert;
    window.CheckMenuItem(cmPaletteVert, window.PaletteVertical);
    window.CheckMenuItem(cmPaletteHoriz, !window.PaletteVertical);
    window.PaletteWindow().Layout(window.PaletteVertical, window.View().GridMargin);
    window.PlaceInfoWindow();
}

void ColourCommand(TDesignWindow& window, int32_t command) {
    TPaletteWindow& palette = window.PaletteWindow();
    switch (command) {
    case cmColourChange:
        palette.ToggleColourChange();
        break;
    case cmSwapColour:
        palette.SwapColour();
        break;
    case cmRemoveDuplicates:
        palette.RemoveDuplicates(window.Design());
        // Picture objects' screen images are made again from the new indices.
        if (!window.CellImages().RebuildCellCache(&window.Design())) window.ShowOutOfMemory();
        break;
    case cmSymbolsByUse:
        palette.SymbolsByUse(window.Design());
        break;
    case cmThreadColours:
        palette.ThreadColours(window.Design());
        break;
    }
}

void ShowToolWindow(TDesignWindow& window, int32_t command) {
    window.ToolWindowShown = command == cmToolWindowShow;
    window.CheckMenuItem(cmToolWindowShow, window.ToolWindowShown);
    window.CheckMenuItem(cmToolWindowHide, !window.ToolWindowShown);
    if (window.Tools()) window.Tools()->ShowToolWindow(window.ToolWindowShown);
}

// Info: the window with the cell (501), none (502; the mode is kept), or
// with the used area's width and height (504).
void ShowInfo(TDesignWindow& window, int32_t command) {
    TInfoWindow& info = window.InfoWindow();
    if (command == cmInfoShow) window.View().WHMode = false;
    info.Show(command == cmInfoHide ? TShow::Hide : TShow::ShowNoActivate);
    if (command == cmInfoWHShow) window.View().WHMode = true;
    window.CheckMenuItem(cmInfoShow, command == cmInfoShow);
    window.CheckMenuItem(cmInfoHide, command == cmInfoHide);
    window.CheckMenuItem(cmInfoWHShow, command == cmInfoWHShow);
    if (command == cmInfoShow) window.PlaceInfoWindow();
    if (command == cmInfoWHShow) window.RedrawCentreMarks();
}

void SelectCommand(TDesignWindow& window, int32_t command) {
    window.SelectCommand(command);
}

} // namespace

TMenuTemplate DesignWindowMenu() {
    TMenuTemplate menu = Menu100();
    AddFormatMenuItems(menu);
    AddMenuAccelerators(menu);
    return menu;
}

void AddWindowCommands(TCommandTable& table) {
    table.Add(
        {{cmZoomFirst, cmZoomLast, SelectCommand},
         {cmSizeFirst, cmSizeLast, SelectCommand},
         {cmToolFirst, cmToolLast, SelectCommand},
         {cmPaletteShow, cmPaletteHide, ShowPalette},
         {cmPaletteVert, cmPaletteHoriz, PlacePalette},
         {cmColourChange, cmThreadColours, ColourCommand},
         {cmToolWindowShow, cmToolWindowHide, ShowToolWindow},
         {cmInfoShow, cmInfoHide, ShowInfo},
         {cmInfoWHShow, cmInfoWHShow, ShowInfo},
         CommandRow(cmSizes,
                    [](TDesignWindow& window) { RunDesignInfoDialog(&window, window.Design()); }),
         CommandRow(cmHelpIndex, [](TDesignWindow& window) { ShowHelp(&window, window.HelpPath); }),
         CommandRow(cmAbout, [](TDesignWindow& window) {
             ++window.AboutBoxCount;
             RunAboutBox(&window);
         })});
}

} // namespace lw
