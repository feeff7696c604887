#pragma once
// TAutosave: the design window's autosave. While an interval is set, the
// window's timer 100 ticks every kAutosaveTickMs and every `interval` minutes
// of ticks the design, when Modified, is written to this program's recovery
// file (recovery_store.h), never to the user's own file. Modified stays set:
// the user has not saved. A tick that falls due while the mouse is captured
// (a drag) or a modal dialog is open waits for the next tick after it.
// A failing write leaves the design and its files alone, shows its reason
// once (until a write succeeds again) and is tried again at the next
// interval.
//
// The recovery file goes when the user saves, starts a new design or opens
// one, and when the window closes (the program ends cleanly). At start-up the
// recovery files that ended programs left are offered (recovery_dialog.h).
#include <cstdint>
#include <memory>
#include <string>

#include "autosave/recovery_store.h"
#include "view/window_autosave.h"

namespace lw {

class TDesignWindow;

inline constexpr int32_t kAutosaveTickMs = 1000;
inline constexpr const char* kAutosaveFailedCaption = "Autosave Failed";
// The text of the failure message for the reason the write gave.
std::string AutosaveFailedText(const std::string& reason);

class TAutosave : public TWindowAutosave {
public:
    TAutosave(TDesignWindow& window, std::string recoveryFolder);
    // The window is closing: the timer is off already; the recovery file and
    // the lock go (a clean exit).
    ~TAutosave() override;

    // The interval in minutes; 0 or less turns autosave off. The timer and
    // the check mark of "&A&utoSave" follow; counting starts afresh.
    void SetInterval(int32_t minutes);
    int32_t Interval() const { return minutes_; }
    TRecoveryStore& Store() { return store_; }

    // "&A&utoSave": the settings dialog, then the new interval.
    void Settings();

    // TWindowAutosave
    void Tick() override;
    void StartedUp() override;
    void DesignSettled() override;

private:
    void SaveNow();

    TDesignWindow& window_;
    TRecoveryStore store_;
    int32_t minutes_ = 0;
    int32_t ticks_ = 0;      // ticks since the last autosave (or the interval's start)
    bool due_ = false;       // an autosave waits for the drag or the dialog to end
    bool failShown_ = false; // the current run of failures has been reported
};

// Gives `window` its autosave and the "&A&utoSave" command row, keeping recovery files in
// `recoveryFolder`.
void InstallAutosave(TDesignWindow& window,
                     const std::string& recoveryFolder = DefaultRecoveryFolder());

} // namespace lw
