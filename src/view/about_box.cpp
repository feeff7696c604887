#include "view/about_box.h"

#include "platform/dialog.h"
#include "resources/dialogs_view.h"

namespace lw {

void RunAboutBox(TWindow* parent) {
    TDialog dialog(parent, AboutBoxTemplate());
    dialog.Execute();
}

} // namespace lw
