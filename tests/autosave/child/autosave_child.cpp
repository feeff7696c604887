// The program half of the crash test (tests/autosave/crash_test.cpp): a design
// window with autosave, keeping its recovery files in argv[1], titled argv[2]
// when that is not empty. It draws one stitch, autosaves through the manual
// clock, prints the recovery file's path and waits to be killed.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "autosave/autosave.h"
#include "platform/application.h"
#include "platform/modal_script.h"
#include "platform/timer.h"
#include "view/design_window.h"

int main(int argc, char** argv) {
    if (argc != 3) return 2;
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    if (!lw::EnsureGuiApplication()) return 3;
    lw::TModalScript modals;
    modals.Dialog("ABOUTBOXB", lw::IDOK);
    lw::TModalRunnerScope scope(modals);

    lw::TDesignWindow window;
    lw::InstallAutosave(window, argv[1]);
    if (!window.Create()) return 4;
    window.UpdateWindow();
    lw::ProcessPendingEvents();
    if (argv[2][0] != '\0') {
        window.FileName = argv[2];
        window.Design().Untitled = false;
    }
    lw::TStitchCell& cell = window.Design().Stitch(11, 12);
    cell.UpperColour = cell.LowerColour = 13;
    cell.Diagonal = 1;
    window.Design().Modified = true;

    auto& autosave = static_cast<lw::TAutosave&>(*window.Autosave());
    lw::TManualTimerClock clock;
    autosave.SetInterval(1);
    clock.Advance(60000);
    if (!modals.Complete()) return 5;
    std::printf("%s\n", autosave.Store().DesignPath().c_str());
    std::fflush(stdout);
    for (;;)
        ::pause();
}
