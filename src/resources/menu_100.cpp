#include "resources/menu_100.h"

namespace lw {

namespace {

TMenuItemTemplate Checked(const char* text, int32_t command) {
    return MenuItem(text, command, /*checked=*/true);
}
TMenuItemTemplate Greyed(const char* text, int32_t command) {
    return MenuItem(text, command, /*checked=*/false, /*greyed=*/true);
}

} // namespace

TMenuTemplate Menu100() {
    TMenuTemplate menu;
    menu.Popups = {
        MenuPopup("&File",
                  {
                      MenuItem("&New", cmNew),
                      MenuItem("&Open...", cmOpen),
                      MenuItem("&Save", cmSave),
                      MenuItem("Save &as...", cmSaveAs),
                      MenuItem("&Import...", cmImport),
                      MenuItem("&A&utoSave", cmAutoSave),
                      MenuSeparator(),
                      MenuItem("&Print...", cmPrint),
                      MenuItem("P&rinter setup...", cmPrinterSetup),
                      MenuItem("Pre&view Symbols", cmPreviewSymbols),
                      MenuSeparator(),
                      MenuItem("E&xit", cmExit),
                  }),
        MenuPopup("&Zoom",
                  {
                      MenuItem("&1/  100%", cmZoomFirst + 0),
                      MenuItem("&2/  200%", cmZoomFirst + 1),
                      Checked("&3/  300%", cmZoomFirst + 2),
                      MenuItem("&4/  400%", cmZoomFirst + 3),
                      MenuItem("&5/  600%", cmZoomFirst + 4),
                      MenuItem("&6/  1200%", cmZoomFirst + 5),
                      MenuSeparator(),
                      MenuItem("Zoom &In", cmZoomIn),
                      MenuItem("Zoom &Out", cmZoomOut),
                  }),
        MenuPopup("&Block",
                  {
                      MenuItem("&Define", cmBlockDefine),
                      Greyed("Cu&t", cmBlockCut),
                      Greyed("&Copy", cmBlockCopy),
                      Greyed("&Paste", cmBlockPaste),
                      Greyed("D&elete", cmBlockDelete),
                      Greyed("&Fill", cmBlockFill),
                      Greyed("&Rotate 90", cmBlockRotate),
                      Greyed("&Reflect &X", cmBlockReflectX),
                      Greyed("&Reflect &Y", cmBlockReflectY),
                      Greyed("&To Object", cmBlockToObject),
                  }),
        // Each tool item shows its tool's picture once the window has painted
        // for the first time; the texts stand for the pictures until then.
        MenuPopup("&Tools",
                  {
                      Checked("Cross", cmToolFirst + 0),
                      MenuSeparator(),
                      MenuItem("Half upper right", cmToolFirst + 1),
                      MenuItem("Half lower left", cmToolFirst + 2),
                      MenuItem("Half lower right", cmToolFirst + 3),
                      MenuItem("Half upper left", cmToolFirst + 4),
                      MenuSeparator(),
                      MenuItem("Quarter stitch", cmToolFirst + 16),
                      MenuItem("Petite stitch", cmToolFirst + 17),
                      MenuItem("Tent stitch falling", cmToolFirst + 18),
                      MenuItem("Tent stitch rising", cmToolFirst + 19),
                      MenuSeparator(),
                      MenuItem("Back stitch top", cmToolFirst + 5),
                      MenuItem("Back stitch left", cmToolFirst + 6),
                      MenuItem("Back stitch falling", cmToolFirst + 7),
                      MenuItem("Back stitch rising", cmToolFirst + 8),
                      MenuSeparator(),
                      MenuItem("Back line", cmToolFirst + 9),
                      MenuSeparator(),
                      MenuItem("French knot", cmToolFirst + 20),
                      MenuItem("Bead", cmToolFirst + 21),
                      MenuSeparator(),
                      MenuItem("Block", cmToolFirst + 10),
                      MenuItem("Flood fill", cmToolFirst + 11),
                      MenuItem("Text", cmToolFirst + 12),
                      MenuItem("Bitmap", cmToolFirst + 13),
                      MenuItem("Select", cmToolFirst + 14),
                      MenuSeparator(),
                      MenuItem("Undo", cmToolFirst + 15),
                      MenuSeparator(),
                      MenuItem("&Undo", cmUndo),
                      MenuItem("&Redo", cmRedo),
                      // The only way back to a hidden tool column.
                      MenuSeparator(),
                      Checked("&Show Tool Window", cmToolWindowShow),
                      MenuItem("&Hide Tool Window", cmToolWindowHide),
                  }),
        MenuPopup("&Palette",
                  {
                      Checked("&Show", cmPaletteShow),
                      MenuItem("&Hide", cmPaletteHide),
                      MenuItem("&Vert", cmPaletteVert),
                      Checked("Hori&z", cmPaletteHoriz),
                      MenuSeparator(),
                      MenuItem("&Colour Change...", cmColourChange),
                      MenuItem("S&wap Colour...", cmSwapColour),
                      MenuItem("&Remove Duplicates", cmRemoveDuplicates),
                      MenuItem("Symbols by &Use", cmSymbolsByUse),
                      MenuItem("&Thread Colours...", cmThreadColours),
                  }),
        MenuPopup("&Design",
                  {
                      MenuItem("&Blocks", cmBlocks),
                      Checked("&Crosses", cmCrosses),
                      MenuSeparator(),
                      Checked("&Grid", cmGrid),
                      MenuItem("Center &Marks", cmCentreMarks),
                      MenuSeparator(),
                      MenuItem("Aspect &Ratio...", cmAspectRatio),
                      MenuSeparator(),
                      Checked("&A/  150 X 100", cmSizeFirst + 0),
                      MenuItem("&B/  100 X 150", cmSizeFirst + 1),
                      MenuItem("&C/  300 X 200", cmSizeFirst + 2),
                      MenuItem("&D/  200 X 300", cmSizeFirst + 3),
                      MenuItem("&E/  600 X 400", cmSizeFirst + 4),
                      MenuItem("&F/  400 X 600", cmSizeFirst + 5),
                      MenuItem("&G/  1200 X 800", cmSizeFirst + 6),
                      MenuItem("&H/  800 X 1200", cmSizeFirst + 7),
                  }),
        MenuPopup("&Info",
                  {
                      Checked("XY_&Show", cmInfoShow),
                      MenuItem("XY_&Hide", cmInfoHide),
                      MenuItem("XY&WH_Show", cmInfoWHShow),
                      MenuSeparator(),
                      MenuItem("Si&zes...", cmSizes),
                  }),
        MenuPopup("&Help",
                  {
                      MenuItem("&Index", cmHelpIndex),
                      MenuItem("&About", cmAbout),
                  }),
    };
    return menu;
}

} // namespace lw
