#include "view/max_colours_dialog.h"

#include "images/picture_import.h"
#include "platform/message_box.h"
#include "resources/dialogs_import.h"

namespace lw {

TMaxColoursDialog::TMaxColoursDialog(TWindow* parent) : TDialog(parent, MaxColoursTemplate()) {}

void TMaxColoursDialog::Ok() {
    const int32_t value = ParseMaxColours(GetText(idMaxColours));
    if (value < 1) {
        MessageBox(Parent(), kMaxColoursTooFew, kMaxColoursCaption, MB_OK | MB_ICONEXCLAMATION);
        SetFocus(idMaxColours);
        return;
    }
    value_ = value;
    EndDialog(IDOK);
}

bool RunMaxColoursDialog(TWindow* parent, int16_t& n) {
    TMaxColoursDialog dialog(parent);
    if (dialog.Execute() != IDOK) return false;
    n = static_cast<int16_t>(dialog.Value());
    return true;
}

} // namespace lw
