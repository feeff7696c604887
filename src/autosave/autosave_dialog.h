#pragma once
// The "Autosave" dialog (AUTOSAVE): "Every [minutes] Mins" and "Enable". It
// always opens empty and unchecked, whatever the current setting.
#include <cstdint>
#include <optional>
#include <string>

#include "platform/dialog.h"

namespace lw {

inline constexpr const char* kAutosaveInputText = "Autosave not enabled";
inline constexpr const char* kAutosaveInputCaption = "User Input Error";

// The text as a signed 32-bit whole number after leading blanks (an optional
// sign, then digits to the end), or nothing.
std::optional<int32_t> ParseAutosaveMinutes(const std::string& text);

class TAutosaveDialog : public TDialog {
public:
    explicit TAutosaveDialog(TWindow* parent);

    // After OK: the interval in minutes, 0 for off. Only the low 16 bits of
    // the number typed survive, as a signed 16-bit value.
    int32_t Minutes = 0;

    // "Enable" unchecked gives 0; checked with a text that is not a whole
    // number shows "Autosave not enabled" and gives 0; else the number.
    void Ok() override;
};

// Runs the dialog over `parent`: the interval after OK, nothing when the
// dialog was closed from its system menu (the setting stays). The interval
// travels apart from the dialog's result, so 1 and 2 minutes are not taken
// for the OK and Cancel codes.
std::optional<int32_t> RunAutosaveDialog(TWindow* parent);

} // namespace lw
