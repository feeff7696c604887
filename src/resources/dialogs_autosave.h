#pragma once
// The dialog templates of autosave: AUTOSAVE (the interval) and RECOVERY (the
// autosaved designs found at start-up), with the ids of their controls.
#include <cstdint>

#include "platform/templates/dialog_template.h"

namespace lw {

// AUTOSAVE: caption "Autosave"; "Every" [edit 120] "Mins", check box 115
// "Enable", a rule (116) and OK. No Cancel button: the close box cancels.
inline constexpr int32_t idAutosaveMinutes = 120;
inline constexpr int32_t idAutosaveEnable = 115;
inline constexpr int32_t idAutosaveRule = 116;
inline constexpr int32_t idAutosaveLabel = 130; // both texts
inline constexpr int32_t kAutosaveMinutesLength = 10;
TDialogTemplate AutosaveTemplate();

// RECOVERY: caption "Recover Designs"; the list of autosaved designs, "&Open"
// (IDOK, the selected one), "&Keep" (all of them, for later) and "&Delete"
// (the selected one). The close box keeps them too.
inline constexpr int32_t idRecoveryList = 110;
inline constexpr int32_t idRecoveryKeep = 111;
inline constexpr int32_t idRecoveryDelete = 112;
TDialogTemplate RecoveryTemplate();

} // namespace lw
