#pragma once
// Menu 100, the design window's menu bar, and the program's command numbers.
// Check marks and greyed items in the template are the start-up states.
#include <cstdint>

#include "platform/templates/menu_template.h"

namespace lw {

enum TCommand : int32_t {
    // File
    cmNew = 24329,
    cmOpen = 24330,
    cmSave = 24333,
    cmSaveAs = 24334,
    cmImport = 108,
    cmAutoSave = 109,
    cmPrint = 105,
    cmPrinterSetup = 107,
    cmPreviewSymbols = 110,
    // Open Cross Stitch files, traded with other programs: their items come
    // from the format table (formats/file_formats.h), after Import. Their
    // menu letters are E and M: x stays Exit's.
    cmExportOxs = 111,
    cmImportOxs = 112,
    cmExit = 24340,
    // Zoom: level n is cmZoomFirst + n
    cmZoomFirst = 200,
    cmZoomLast = 205,
    // The next and the previous zoom level (Ctrl+plus, Ctrl+minus)
    cmZoomIn = 206,
    cmZoomOut = 207,
    // Block
    cmBlockDefine = 600,
    cmBlockCut = 601,
    cmBlockCopy = 602,
    cmBlockPaste = 603,
    cmBlockDelete = 604,
    cmBlockFill = 605,
    cmBlockRotate = 606,
    cmBlockReflectX = 607,
    cmBlockReflectY = 608,
    cmBlockToObject = 609,
    // Tools: tool n is cmToolFirst + n
    cmToolFirst = 700,
    cmToolLast = 721,
    // Palette
    cmPaletteShow = 301,
    cmPaletteHide = 302,
    cmPaletteVert = 303,
    cmPaletteHoriz = 304,
    cmColourChange = 306,
    cmSwapColour = 307,
    cmRemoveDuplicates = 308,
    cmSymbolsByUse = 309,
    cmThreadColours = 310,
    // Tool window: at the end of the Tools menu
    cmToolWindowShow = 401,
    cmToolWindowHide = 402,
    // Undo and redo the last group, as the Undo tool does (Ctrl+Z, Ctrl+Shift+Z)
    cmUndo = 410,
    cmRedo = 411,
    // Design
    cmBlocks = 801,
    cmCrosses = 802,
    cmGrid = 812,
    cmCentreMarks = 813,
    cmAspectRatio = 814,
    // Design size: preset n is cmSizeFirst + n
    cmSizeFirst = 803,
    cmSizeLast = 810,
    // Info
    cmInfoShow = 501,
    cmInfoHide = 502,
    cmInfoWHShow = 504,
    cmSizes = 503,
    // Help
    cmHelpIndex = 901,
    cmAbout = 902,
};

inline constexpr int32_t kMenu100 = 100;

// The whole menu bar: "&File", "&Zoom", "&Block", "&Tools", "&Palette",
// "&Design", "&Info", "&Help" with every item, separator, check mark and
// greyed state as at start-up.
TMenuTemplate Menu100();

} // namespace lw
