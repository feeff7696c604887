#pragma once
// The "Text Input" dialog (TEXTIN): the line of a text object and its font.
// "Fonts" opens the platform's font chooser (sizes 1..99 points) on the
// working font; what it returns replaces the working font's face name,
// weight, italic flag, height and width (TakeChosenFont). OK hands back the
// text and the working font; Cancel leaves the caller's text and font as
// they were, also after the chooser was confirmed.
#include <cstdint>
#include <string>

#include "model/design.h"
#include "platform/dialog.h"

namespace lw {

// The text that a buffer of `maxLength` bytes keeps, counting its
// terminating zero: at most maxLength - 1 characters, never a character cut
// in two, and no more than maxLength - 1 bytes.
std::string KeptText(const std::string& typed, int32_t maxLength);

class TTextInputDialog : public TDialog {
public:
    TTextInputDialog(TWindow* owner, std::string text, int32_t maxLength, const TLogFont& font);

    std::string Text;
    TLogFont Font; // the working font

    void SetupWindow() override;
    void Command(int32_t id, int32_t notify) override;
    void Ok() override;

private:
    int32_t maxLength_;
};

// Runs the dialog over `owner`: true after OK (text and font updated),
// false after Cancel (both unchanged).
bool RunTextInputDialog(TWindow* owner, std::string& text, int32_t maxLength, TLogFont& font);

} // namespace lw
