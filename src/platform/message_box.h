#pragma once
// Message boxes: a text, a caption, an icon and a set of buttons. Shown
// through the modal seam (modal.h), so tests answer them from a script.
#include <cstdint>
#include <string>

#include "platform/dialog.h" // IDOK, IDCANCEL, IDYES, IDNO

namespace lw {

class TWindow;

// Style flags, combined with |: one button set, one icon (Windows numbering).
enum TMessageBoxStyle : uint32_t {
    MB_OK = 0x00,
    MB_OKCANCEL = 0x01,
    MB_YESNOCANCEL = 0x03,
    MB_YESNO = 0x04,
    MB_ICONSTOP = 0x10,
    MB_ICONHAND = 0x10,
    MB_ICONQUESTION = 0x20,
    MB_ICONEXCLAMATION = 0x30,
    MB_ICONINFORMATION = 0x40,
    MB_ICONASTERISK = 0x40,
    MB_DEFBUTTON2 = 0x100, // the second button is the default (else the first)
};
inline constexpr uint32_t kMbButtonsMask = 0x0F;
inline constexpr uint32_t kMbIconMask = 0xF0;

struct TMessageBoxRequest {
    std::string Text;
    std::string Caption;
    uint32_t Style = MB_OK;
};

// Shows the box modally over `owner` (may be null) and returns the button
// chosen: IDOK, IDCANCEL, IDYES or IDNO. Closing the box by its close box or
// Escape answers IDCANCEL where there is a Cancel button, else IDOK (OK) or
// IDNO (Yes/No, which has no close box).
int32_t MessageBox(TWindow* owner, const std::string& text, const std::string& caption,
                   uint32_t style = MB_OK);

} // namespace lw
