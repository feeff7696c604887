#include "autosave/autosave_dialog.h"

#include <limits>

#include "platform/message_box.h"
#include "resources/dialogs_autosave.h"

namespace lw {

std::optional<int32_t> ParseAutosaveMinutes(const std::string& text) {
    size_t i = text.find_first_not_of(" \t");
    if (i == std::string::npos) return std::nullopt;
    const bool negative = text[i] == '-';
    if (text[i] == '+' || text[i] == '-') ++i;
    if (i == text.size()) return std::nullopt;
    int64_t value = 0;
    for (; i < text.size(); ++i) {
        if (text[i] < '0' || text[i] > '9') return std::nullopt;
        value = value * 10 + (text[i] - '0');
        if (value > int64_t{std::numeric_limits<int32_t>::max()} + 1) return std::nullopt;
    }
    if (negative) value = -value;
    if (value > std::numeric_limits<int32_t>::max()) return std::nullopt;
    return static_cast<int32_t>(value);
}

TAutosaveDialog::TAutosaveDialog(TWindow* parent) : TDialog(parent, AutosaveTemplate()) {}

void TAutosaveDialog::Ok() {
    const std::string text = GetText(idAutosaveMinutes).substr(0, kAutosaveMinutesLength);
    const std::optional<int32_t> number = ParseAutosaveMinutes(text);
    Minutes = 0;
    if (GetCheck(idAutosaveEnable)) {
        if (number)
            Minutes = static_cast<int16_t>(static_cast<uint16_t>(static_cast<uint32_t>(*number)));
        else
            MessageBox(Parent(), kAutosaveInputText, kAutosaveInputCaption,
                       MB_OK | MB_ICONEXCLAMATION);
    }
    EndDialog(IDOK);
}

std::optional<int32_t> RunAutosaveDialog(TWindow* parent) {
    TAutosaveDialog dialog(parent);
    if (dialog.Execute() != IDOK) return std::nullopt;
    return dialog.Minutes;
}

} // namespace lw
