#include "resources/dialogs_import.h"

namespace lw {

TDialogTemplate MaxColoursTemplate() {
    TDialogTemplate t;
    t.Name = "INTINPUT";
    t.Caption = "Bitmap Import";
    t.Width = 142;
    t.Height = 92;

    TControlTemplate label;
    label.Kind = TControlKind::Static;
    label.Text = "Max Colours";
    label.Bounds = TRect::FromSize(14, 22, 54, 10);

    TControlTemplate edit;
    edit.Kind = TControlKind::Edit;
    edit.Id = idMaxColours;
    edit.Bounds = TRect::FromSize(72, 20, 52, 12);
    edit.MaxLength = 10;

    TControlTemplate ok;
    ok.Kind = TControlKind::PushButton;
    ok.Id = IDOK;
    ok.Text = "OK";
    ok.Bounds = TRect::FromSize(51, 60, 40, 16);
    ok.Default = true;

    t.Controls = {label, edit, ok};
    return t;
}

} // namespace lw
