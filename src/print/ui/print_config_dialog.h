#pragma once
// The "Print Configuration" dialog (PRINTCON). It opens with Auto Crop, Fit
// to Page, Each Sheet, Symbol, Grid, Center Marks, Cover and the printer
// setup's orientation checked, the design's title in the Title edit and
// every other edit empty. Clicks on the radio buttons and check boxes set
// the settings at once; OK reads every edit (ReadSettingNumber), writes the
// title into the design, takes the used area for Auto Crop and asks
// `check` whether a chart can be laid out so: when not, it says why and
// stays open with the values as typed, the focus on the field at fault.
#include <functional>

#include "platform/dialog.h"
#include "print/chart_layout.h"
#include "print/print_settings.h"

namespace lw {

class TDesign;

using TPrintCheck = std::function<TLayoutResult(const TPrintSettings&)>;

class TPrintConfigDialog : public TDialog {
public:
    TPrintConfigDialog(TWindow* parent, TDesign& design, TPrintSettings& settings,
                       TPrintCheck check = {});

    void SetupWindow() override;
    void Command(int32_t id, int32_t notify) override;
    void Ok() override;

private:
    // The control to put the focus on for a refused layout.
    int32_t FieldAtFault(TLayoutFault fault) const;

    TDesign& design_;
    TPrintSettings& settings_;
    TPrintCheck check_;
};

} // namespace lw
