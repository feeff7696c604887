#include "print/ui/printer_setup_dialog.h"

#include <filesystem>

#include "model/safe_file.h"
#include "platform/message_box.h"
#include "resources/dialogs_print.h"

namespace lw {

namespace {

constexpr const char* kPdfChoice = "PDF file";

} // namespace

std::string DefaultPdfPath(const std::string& designFile, const std::string& title,
                           const std::string& folder) {
    if (!designFile.empty())
        return std::filesystem::path(designFile).replace_extension(".pdf").string();
    std::string name;
    for (char c : title) // a title may hold characters no file name can
        name += (c == '/' || c == '\0') ? '-' : c;
    if (name.empty()) name = "Untitled";
    return (std::filesystem::path(folder) / (name + ".pdf")).string();
}

TPrinterSetupDialog::TPrinterSetupDialog(TWindow* parent, TPrinter& printer,
                                         TPrintSettings& settings, std::string defaultPdf,
                                         std::string designFile)
    : TDialog(parent, PrinterSetupTemplate()), printer_(printer), settings_(settings),
      defaultPdf_(std::move(defaultPdf)), designFile_(std::move(designFile)) {}

void TPrinterSetupDialog::SetupWindow() {
    setup_ = printer_.CurrentSetup();
    int32_t chosen = -1;
    for (const std::string& name : setup_.Printers) {
        const int32_t i = ListAdd(idSetupPrinters, name);
        if (name == setup_.Printer) chosen = i;
    }
    const int32_t pdf = ListAdd(idSetupPrinters, kPdfChoice);
    if (setup_.Printer.empty() || chosen < 0) chosen = pdf;
    ListSelect(idSetupPrinters, chosen);
    SetText(idSetupPdfPath, setup_.PdfPath.empty() ? defaultPdf_ : setup_.PdfPath);
    EnableControl(idSetupPdfPath, PdfChosen());
    SetCheck(setup_.Paper == TPaperSize::Letter ? idSetupLetter : idSetupA4, true);
    const TChartOrientation o = settings_.SetupOrientation;
    SetCheck(o == TChartOrientation::Portrait    ? idSetupPortrait
             : o == TChartOrientation::Landscape ? idSetupLandscape
                                                 : idSetupAuto,
             true);
}

bool TPrinterSetupDialog::PdfChosen() const {
    return ListSelection(idSetupPrinters) == ListCount(idSetupPrinters) - 1;
}

void TPrinterSetupDialog::Command(int32_t id, int32_t notify) {
    if (id == idSetupPrinters && notify == LBN_SELCHANGE)
        EnableControl(idSetupPdfPath, PdfChosen());
    TDialog::Command(id, notify);
}

void TPrinterSetupDialog::Ok() {
    TPrinterSetup chosen = setup_;
    if (PdfChosen()) {
        chosen.Printer.clear();
        chosen.PdfPath = GetText(idSetupPdfPath);
        if (chosen.PdfPath.find_first_not_of(' ') == std::string::npos) {
            MessageBox(Parent(), "Type the name of the PDF file the chart goes to.",
                       "Printer Setup", MB_OK | MB_ICONEXCLAMATION);
            SetFocus(idSetupPdfPath);
            return;
        }
        if (!designFile_.empty() && SameFile(chosen.PdfPath, designFile_)) {
            MessageBox(Parent(),
                       "The PDF file would replace the design itself. Choose another name.",
                       "Printer Setup", MB_OK | MB_ICONEXCLAMATION);
            SetFocus(idSetupPdfPath);
            return;
        }
    } else {
        chosen.Printer = ListText(idSetupPrinters, ListSelection(idSetupPrinters));
    }
    chosen.Paper = GetCheck(idSetupLetter) ? TPaperSize::Letter : TPaperSize::A4;
    printer_.ApplySetup(chosen);
    settings_.SetupOrientation = GetCheck(idSetupPortrait)    ? TChartOrientation::Portrait
                                 : GetCheck(idSetupLandscape) ? TChartOrientation::Landscape
                                                              : TChartOrientation::Auto;
    EndDialog(IDOK);
}

} // namespace lw
