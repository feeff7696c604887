#include "resources/dialogs_autosave.h"

namespace lw {

TDialogTemplate AutosaveTemplate() {
    TDialogTemplate t;
    t.Name = "AUTOSAVE";
    t.Caption = "Autosave";
    t.Width = 120;
    t.Height = 72;
    TControlTemplate minutes =
        MakeControl(TControlKind::Edit, idAutosaveMinutes, "", 36, 8, 40, 12);
    minutes.MaxLength = kAutosaveMinutesLength;
    TControlTemplate ok = MakeControl(TControlKind::PushButton, IDOK, "OK", 40, 50, 40, 16);
    ok.Default = true;
    t.Controls = {
        MakeControl(TControlKind::Static, idAutosaveLabel, "Every", 8, 10, 26, 10),
        minutes,
        MakeControl(TControlKind::Static, idAutosaveLabel, "Mins", 80, 10, 30, 10),
        MakeControl(TControlKind::CheckBox, idAutosaveEnable, "Enable", 8, 26, 60, 12),
        MakeControl(TControlKind::HorizontalRule, idAutosaveRule, "", 4, 42, 112, 2),
        ok,
    };
    return t;
}

TDialogTemplate RecoveryTemplate() {
    TDialogTemplate t;
    t.Name = "RECOVERY";
    t.Caption = "Recover Designs";
    t.Width = 280;
    t.Height = 162;
    TControlTemplate open = MakeControl(TControlKind::PushButton, IDOK, "&Open", 8, 138, 64, 16);
    open.Default = true;
    t.Controls = {
        MakeControl(TControlKind::Static, -1, "Lindwell ended before these designs were saved.", 8,
                    6, 264, 10),
        MakeControl(TControlKind::Static, -1, "Open one, keep them all for the next start,", 8, 18,
                    264, 10),
        MakeControl(TControlKind::Static, -1, "or delete the ones you do not need.", 8, 30, 264,
                    10),
        MakeControl(TControlKind::ListBox, idRecoveryList, "", 8, 44, 264, 86),
        open,
        MakeControl(TControlKind::PushButton, idRecoveryKeep, "&Keep", 108, 138, 64, 16),
        MakeControl(TControlKind::PushButton, idRecoveryDelete, "&Delete", 208, 138, 64, 16),
    };
    return t;
}

} // namespace lw
