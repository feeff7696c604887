#include "resources/dialogs_import.h"

#include "resources/template_builders.h"

namespace lw {

using namespace controls;

TDialogTemplate MaxColoursTemplate() {
    TDialogTemplate t;
    t.Name = "INTINPUT";
    t.Caption = "Bitmap Import";
    t.Width = 142;
    t.Height = 92;
    t.Controls = {
        Text("Max Colours", 14, 22, 54),
        Edit(idMaxColours, 72, 20, 52, 10),
        Button(IDOK, "OK", 51, 60, 40, 16, true),
    };
    return t;
}

} // namespace lw
