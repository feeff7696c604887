#pragma once
// The dialog template of picture import: INTINPUT, the Max Colours question.
#include <cstdint>

#include "platform/templates/dialog_template.h"

namespace lw {

// INTINPUT: caption "Bitmap Import"; the number in edit 101 beside the text
// "Max Colours", OK.
inline constexpr int32_t idMaxColours = 101;
TDialogTemplate MaxColoursTemplate();

} // namespace lw
