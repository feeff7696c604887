#include "autosave/recovery_dialog.h"

#include <ctime>

#include "render/view_state.h"
#include "resources/dialogs_autosave.h"
#include "view/design_window.h"
#include "view/file_commands.h"
#include "view/view_commands.h"

namespace lw {

std::string RecoveryListText(const TRecoveryEntry& entry) {
    const std::time_t when = static_cast<std::time_t>(entry.SavedAt);
    std::tm local{};
    char stamp[32] = "";
    if (localtime_r(&when, &local) != nullptr)
        std::strftime(stamp, sizeof stamp, "%Y-%m-%d %H:%M", &local);
    const std::string name = entry.OriginalName.empty() ? "Untitled" : entry.OriginalName;
    return name + " (autosaved " + stamp + ")";
}

TRecoveryDialog::TRecoveryDialog(TWindow* parent, TRecoveryStore& store,
                                 std::vector<TRecoveryEntry> entries)
    : TDialog(parent, RecoveryTemplate()), store_(store), entries_(std::move(entries)) {}

void TRecoveryDialog::SetupWindow() {
    Fill();
}

void TRecoveryDialog::Fill() {
    ListClear(idRecoveryList);
    for (const TRecoveryEntry& entry : entries_)
        ListAdd(idRecoveryList, RecoveryListText(entry));
    ListSelect(idRecoveryList, entries_.empty() ? -1 : 0);
    EnableControl(IDOK, !entries_.empty());
    EnableControl(idRecoveryDelete, !entries_.empty());
}

void TRecoveryDialog::Ok() {
    const int32_t selected = ListSelection(idRecoveryList);
    if (selected < 0 || selected >= static_cast<int32_t>(entries_.size())) return;
    Chosen = entries_[static_cast<size_t>(selected)];
    EndDialog(IDOK);
}

void TRecoveryDialog::Command(int32_t id, int32_t notify) {
    if (id == idRecoveryList && notify == LBN_DBLCLK) {
        Ok();
    } else if (id == idRecoveryKeep && notify == BN_CLICKED) {
        EndDialog(idRecoveryKeep);
    } else if (id == idRecoveryDelete && notify == BN_CLICKED) {
        const int32_t selected = ListSelection(idRecoveryList);
        if (selected < 0 || selected >= static_cast<int32_t>(entries_.size())) return;
        store_.Delete(entries_[static_cast<size_t>(selected)]);
        entries_.erase(entries_.begin() + selected);
        if (entries_.empty())
            EndDialog(idRecoveryKeep);
        else
            Fill();
    } else {
        TDialog::Command(id, notify);
    }
}

void OfferRecovery(TDesignWindow& window, TRecoveryStore& store) {
    std::vector<TRecoveryEntry> entries = store.FindLeftovers();
    if (entries.empty()) return;
    TRecoveryDialog dialog(&window, store, std::move(entries));
    if (dialog.Execute() != IDOK || !dialog.Chosen) return;
    const TRecoveryEntry& entry = *dialog.Chosen;
    if (!LoadDesignInto(window, entry.DesignPath)) return;
    // As after Open: 300%, and the cell and object images made for the design.
    Zoom(window, kStartZoomLevel);
    // Not saved by the user: Save goes where the design came from, or asks.
    window.FileName = entry.OriginalName;
    window.Design().Untitled = entry.OriginalName.empty();
    window.Design().Modified = true;
    store.Adopt(entry);
}

} // namespace lw
