#pragma once
// The File menu's "&Print..." and the printout frame around a print job.
#include <functional>
#include <string>

#include "model/design.h"
#include "palette/design_palette.h"
#include "platform/printer.h"
#include "print/print_settings.h"

namespace lw {

class TDesignWindow;
class TWindow;

struct TPrintJob {
    TDesign& Design;
    const TDesignPalette& Palette;
    const TPrintSettings& Settings;
    double FabricCount = 0;                   // 0: the default count
    std::function<void(TDesign&)> LayObjects; // objects into stitches
    std::string TempPath;                     // the temporary grid file
};

// The frame of a print job: the printout ("LINDWELL"), the grids saved to
// the temporary file, the used area, the job `run` (a printer's or a PDF
// writer's), then the grids read back and the file deleted, whatever the
// job did. When the temporary file cannot be written nothing is printed.
// If the file cannot be read back the cells come back from a copy kept in
// memory, so the design never keeps the objects' stitches.
TPrintResult RunPrintJob(const TPrintJob& job, const std::function<TPrintResult(TPrintout&)>& run);

// "&Print...": the settings' defaults and centre, the "Print Configuration"
// dialog over the window, then the chart on the window's printer. A job
// that fails is reported in a message box; nothing is printed then.
void RunPrintCommand(TDesignWindow& window, TPrintSettings& settings);

// "P&rinter setup...": the "Printer Setup" dialog for the window's printer;
// a PDF file is named after the design.
void RunPrinterSetup(TDesignWindow& window, TPrintSettings& settings);

// Makes "&Print..." and "P&rinter setup..." of the window run these with
// settings kept for the window's life.
void InstallPrinting(TDesignWindow& window);

} // namespace lw
