#include "print/ui/print_command.h"

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "images/lay_objects.h"
#include "model/design_ops.h"
#include "platform/core/text_rasteriser.h"
#include "platform/message_box.h"
#include "print/chart_key.h"
#include "print/ui/print_config_dialog.h"
#include "print/ui/printer_setup_dialog.h"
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
    // The dialog checks the values on the page the job will get, so that a
    // refused value can be put right in it.
    TPrinter& printer = window.Printer();
    auto check = [&design, &printer](const TPrintSettings& s) {
        return LayoutChart(s, design.DesignWidth, design.DesignHeight, KeyRowsOf(design),
                           printer.JobPage());
    };
    TPrintConfigDialog dialog(&window, design, settings, check);
    if (dialog.Execute() != IDOK) return;
    // The title belongs to the design and is saved with it.
    if (oldTitle != std::string(design.DesignTitle, sizeof design.DesignTitle))
        design.Modified = true;

    const TDesignPalette& palette = window.Palette();
    auto layObjects = [&palette](TDesign& d) {
        LayObjectsIntoGrid(d, palette, PlatformTextSource());
    };
    TPrintJob job{design, palette, settings, design.Fabric.Count, layObjects, TempGridPath()};
    const TPrintResult result =
        RunPrintJob(job, [&](TPrintout& printout) { return printer.Print(&window, printout); });
    if (result.Outcome == TPrintOutcome::Failed)
        MessageBox(&window, "The chart was not printed. " + result.Message, kPrintCaption,
                   MB_OK | MB_ICONEXCLAMATION);
}

void RunPrinterSetup(TDesignWindow& window, TPrintSettings& settings) {
    const char* home = std::getenv("HOME");
    const TDesign& d = window.Design();
    TPrinterSetupDialog dialog(
        &window, window.Printer(), settings,
        DefaultPdfPath(window.FileName,
                       std::string(d.DesignTitle, strnlen(d.DesignTitle, sizeof d.DesignTitle)),
                       home ? home : "."),
        window.FileName);
    dialog.Execute();
}

void InstallPrinting(TDesignWindow& window) {
    auto settings = std::make_shared<TPrintSettings>();
    window.Commands().Add(
        {CommandRow(cmPrint, [settings](TDesignWindow& w) { RunPrintCommand(w, *settings); }),
         CommandRow(cmPrinterSetup,
                    [settings](TDesignWindow& w) { RunPrinterSetup(w, *settings); })});
}

} // namespace lw
