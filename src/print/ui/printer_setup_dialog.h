#pragma once
// "Printer Setup" (PRINTSETUP): the printer jobs go to (or a PDF file), the
// paper and the chart's orientation. A PDF file is named after the design
// unless one was chosen before. OK takes the choices; Cancel keeps the old.
#include <string>

#include "platform/core/printer.h"
#include "platform/dialog.h"
#include "print/print_settings.h"

namespace lw {

class TPrinterSetupDialog : public TDialog {
public:
    // `defaultPdf`: the PDF file offered when none was chosen before;
    // `designFile`: the design's own file, which a PDF may not replace.
    TPrinterSetupDialog(TWindow* parent, TPrinter& printer, TPrintSettings& settings,
                        std::string defaultPdf, std::string designFile = {});

    void SetupWindow() override;
    void Command(int32_t id, int32_t notify) override;
    void Ok() override;

private:
    bool PdfChosen() const;
    TPrinter& printer_;
    TPrintSettings& settings_;
    TPrinterSetup setup_;
    std::string defaultPdf_;
    std::string designFile_;
};

// The PDF file named after the design: its file with ".pdf" for ".tpz",
// else its title (or "Untitled") in `folder`.
std::string DefaultPdfPath(const std::string& designFile, const std::string& title,
                           const std::string& folder);

} // namespace lw
