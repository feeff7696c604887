#pragma once
// The dialog templates of the colour pickers: DMC ("DMC Colours"), ANC
// ("Anchor Colours") and SYM ("Pattern Symbol"). Each has a shaded panel, the
// list box 101, OK (1), Cancel (2) and the owner-drawn preview 102; sizes in
// dialog units, 166 x 172, no close box.
#include <cstdint>

#include "platform/templates/dialog_template.h"

namespace lw {

inline constexpr int32_t idPickerList = 101;
inline constexpr int32_t idPickerPreview = 102;

TDialogTemplate DmcPickerTemplate();
TDialogTemplate AnchorPickerTemplate();
TDialogTemplate SymbolPickerTemplate();

} // namespace lw
