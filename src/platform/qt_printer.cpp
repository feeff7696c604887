// The system's printers on Qt Print Support: QPrinter, with QProgressDialog
// while pages are made; a job to a PDF file goes through the PDF writer
// (platform/core/qt_print_job.h).
#include <QApplication>
#include <QPageSize>
#include <QPrinter>
#include <QPrinterInfo>
#include <QProgressDialog>
#include <functional>

#include "platform/application.h"
#include "platform/core/qt_print_job.h"
#include "platform/qt_window_host.h"
#include "platform/system_printer.h"

namespace lw {

int32_t& ModalDepthRef(); // qt_modal.cpp

namespace {

QWidget* OwnerWidget(TWindow* owner) {
    if (owner == nullptr || owner->Host() == nullptr || owner->Host()->Outer() == nullptr)
        return nullptr;
    return owner->Host()->Outer()->window();
}

TPageInfo PageOf(const QPrinter& printer) {
    const QRectF paper = printer.paperRect(QPrinter::Point);
    const QRectF printable = printer.pageRect(QPrinter::Point);
    TPageInfo page;
    page.PaperWidth = paper.width();
    page.PaperHeight = paper.height();
    page.PrintableLeft = printable.left() - paper.left();
    page.PrintableTop = printable.top() - paper.top();
    page.PrintableWidth = printable.width();
    page.PrintableHeight = printable.height();
    return page;
}

class TQtPrinter final : public TPrinter {
public:
    TQtPrinter() = default;
    // Jobs go to this PDF file, as after choosing a PDF file in the setup.
    explicit TQtPrinter(std::string pdfPath) : pdfPath_(std::move(pdfPath)) {}

    TPrinterSetup CurrentSetup() override {
        QPrinter& printer = Printer();
        TPrinterSetup setup;
        for (const QString& name : QPrinterInfo::availablePrinterNames())
            setup.Printers.push_back(name.toStdString());
        if (printer.outputFileName().isEmpty()) setup.Printer = printer.printerName().toStdString();
        setup.PdfPath = printer.outputFileName().toStdString();
        setup.Paper = printer.pageLayout().pageSize().id() == QPageSize::Letter ? TPaperSize::Letter
                                                                                : TPaperSize::A4;
        return setup;
    }

    void ApplySetup(const TPrinterSetup& setup) override {
        QPrinter& printer = Printer();
        if (setup.Printer.empty()) {
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(QString::fromStdString(setup.PdfPath));
        } else {
            printer.setOutputFileName(QString());
            printer.setOutputFormat(QPrinter::NativeFormat);
            printer.setPrinterName(QString::fromStdString(setup.Printer));
        }
        printer.setPageSize(PageSizeOf(setup.Paper));
    }

    TPageInfo JobPage() override {
        QPrinter& printer = Printer();
        if (!printer.outputFileName().isEmpty())
            return PdfPageOf(printer.pageLayout().pageSize(), false);
        printer.setFullPage(false);
        return PageOf(printer);
    }

    TPrintResult Print(TWindow* parent, TPrintout& printout) override {
        QPrinter& printer = Printer();
        const bool toFile = !printer.outputFileName().isEmpty();
        if (!toFile && (!printer.isValid() || printer.printerName().isEmpty())) {
            TPrintResult none;
            none.Message = "No printer is available. Set one up with Printer setup.";
            return none;
        }
        QProgressDialog dialog(QStringLiteral("Printing..."), QStringLiteral("Cancel"), 0, 0,
                               OwnerWidget(parent));
        dialog.setWindowTitle(QString::fromStdString(printout.Title));
        dialog.setWindowModality(Qt::ApplicationModal);
        dialog.setMinimumDuration(0);
        dialog.setAutoClose(false);
        dialog.setAutoReset(false);
        dialog.show();
        ++ModalDepthRef();
        auto progress = [&dialog](int32_t n) {
            dialog.setLabelText(QStringLiteral("Printing page %1...").arg(n));
            QCoreApplication::processEvents();
            return !dialog.wasCanceled();
        };
        TPrintResult result;
        if (toFile) {
            // The same page as lindwell-tool's, and the old file kept until
            // the new one is complete.
            result = WritePdf(printer.outputFileName().toStdString(),
                              printer.pageLayout().pageSize(), printout, progress, {});
        } else {
            printer.setDocName(QString::fromStdString(printout.Title));
            printer.setFullPage(false);
            // Coordinates come from the printable area's corner, as the painter's.
            TJobDevice job{printer, printer.resolution() / kPointsPerInch, false,
                           [&printer] { printer.abort(); },
                           [&printer](bool landscape) {
                               printer.setPageOrientation(landscape ? QPageLayout::Landscape
                                                                    : QPageLayout::Portrait);
                               return PageOf(printer);
                           }};
            result = RunJob(job, PageOf(printer), printout, progress);
            if (result.Outcome == TPrintOutcome::Printed &&
                printer.printerState() == QPrinter::Error) {
                result.Outcome = TPrintOutcome::Failed;
                result.Message =
                    "The printer reported an error; the chart may not have been printed.";
            }
        }
        --ModalDepthRef();
        dialog.close();
        return result;
    }

private:
    QPrinter& Printer() {
        if (!printer_) {
            EnsureWidgetApplication();
            printer_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
            if (!pdfPath_.empty()) {
                printer_->setOutputFormat(QPrinter::PdfFormat);
                printer_->setOutputFileName(QString::fromStdString(pdfPath_));
            }
        }
        return *printer_;
    }
    std::string pdfPath_;
    std::unique_ptr<QPrinter> printer_;
};

} // namespace

std::unique_ptr<TPrinter> NewSystemPrinter() {
    return std::make_unique<TQtPrinter>();
}

std::unique_ptr<TPrinter> NewPdfFilePrinter(const std::string& path) {
    return std::make_unique<TQtPrinter>(path);
}

} // namespace lw
