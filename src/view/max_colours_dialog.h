#pragma once
// The Max Colours dialog of picture import (INTINPUT, "Bitmap Import"): how
// many palette entries the picture may take.
#include <cstdint>

#include "platform/dialog.h"

namespace lw {

inline constexpr const char* kMaxColoursTooFew = "Max Colours must be a whole number of at least 1";
inline constexpr const char* kMaxColoursCaption = "Bitmap Import";

class TMaxColoursDialog : public TDialog {
public:
    // The edit starts empty.
    explicit TMaxColoursDialog(TWindow* parent);

    // OK: the first 10 characters as a number; text that is not a whole
    // number, and any number above 256, gives 256. A number below 1 is
    // refused with a message and the dialog stays open.
    void Ok() override;
    // The number read by the last OK.
    int32_t Value() const { return value_; }

private:
    int32_t value_ = 0;
};

// Runs the dialog over `parent`. OK stores the number in `n`; closing it
// any other way leaves `n` as it was. Returns whether it ended with OK.
bool RunMaxColoursDialog(TWindow* parent, int16_t& n);

} // namespace lw
