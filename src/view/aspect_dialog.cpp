#include "view/aspect_dialog.h"

#include <cerrno>
#include <cstdlib>

#include "platform/message_box.h"
#include "render/view_state.h"
#include "resources/dialogs_view.h"

namespace lw {

std::optional<int> ParseWholeNumber(const std::string& text) {
    size_t begin = text.find_first_not_of(" \t");
    if (begin == std::string::npos) return std::nullopt;
    size_t end = text.find_last_not_of(" \t") + 1;
    const std::string word = text.substr(begin, end - begin);
    size_t digits = (word[0] == '+' || word[0] == '-') ? 1 : 0;
    if (digits == word.size()) return std::nullopt;
    for (size_t i = digits; i < word.size(); ++i)
        if (word[i] < '0' || word[i] > '9') return std::nullopt;
    errno = 0;
    const long value = std::strtol(word.c_str(), nullptr, 10);
    if (errno == ERANGE || value < -1000000 || value > 1000000) return std::nullopt;
    return static_cast<int>(value);
}

TAspectDialog::TAspectDialog(TWindow* parent, int x, int y)
    : TDialog(parent, AspectTemplate()), X(x), Y(y) {}

void TAspectDialog::SetupWindow() {
    SetText(idAspectX, std::to_string(X));
    SetText(idAspectY, std::to_string(Y));
}

void TAspectDialog::Ok() {
    // Y is read only when X is a number, as the user reads the message.
    const std::optional<int> x = ParseWholeNumber(GetText(idAspectX));
    std::optional<int> y;
    if (x) y = ParseWholeNumber(GetText(idAspectY));
    if (!x || !y || !ValidAspect(*x) || !ValidAspect(*y)) {
        MessageBox(Parent(), kAspectRangeText, kAspectRangeCaption, MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    X = *x;
    Y = *y;
    EndDialog(IDOK);
}

bool RunAspectDialog(TWindow* parent, int& x, int& y) {
    TAspectDialog dialog(parent, x, y);
    if (dialog.Execute() != IDOK) return false;
    x = dialog.X;
    y = dialog.Y;
    return true;
}

} // namespace lw
