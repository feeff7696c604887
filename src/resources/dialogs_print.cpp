#include "resources/dialogs_print.h"

#include "resources/template_builders.h"

namespace lw {

using namespace controls;

TDialogTemplate PrintConfigTemplate() {
    TDialogTemplate t;
    t.Name = "PRINTCON";
    t.Caption = "Print Configuration";
    t.Width = 380;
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

        // "Each Sheet": each chart sheet's own colours and the master key;
        // "Own Sheet": the master key only; "Sheets Only": no master key.
        Frame("Key", 8, 100, 140, 50),
        Radio(idPrintKeyOwn, "Own Sheet", 16, 114, 60, true),
        Radio(idPrintKeyEach, "Each Sheet", 80, 114, 60, false),
        Radio(idPrintKeySheetsOnly, "Sheets Only", 16, 130, 60, false),

        Frame("", 8, 162, 140, 24),
        Check(idPrintGrid, "Grid", 16, 168, 50),
        Check(idPrintCentreMarks, "Center Marks", 70, 168, 70),
        Frame("", 156, 162, 216, 24),
        Radio(idPrintSymbol, "Symbol", 164, 168, 44, true),
        Radio(idPrintColour, "Colour", 210, 168, 44, false),
        Radio(idPrintColourSymbols, "Colour + Symbol", 264, 168, 100, false),

        Frame("Chart", 268, 32, 104, 126),
        Check(idPrintCover, "Cover", 276, 46, 80),
        Text("Orientation", 276, 66, 80),
        Radio(idPrintPortrait, "Portrait", 276, 80, 80, true),
        Radio(idPrintLandscape, "Landscape", 276, 94, 80, false),
        Radio(idPrintOrientationAuto, "Auto", 276, 108, 80, false),

        Button(IDCANCEL, "Cancel", 270, 194, 44, 16, false),
        Button(IDOK, "OK", 324, 194, 44, 16, true),
    };
    return t;
}

TDialogTemplate PrinterSetupTemplate() {
    TDialogTemplate t;
    t.Name = "PRINTSETUP";
    t.Caption = "Printer Setup";
    t.Width = 260;
    t.Height = 176;
    t.Controls = {
        Frame("Printer", 8, 4, 244, 92),
        MakeControl(TControlKind::ListBox, idSetupPrinters, "", 16, 16, 228, 48),
        Text("PDF file", 16, 70, 40),
        Edit(idSetupPdfPath, 16, 80, 228, 0),

        Frame("Paper", 8, 100, 100, 48),
        Radio(idSetupA4, "A4", 16, 114, 80, true),
        Radio(idSetupLetter, "Letter", 16, 128, 80, false),

        Frame("Orientation", 116, 100, 136, 48),
        Radio(idSetupPortrait, "Portrait", 124, 114, 60, true),
        Radio(idSetupLandscape, "Landscape", 186, 114, 62, false),
        Radio(idSetupAuto, "Auto", 124, 128, 90, false),

        Button(IDCANCEL, "Cancel", 150, 154, 48, 16, false),
        Button(IDOK, "OK", 204, 154, 48, 16, true),
    };
    return t;
}

} // namespace lw
