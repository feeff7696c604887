#pragma once
// The dialog template of the text objects: TEXTIN, with the ids of its
// controls. (The font chooser is the platform's own, platform/font_dialog.h.)
#include <cstdint>

#include "platform/templates/dialog_template.h"

namespace lw {

// TEXTIN: caption "Text Input"; the text in edit 106, OK, Cancel and
// "Fonts" (1000), which opens the font chooser.
inline constexpr int32_t idTextInputText = 106;
inline constexpr int32_t idTextInputFonts = 1000;
TDialogTemplate TextInputTemplate();

} // namespace lw
