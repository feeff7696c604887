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
};

TDialogTemplate PrintConfigTemplate();

} // namespace lw
