// Lindwell: the application object runs the design window until it closes.
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "autosave/autosave.h"
#include "platform/application.h"
#include "print/ui/print_command.h"
#include "tools/design_tools.h"
#include "view/command_line.h"
#include "view/design_window.h"

int main(int argc, char** argv) {
    if (const auto status = lw::AnswerInfoOptions({argv + 1, argv + argc}, std::cout))
        return *status;
    return lw::RunApplication(argc, argv, []() -> std::unique_ptr<lw::TWindow> {
        // What is left once Qt has taken its own options.
        const lw::TCommandLine line = lw::ParseCommandLine(lw::ApplicationArguments());
        if (!line.Problem.empty()) {
            std::cerr << "lindwell: " << line.Problem << "\nusage: lindwell [FILE.tpz]\n";
            return nullptr;
        }
        // The design window with its tools (mouse dispatch, tool window), its
        // autosave and printing.
        std::unique_ptr<lw::TDesignWindow> window = lw::MakeDesignWindow();
        lw::InstallAutosave(*window);
        lw::InstallPrinting(*window);
        window->StartupFile = line.File;
        return window;
    });
}
