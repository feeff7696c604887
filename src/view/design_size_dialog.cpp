#include "view/design_size_dialog.h"

#include "resources/dialogs_view.h"
#include "view/design_window.h"

namespace lw {

TDesignSizeDialog::TDesignSizeDialog(TDesignWindow& window, int suggested)
    : TDialog(&window, DesignSizeTemplate()), window_(window), suggested_(suggested) {}

void TDesignSizeDialog::SetupWindow() {
    if (suggested_ >= 1 && suggested_ <= idSizeLast - idSizeFirst + 1)
        SetCheck(idSizeFirst - 1 + suggested_, true);
}

void TDesignSizeDialog::Ok() {
    for (int32_t id = idSizeFirst; id <= idSizeLast; ++id)
        if (GetCheck(id)) window_.ResizeDesign(id - idSizeFirst);
    EndDialog(IDOK);
}

bool RunDesignSizeDialog(TDesignWindow& window, int suggested) {
    TDesignSizeDialog dialog(window, suggested);
    return dialog.Execute() == IDOK;
}

} // namespace lw
