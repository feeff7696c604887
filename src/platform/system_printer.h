#pragma once
// The printer objects of the window part: the system's printers and a
// printer set up for a PDF file, each running its jobs with a progress
// dialog over the window.
#include <memory>
#include <string>

#include "platform/core/printer.h"

namespace lw {

// The system's printers through Qt Print Support (the default printer at
// first). Nothing is asked of the print system before the first Setup or
// Print.
std::unique_ptr<TPrinter> NewSystemPrinter();
// The same printer object with its output set to a PDF file, as when "Print
// to File" is chosen in the setup dialog.
std::unique_ptr<TPrinter> NewPdfFilePrinter(const std::string& path);

} // namespace lw
