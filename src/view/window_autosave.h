#pragma once
// TWindowAutosave: the design window's autosave. It lives in src/autosave
// (lw_autosave), which links this library, so the window knows it only
// through this interface; lw_autosave installs it with
// TDesignWindow::SetAutosave (autosave/autosave.h, InstallAutosave). A window
// without it has no autosave.
namespace lw {

// The design window's autosave timer.
inline constexpr int kAutosaveTimerId = 100;

class TWindowAutosave {
public:
    virtual ~TWindowAutosave() = default;

    // The design window's timer kAutosaveTimerId.
    virtual void Tick() = 0;
    // The first paint's start-up is done (after the About box): designs that
    // an ended program left behind are offered.
    virtual void StartedUp() = 0;
    // The user saved the design, or replaced it (New, Open): its recovery
    // file is not needed any more.
    virtual void DesignSettled() = 0;
};

} // namespace lw
