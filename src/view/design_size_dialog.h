#pragma once
// The "New Design Size" dialog (DESSIZE): picks one of the eight design sizes.
// Picture import runs it with a suggested size.
#include "platform/dialog.h"

namespace lw {

class TDesignWindow;

class TDesignSizeDialog : public TDialog {
public:
    // suggested: 1..8 checks the radio of preset suggested - 1 on opening; 0
    // leaves every radio unchecked. With `resize` false the dialog only
    // chooses (Chosen) and leaves the design as it is.
    TDesignSizeDialog(TDesignWindow& window, int suggested, bool resize = true);

    void SetupWindow() override;
    // Resizes the design to the checked size (if any), then closes.
    void Ok() override;
    // The preset checked at OK, -1 when none was.
    int Chosen() const { return chosen_; }

private:
    TDesignWindow& window_;
    int suggested_;
    bool resize_;
    int chosen_ = -1;
};

// Runs the dialog over the design window. Returns whether it ended with OK
// (the size then is the chosen one); Cancel changes nothing.
bool RunDesignSizeDialog(TDesignWindow& window, int suggested);
// The same without resizing: the preset chosen at OK (the design's own when
// none was checked), or -1 for Cancel.
int ChooseDesignSize(TDesignWindow& window, int suggested);

} // namespace lw
