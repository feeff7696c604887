#include "view/about_box.h"

#include "platform/dialog.h"
#include "resources/dialogs_view.h"
#include "view/program_pictures.h"

namespace lw {

namespace {

class TAboutBox : public TDialog {
public:
    explicit TAboutBox(TWindow* parent) : TDialog(parent, AboutBoxTemplate()) {}
    void SetupWindow() override { SetPicture(idAboutIcon, ProgramIcon()); }
};

} // namespace

void RunAboutBox(TWindow* parent) {
    TAboutBox dialog(parent);
    dialog.Execute();
}

} // namespace lw
