#pragma once
// The "Aspect Ratio" dialog (ASPECT): X and Y factors that make the cells
// rectangular, each a whole number 1..20.
#include <optional>
#include <string>

#include "platform/dialog.h"

namespace lw {

inline constexpr const char* kAspectRangeText = "X and Y must be a whole number between 1 and 20";
inline constexpr const char* kAspectRangeCaption = "Range Error";

// A whole number in the text (blanks around it allowed, an optional sign),
// or nothing.
std::optional<int> ParseWholeNumber(const std::string& text);

class TAspectDialog : public TDialog {
public:
    // Shows x and y on opening; they hold the accepted values after OK.
    TAspectDialog(TWindow* parent, int x, int y);

    int X, Y;

    void SetupWindow() override;
    // Accepts only two whole numbers in 1..20; otherwise shows the "Range
    // Error" message and stays open with X and Y unchanged.
    void Ok() override;
};

// Runs the dialog over `parent`. True (and x, y set) after OK with valid
// values; false, with x and y unchanged, when it was cancelled.
bool RunAspectDialog(TWindow* parent, int& x, int& y);

} // namespace lw
