#include "resources/dialogs_objects.h"

namespace lw {

TDialogTemplate TextInputTemplate() {
    TDialogTemplate t;
    t.Name = "TEXTIN";
    t.Caption = "Text Input";
    t.Width = 207;
    t.Height = 99;
    TControlTemplate edit;
    edit.Kind = TControlKind::Edit;
    edit.Id = idTextInputText;
    edit.Bounds = TRect::FromSize(16, 15, 175, 22);
    TControlTemplate rule;
    rule.Kind = TControlKind::HorizontalRule;
    rule.Bounds = TRect::FromSize(0, 50, 207, 2);
    auto button = [](int32_t id, const char* text, int32_t x, bool isDefault) {
        TControlTemplate c;
        c.Kind = TControlKind::PushButton;
        c.Id = id;
        c.Text = text;
        c.Bounds = TRect::FromSize(x, 61, 36, 24);
        c.Default = isDefault;
        return c;
    };
    t.Controls = {edit, rule, button(IDOK, "OK", 21, true), button(IDCANCEL, "Cancel", 85, false),
                  button(idTextInputFonts, "Fonts", 149, false)};
    return t;
}

} // namespace lw
