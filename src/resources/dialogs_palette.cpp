#include "resources/dialogs_palette.h"

#include <string>

namespace lw {

namespace {

constexpr auto& Control = MakeControl;

struct TPickerLayout {
    TRect Ok, Cancel, Preview;
};

TDialogTemplate PickerTemplate(std::string name, std::string caption, const TPickerLayout& at) {
    TDialogTemplate t;
    t.Name = std::move(name);
    t.Caption = std::move(caption);
    t.Width = 166;
    t.Height = 172;
    t.CloseBox = false;
    // The shaded panel comes first so that the other controls lie on it.
    t.Controls.push_back(Control(TControlKind::GroupBox, -1, "", 12, 15, 143, 138));
    t.Controls.push_back(Control(TControlKind::ListBox, idPickerList, "", 18, 22, 78, 124));
    TControlTemplate ok = Control(TControlKind::PushButton, IDOK, "OK", at.Ok.Left, at.Ok.Top,
                                  at.Ok.Width(), at.Ok.Height());
    ok.Default = true;
    t.Controls.push_back(ok);
    t.Controls.push_back(Control(TControlKind::PushButton, IDCANCEL, "Cancel", at.Cancel.Left,
                                 at.Cancel.Top, at.Cancel.Width(), at.Cancel.Height()));
    t.Controls.push_back(Control(TControlKind::OwnerDraw, idPickerPreview, "", at.Preview.Left,
                                 at.Preview.Top, at.Preview.Width(), at.Preview.Height()));
    return t;
}

constexpr TPickerLayout kChartLayout{TRect::FromSize(116, 105, 25, 16),
                                     TRect::FromSize(116, 126, 25, 16),
                                     TRect::FromSize(110, 22, 38, 71)};

} // namespace

TDialogTemplate DmcPickerTemplate() {
    return PickerTemplate("DMC", "DMC Colours", kChartLayout);
}

TDialogTemplate AnchorPickerTemplate() {
    return PickerTemplate("ANC", "Anchor Colours", kChartLayout);
}

TDialogTemplate SymbolPickerTemplate() {
    return PickerTemplate("SYM", "Pattern Symbol",
                          {TRect::FromSize(113, 104, 33, 20), TRect::FromSize(113, 127, 32, 20),
                           TRect::FromSize(119, 68, 33, 29)});
}

} // namespace lw
