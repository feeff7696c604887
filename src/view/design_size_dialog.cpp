#include "view/design_size_dialog.h"

#include "resources/dialogs_view.h"
#include "view/design_window.h"

namespace lw {

TDesignSizeDialog::TDesignSizeDialog(TDesignWindow& window, int suggested, bool resize)
    : TDialog(&window, DesignSizeTemplate()), window_(window), suggested_(suggested),
      resize_(resize) {}

void TDesignSizeDialog::SetupWindow() {
    if (suggested_ >= 1 && suggested_ <= idSizeLast - idSizeFirst + 1)
        SetCheck(idSizeFirst - 1 + suggested_, true);
}

void TDesignSizeDialog::Ok() {
    for (int32_t id = idSizeFirst; id <= idSizeLast; ++id)
        if (GetCheck(id)) chosen_ = id - idSizeFirst;
    if (resize_ && chosen_ >= 0) window_.ResizeDesign(chosen_);
    EndDialog(IDOK);
}

bool RunDesignSizeDialog(TDesignWindow& window, int suggested) {
    TDesignSizeDialog dialog(window, suggested);
    return dialog.Execute() == IDOK;
}

int ChooseDesignSize(TDesignWindow& window, int suggested) {
    TDesignSizeDialog dialog(window, suggested, false);
    if (dialog.Execute() != IDOK) return -1;
    return dialog.Chosen() >= 0 ? dialog.Chosen() : window.Design().Preset;
}

} // namespace lw
