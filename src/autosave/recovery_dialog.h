#pragma once
// The start-up offer of autosaved designs that ended programs left behind
// (dialog RECOVERY): open one, keep them for the next start, or delete the
// selected one. Nothing is deleted but by the user's Delete; the close box
// keeps everything.
#include <optional>
#include <string>
#include <vector>

#include "autosave/recovery_store.h"
#include "platform/dialog.h"

namespace lw {

class TDesignWindow;

// "FILE (autosaved YYYY-MM-DD HH:MM)", or "Untitled (...)".
std::string RecoveryListText(const TRecoveryEntry& entry);

class TRecoveryDialog : public TDialog {
public:
    TRecoveryDialog(TWindow* parent, TRecoveryStore& store, std::vector<TRecoveryEntry> entries);

    // After Open: the design to bring back.
    std::optional<TRecoveryEntry> Chosen;
    // What is still listed (Delete takes entries out).
    const std::vector<TRecoveryEntry>& Entries() const { return entries_; }

    void SetupWindow() override;
    void Ok() override;
    void Command(int32_t id, int32_t notify) override;

private:
    void Fill();

    TRecoveryStore& store_;
    std::vector<TRecoveryEntry> entries_;
};

// Offers the leftovers in `store`'s folder; shows nothing when there are
// none. An opened design comes back Modified, titled with its own file name
// when it had one that may be used (so that Save writes it where the user
// meant) and untitled otherwise; its recovery file becomes this program's.
void OfferRecovery(TDesignWindow& window, TRecoveryStore& store);

} // namespace lw
