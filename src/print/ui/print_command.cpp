#include "print/ui/print_command.h"

#include <memory>

#include "images/lay_objects.h"
#include "model/design_ops.h"
#include "platform/message_box.h"
#include "platform/text_rasteriser.h"
#include "print/ui/print_config_dialog.h"
#include "resources/menu_100.h"
#include "view/design_window.h"

namespace lw {

namespace {

constexpr const char* kPrintCaption = "Print";

} // namespace

void RunPrintCommand(TDesignWindow& window, TPrintSettings& settings) {
    TDesign& design = window.Design();
    settings.ResetChoices();
    SetPrintCentre(settings, GetUsedArea(design));
    const std::string oldTitle(design.DesignTitle, sizeof design.DesignTitle);
    TPrintConfigDialog dialog(&window, design, settings);
    if (dialog.Execute() != IDOK) return;
    // The title belongs to the design and is saved with it.
    if (oldTitle != std::string(design.DesignTitle, sizeof design.DesignTitle))
        design.Modified = true;

    const TDesignPalette& palette = window.Palette();
    auto layObjects = [&palette](TDesign& d) {
        LayObjectsIntoGrid(d, palette, PlatformTextSource());
    };
    TPrintJob job{design, palette, settings, window.FabricCount, layObjects, TempGridPath()};
    TPrinter& printer = window.Printer();
    const TPrintResult result =
        RunPrintJob(job, [&](TPrintout& printout) { return printer.Print(&window, printout); });
    if (result.Outcome == TPrintOutcome::Failed)
        MessageBox(&window, "The chart was not printed. " + result.Message, kPrintCaption,
                   MB_OK | MB_ICONEXCLAMATION);
}

void InstallPrinting(TDesignWindow& window) {
    auto settings = std::make_shared<TPrintSettings>();
    window.Commands().Add(
        {CommandRow(cmPrint, [settings](TDesignWindow& w) { RunPrintCommand(w, *settings); }),
         CommandRow(cmPrinterSetup, [](TDesignWindow& w) { w.Printer().Setup(&w); })});
}

} // namespace lw
