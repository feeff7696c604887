/*
 * Lays out the two autosave dialogs as plain data: each function fills a new template and returns
 * it by value, placing its controls under the ids that the header declares.
 */
#include "resources/dialogs_autosave.h"

#include "resources/template_builders.h"

namespace lw {

using namespace controls;

// Both texts carry idAutosaveLabel, so that id cannot tell "Every" from "Mins".
TDialogTemplate AutosaveTemplate() {
    TDialogTemplate t;
    t.Name = "AUTOSAVE";
    t.Caption = "Autosave";
    t.Width = 120;
    t.Height = 72;
    const TTextAlign left = TTextAlign::Left;
    t.Controls = {
        Text("Every", 8, 10, 26, 10, left, idAutosaveLabel),
        Edit(idAutosaveMinutes, 36, 8, 40, kAutosaveMinutesLength),
        Text("Mins", 80, 10, 30, 10, left, idAutosaveLabel),
        Check(idAutosaveEnable, "Enable", 8, 26, 60),
        MakeControl(TControlKind::HorizontalRule, idAutosaveRule, "", 4, 42, 112, 2),
        Button(IDOK, "OK", 40, 50, 40, 16, true),
    };
    return t;
}

// The three buttons are 64 wide and start 100 apart, so the last one ends at 208 + 64 = 272, flush
// with the right edge of the list at 8 + 264.
TDialogTemplate RecoveryTemplate() {
    TDialogTemplate t;
    t.Name = "RECOVERY";
    t.Caption = "Recover Designs";
    t.Width = 280;
    t.Height = 162;
    t.Controls = {
        Text("Lindwell ended before these designs were saved.", 8, 6, 264),
        Text("Open one, keep them all for the next start,", 8, 18, 264),
        Text("or delete the ones you do not need.", 8, 30, 264),
        MakeControl(TControlKind::ListBox, idRecoveryList, "", 8, 44, 264, 86),
        Button(IDOK, "&Open", 8, 138, 64, 16, true),
        Button(idRecoveryKeep, "&Keep", 108, 138, 64, 16, false),
        Button(idRecoveryDelete, "&Delete", 208, 138, 64, 16, false),
    };
    return t;
}

} // namespace lw
