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

// The command rows of "&Print..." (RunPrintCommand with settings kept for the
// window's life) and "P&rinter setup..." (the window's printer's set-up).
void InstallPrinting(TDesignWindow& window);

} // namespace lw
