#pragma once
// The File menu's "&Print..." and "P&rinter setup...": the window's part of
// printing (the dialog, the window's printer, the message); the job itself
// is print/print_job.h, which lindwell-tool shares.
#include "print/print_job.h"
#include "print/print_settings.h"

namespace lw {

class TDesignWindow;
class TWindow;

// "&Print...": the settings' defaults and centre, the "Print Configuration"
// dialog over the window, then the chart on the window's printer. A job
// that fails is reported in a message box; nothing is printed then.
void RunPrintCommand(TDesignWindow& window, TPrintSettings& settings);

// "P&rinter setup...": the "Printer Setup" dialog for the window's printer;
// a PDF file is named after the design.
void RunPrinterSetup(TDesignWindow& window, TPrintSettings& settings);

// The command rows of "&Print..." and "P&rinter setup...", which run these
// with settings kept for the window's life.
void InstallPrinting(TDesignWindow& window);

} // namespace lw
