#include "images/ui/text_input_dialog.h"

#include "platform/font_dialog.h"
#include "render/object_font.h"
#include "resources/dialogs_objects.h"

namespace lw {

std::string KeptText(const std::string& typed, int32_t maxLength) {
    const size_t room = maxLength > 1 ? size_t(maxLength - 1) : 0;
    size_t bytes = 0, characters = 0;
    while (bytes < typed.size() && characters < room) {
        // A UTF-8 character is its lead byte and the continuation bytes after it.
        size_t next = bytes + 1;
        while (next < typed.size() && (static_cast<unsigned char>(typed[next]) & 0xC0) == 0x80)
            ++next;
        if (next > room) break;
        bytes = next;
        ++characters;
    }
    return typed.substr(0, bytes);
}

TTextInputDialog::TTextInputDialog(TWindow* owner, std::string text, int32_t maxLength,
                                   const TLogFont& font)
    : TDialog(owner, TextInputTemplate()), Text(std::move(text)), Font(font),
      maxLength_(maxLength) {}

void TTextInputDialog::SetupWindow() {
    SetText(idTextInputText, Text);
}

void TTextInputDialog::Command(int32_t id, int32_t notify) {
    if (id == idTextInputFonts && notify == BN_CLICKED) {
        TFontRequest request;
        request.Font = FontSpecOf(Font);
        request.MinPoints = 1;
        request.MaxPoints = 99;
        if (const auto chosen = ChooseFont(Parent(), request)) TakeChosenFont(Font, *chosen);
        // Back to the text, so that Return presses OK, not Fonts again.
        SetFocus(idTextInputText);
        return;
    }
    TDialog::Command(id, notify);
}

void TTextInputDialog::Ok() {
    Text = KeptText(GetText(idTextInputText), maxLength_);
    EndDialog(IDOK);
}

bool RunTextInputDialog(TWindow* owner, std::string& text, int32_t maxLength, TLogFont& font) {
    TTextInputDialog dialog(owner, text, maxLength, font);
    if (dialog.Execute() != IDOK) return false;
    text = dialog.Text;
    font = dialog.Font;
    return true;
}

} // namespace lw
