#pragma once
// The "New Design Size" dialog (DESSIZE): picks one of the eight design sizes.
// Picture import runs it with a suggested size.
#include "platform/dialog.h"

namespace lw {

class TDesignWindow;

class TDesignSizeDialog : public TDialog {
public:
    // suggested: 1..8 checks the radio of preset suggested - 1 on opening; 0
    // leaves every radio unchecked.
    TDesignSizeDialog(TDesignWindow& window, int suggested);

    void SetupWindow() override;
    // Resizes the design to the checked size (if any), then closes.
    void Ok() override;

private:
    TDesignWindow& window_;
    int suggested_;
};

// Runs the dialog over the design window. Returns whether it ended with OK
// (the size then is the chosen one); Cancel changes nothing.
bool RunDesignSizeDialog(TDesignWindow& window, int suggested);

} // namespace lw
