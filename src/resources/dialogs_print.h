#pragma once
// PRINTCON, the "Print Configuration" dialog, with the ids of its controls.
#include <cstdint>

#include "platform/templates/dialog_template.h"

namespace lw {

enum : int32_t {
    idPrintScaleFrame = 102,
    idPrintFit = 103, // radios: scale
    idPrintScaleManual = 104,
    idPrintPercent = 105,  // edit: scale in percent
    idPrintAutoCrop = 106, // radios: print area
    idPrintAll = 107,
    idPrintAreaFrame = 108,
    idPrintAreaManual = 109,
    idPrintFromX = 110, // edits: manual area in cells
    idPrintToX = 111,
    idPrintFromY = 112,
    idPrintToY = 113,
    idPrintFromLabel = 114,
    idPrintMarginTop = 115, // edits: margins in millimetres
    idPrintMarginBottom = 116,
    idPrintMarginLeft = 117,
    idPrintMarginRight = 118,
    idPrintKeyOwn = 119, // radios: where the key goes
    idPrintKeyEach = 120,
    idPrintGrid = 121, // check boxes
    idPrintCentreMarks = 122,
    idPrintTitle = 124,  // edit: the design's title
    idPrintSymbol = 125, // radios: symbols or colours
    idPrintColour = 126,
    idPrintToLabel = 131,
    idPrintXLabel = 132,
    idPrintYLabel = 133,
    // Beside those: the chart's cover, orientation, a key of sheet keys
    // only, and colours with symbols.
    idPrintCover = 134,
    idPrintPortrait = 135, // radios: orientation
    idPrintLandscape = 136,
    idPrintOrientationAuto = 137,
    idPrintKeySheetsOnly = 138, // with 119 and 120
    idPrintColourSymbols = 139, // with 125 and 126
};

// PRINTSETUP, "Printer Setup": where jobs go, the paper and the orientation.
enum : int32_t {
    idSetupPrinters = 201, // list box: the printers, then "PDF file"
    idSetupPdfPath = 202,  // edit: the PDF file
    idSetupA4 = 203,       // radios: paper
    idSetupLetter = 204,
    idSetupPortrait = 205, // radios: orientation
    idSetupLandscape = 206,
    idSetupAuto = 207,
};

TDialogTemplate PrintConfigTemplate();
TDialogTemplate PrinterSetupTemplate();

} // namespace lw
