/*
 * Builds the three pickers through one shared function, because they differ only in name, caption
 * and the places of OK, Cancel and the preview. Size, panel, list and control ids are the same in
 * each, so code that finds controls by id can serve all three.
 */
#include "resources/dialogs_palette.h"

#include <string>

#include "resources/template_builders.h"

namespace lw {

namespace {

using namespace controls;

struct TPickerLayout {
    TRect Ok, Cancel, Preview;
};

// Each rectangle is split into left, top, width and height, the form in which the control builders
// take a position.
TDialogTemplate PickerTemplate(std::string name, std::string caption, const TPickerLayout& at) {
    TDialogTemplate t;
    t.Name = std::move(name);
    t.Caption = std::move(caption);
    t.Width = 166;
    t.Height = 172;
    t.CloseBox = false;
    // The shaded panel comes first so that the other controls lie on it.
    t.Controls.push_back(Frame("", 12, 15, 143, 138));
    t.Controls.push_back(MakeControl(TControlKind::ListBox, idPickerList, "", 18, 22, 78, 124));
    t.Controls.push_back(
        Button(IDOK, "OK", at.Ok.Left, at.Ok.Top, at.Ok.Width(), at.Ok.Height(), true));
    t.Controls.push_back(Button(IDCANCEL, "Cancel", at.Cancel.Left, at.Cancel.Top,
                                at.Cancel.Width(), at.Cancel.Height(), false));
    t.Controls.push_back(MakeControl(TControlKind::OwnerDraw, idPickerPreview, "", at.Preview.Left,
                                     at.Preview.Top, at.Preview.Width(), at.Preview.Height()));
    return t;
}

// Shared by DMC and ANC. The tall preview ends at 22 + 71 = 93, which leaves 12 units above OK at
// 105.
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

// The preview here is smaller and sits lower, ending at 68 + 29 = 97, and the buttons are larger,
// so kChartLayout does not fit.
TDialogTemplate SymbolPickerTemplate() {
    return PickerTemplate("SYM", "Pattern Symbol",
                          {TRect::FromSize(113, 104, 33, 20), TRect::FromSize(113, 127, 32, 20),
                           TRect::FromSize(119, 68, 33, 29)});
}

} // namespace lw
