#pragma once
// The program's own design window (tools and tool window included), made and
// shown offscreen as the program starts it, with the About box of the start
// answered. It lives as long as this object; the script fails the benchmark
// on any other modal.
#include <memory>

#include "platform/application.h"
#include "platform/modal_script.h"
#include "tools/design_tools.h"
#include "view/design_window.h"

namespace lw::bench {

class TBenchWindow {
public:
    TBenchWindow() : scope_(script_) { script_.Dialog("ABOUTBOXB", IDOK); }

    // Starts the GUI application when there is none yet. False when it or
    // the window could not be made.
    bool Open() {
        if (!EnsureGuiApplication()) return false;
        window_ = MakeDesignWindow();
        if (!window_->Create()) return false;
        window_->UpdateWindow();
        ProcessPendingEvents();
        return true;
    }

    TDesignWindow& Window() { return *window_; }
    TModalScript& Script() { return script_; }

private:
    TModalScript script_;
    TModalRunnerScope scope_;
    std::unique_ptr<TDesignWindow> window_;
};

} // namespace lw::bench
