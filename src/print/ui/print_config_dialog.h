#pragma once
// The "Print Configuration" dialog (PRINTCON). It opens with Auto Crop, Fit
// to Page, Each Sheet, Symbol, Grid and Center Marks checked, the design's
// title in the Title edit and every other edit empty. Clicks on the radio
// buttons and check boxes set the settings at once; OK reads every edit
// (ReadSettingNumber: no message, no range check), writes the title into the
// design and takes the used area for Auto Crop.
#include "platform/dialog.h"
#include "print/print_settings.h"

namespace lw {

class TDesign;

class TPrintConfigDialog : public TDialog {
public:
    TPrintConfigDialog(TWindow* parent, TDesign& design, TPrintSettings& settings);

    void SetupWindow() override;
    void Command(int32_t id, int32_t notify) override;
    void Ok() override;

private:
    TDesign& design_;
    TPrintSettings& settings_;
};

} // namespace lw
