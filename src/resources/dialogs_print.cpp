#include "resources/dialogs_print.h"

#include "resources/template_builders.h"

namespace lw {

using namespace controls;

TDialogTemplate PrintConfigTemplate() {
    TDialogTemplate t;
    t.Name = "PRINTCON";
    t.Caption = "Print Configuration";
    t.Width = 268;
    t.Height = 218;
    // The number edits have no limit and take any text: the dialog reads
    // them without checking.
    t.Controls = {
        Frame("", 8, 4, 252, 24),
        Text("Title", 16, 13, 30),
        Edit(idPrintTitle, 50, 11, 200, 30),

        Frame("Print Area", 8, 32, 140, 64, idPrintAreaFrame),
        Radio(idPrintAutoCrop, "Auto Crop", 16, 44, 52, true),
        Radio(idPrintAll, "All", 16, 58, 52, false),
        Radio(idPrintAreaManual, "Manual", 16, 72, 52, false),
        Text("From", 78, 44, 30, 10, TTextAlign::Left, idPrintFromLabel),
        Text("To", 112, 44, 30, 10, TTextAlign::Left, idPrintToLabel),
        Text("X:", 66, 58, 10, 10, TTextAlign::Left, idPrintXLabel),
        Edit(idPrintFromX, 76, 56, 30, 0),
        Edit(idPrintToX, 110, 56, 30, 0),
        Text("Y:", 66, 74, 10, 10, TTextAlign::Left, idPrintYLabel),
        Edit(idPrintFromY, 76, 72, 30, 0),
        Edit(idPrintToY, 110, 72, 30, 0),

        Frame("Scale", 156, 32, 104, 50, idPrintScaleFrame),
        Radio(idPrintFit, "Fit to Page", 164, 44, 80, true),
        Radio(idPrintScaleManual, "Manual", 164, 60, 44, false),
        Edit(idPrintPercent, 210, 60, 30, 0),
        Text("%", 243, 62, 10),

        Frame("Margins (mm)", 156, 86, 104, 72),
        Text("Top", 164, 100, 40),
        Edit(idPrintMarginTop, 210, 98, 40, 0),
        Text("Bottom", 164, 114, 40),
        Edit(idPrintMarginBottom, 210, 112, 40, 0),
        Text("Left", 164, 128, 40),
        Edit(idPrintMarginLeft, 210, 126, 40, 0),
        Text("Right", 164, 142, 40),
        Edit(idPrintMarginRight, 210, 140, 40, 0),

        Frame("Key", 8, 100, 140, 36),
        Radio(idPrintKeyOwn, "Own Sheet", 16, 114, 60, true),
        Radio(idPrintKeyEach, "Each Sheet", 80, 114, 60, false),

        Frame("", 8, 162, 140, 24),
        Check(idPrintGrid, "Grid", 16, 168, 50),
        Check(idPrintCentreMarks, "Center Marks", 70, 168, 70),
        Frame("", 156, 162, 104, 24),
        Radio(idPrintSymbol, "Symbol", 164, 168, 44, true),
        Radio(idPrintColour, "Colour", 210, 168, 44, false),

        Button(IDCANCEL, "Cancel", 158, 194, 44, 16, false),
        Button(IDOK, "OK", 212, 194, 44, 16, true),
    };
    return t;
}

} // namespace lw
