#include "resources/dialogs_print.h"

#include <string>

namespace lw {

namespace {

TControlTemplate Control(TControlKind kind, int32_t id, std::string text, int32_t x, int32_t y,
                         int32_t w, int32_t h) {
    TControlTemplate c;
    c.Kind = kind;
    c.Id = id;
    c.Text = std::move(text);
    c.Bounds = TRect::FromSize(x, y, w, h);
    return c;
}

TControlTemplate Text(std::string text, int32_t x, int32_t y, int32_t w, int32_t id = -1) {
    return Control(TControlKind::Static, id, std::move(text), x, y, w, 10);
}

// Number edits take any text: the dialog reads it without checking.
TControlTemplate Edit(int32_t id, int32_t x, int32_t y, int32_t w, int32_t maxLength = 0) {
    TControlTemplate c = Control(TControlKind::Edit, id, "", x, y, w, 12);
    c.MaxLength = maxLength;
    return c;
}

TControlTemplate Radio(int32_t id, std::string text, int32_t x, int32_t y, int32_t w,
                       bool startsGroup) {
    TControlTemplate c = Control(TControlKind::RadioButton, id, std::move(text), x, y, w, 12);
    c.Group = startsGroup;
    return c;
}

TControlTemplate Check(int32_t id, std::string text, int32_t x, int32_t y, int32_t w) {
    return Control(TControlKind::CheckBox, id, std::move(text), x, y, w, 12);
}

TControlTemplate Frame(std::string title, int32_t x, int32_t y, int32_t w, int32_t h,
                       int32_t id = -1) {
    return Control(TControlKind::GroupBox, id, std::move(title), x, y, w, h);
}

TControlTemplate Button(int32_t id, std::string text, int32_t x, int32_t y, bool isDefault) {
    TControlTemplate c = Control(TControlKind::PushButton, id, std::move(text), x, y, 44, 16);
    c.Default = isDefault;
    return c;
}

} // namespace

TDialogTemplate PrintConfigTemplate() {
    TDialogTemplate t;
    t.Name = "PRINTCON";
    t.Caption = "Print Configuration";
    t.Width = 268;
    t.Height = 218;
    t.Controls = {
        Frame("", 8, 4, 252, 24),
        Text("Title", 16, 13, 30),
        Edit(idPrintTitle, 50, 11, 200, 30),

        Frame("Print Area", 8, 32, 140, 64, idPrintAreaFrame),
        Radio(idPrintAutoCrop, "Auto Crop", 16, 44, 52, true),
        Radio(idPrintAll, "All", 16, 58, 52, false),
        Radio(idPrintAreaManual, "Manual", 16, 72, 52, false),
        Text("From", 78, 44, 30, idPrintFromLabel),
        Text("To", 112, 44, 30, idPrintToLabel),
        Text("X:", 66, 58, 10, idPrintXLabel),
        Edit(idPrintFromX, 76, 56, 30),
        Edit(idPrintToX, 110, 56, 30),
        Text("Y:", 66, 74, 10, idPrintYLabel),
        Edit(idPrintFromY, 76, 72, 30),
        Edit(idPrintToY, 110, 72, 30),

        Frame("Scale", 156, 32, 104, 50, idPrintScaleFrame),
        Radio(idPrintFit, "Fit to Page", 164, 44, 80, true),
        Radio(idPrintScaleManual, "Manual", 164, 60, 44, false),
        Edit(idPrintPercent, 210, 60, 30),
        Text("%", 243, 62, 10),

        Frame("Margins (mm)", 156, 86, 104, 72),
        Text("Top", 164, 100, 40),
        Edit(idPrintMarginTop, 210, 98, 40),
        Text("Bottom", 164, 114, 40),
        Edit(idPrintMarginBottom, 210, 112, 40),
        Text("Left", 164, 128, 40),
        Edit(idPrintMarginLeft, 210, 126, 40),
        Text("Right", 164, 142, 40),
        Edit(idPrintMarginRight, 210, 140, 40),

        Frame("Key", 8, 100, 140, 36),
        Radio(idPrintKeyOwn, "Own Sheet", 16, 114, 60, true),
        Radio(idPrintKeyEach, "Each Sheet", 80, 114, 60, false),

        Frame("", 8, 162, 140, 24),
        Check(idPrintGrid, "Grid", 16, 168, 50),
        Check(idPrintCentreMarks, "Center Marks", 70, 168, 70),
        Frame("", 156, 162, 104, 24),
        Radio(idPrintSymbol, "Symbol", 164, 168, 44, true),
        Radio(idPrintColour, "Colour", 210, 168, 44, false),

        Button(IDCANCEL, "Cancel", 158, 194, false),
        Button(IDOK, "OK", 212, 194, true),
    };
    return t;
}

} // namespace lw
