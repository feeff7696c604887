/*
 * Lays out the TEXTIN dialog as plain data: a text edit, a rule across the full width of 207 and,
 * below it, three buttons of width 36 that start 64 apart.
 */
#include "resources/dialogs_objects.h"

#include "resources/template_builders.h"

namespace lw {

using namespace controls;

TDialogTemplate TextInputTemplate() {
    TDialogTemplate t;
    t.Name = "TEXTIN";
    t.Caption = "Text Input";
    t.Width = 207;
    t.Height = 99;
    t.Controls = {
        MakeControl(TControlKind::Edit, idTextInputText, "", 16, 15, 175, 22),
        MakeControl(TControlKind::HorizontalRule, -1, "", 0, 50, 207, 2),
        Button(IDOK, "OK", 21, 61, 36, 24, true),
        Button(IDCANCEL, "Cancel", 85, 61, 36, 24, false),
        Button(idTextInputFonts, "Fonts", 149, 61, 36, 24, false),
    };
    return t;
}

} // namespace lw
