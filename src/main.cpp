// Lindwell: the application object runs the design window until it closes.
#include <memory>

#include "autosave/autosave.h"
#include "platform/application.h"
#include "print/print_command.h"
#include "tools/design_tools.h"
#include "view/design_window.h"

int main(int argc, char** argv) {
    // The design window with its tools (mouse dispatch, tool window), its
    // autosave and printing.
    return lw::RunApplication(argc, argv, [] {
        std::unique_ptr<lw::TDesignWindow> window = lw::MakeDesignWindow();
        lw::InstallAutosave(*window);
        lw::InstallPrinting(*window);
        return window;
    });
}
