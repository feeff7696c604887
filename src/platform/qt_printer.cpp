// The printing layer on Qt Print Support: QPrinter for the system's
// printers, QPdfWriter for PDF files, QProgressDialog while pages are made.
#include <QApplication>
#include <QPageSize>
#include <QPdfWriter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QProgressDialog>
#include <QSaveFile>
#include <functional>

#include "platform/application.h"
#include "platform/printer.h"
#include "platform/qt_print_canvas.h"
#include "platform/qt_window_host.h"

namespace lw {

int32_t& ModalDepthRef(); // qt_modal.cpp

namespace {

QWidget* OwnerWidget(TWindow* owner) {
    if (owner == nullptr || owner->Host() == nullptr || owner->Host()->Outer() == nullptr)
        return nullptr;
    return owner->Host()->Outer()->window();
}

struct TJobDevice {
    QPagedPaintDevice& Device;
    double PixelsPerPoint;
    QPointF Origin; // of the printable area, in device pixels
    // Called when the job is given up, before the painter ends.
    std::function<void()> Abort;
};

// The job: parameters, dialog information, then each page. `progress`
// before each page; false cancels.
TPrintResult RunJob(TJobDevice job, const TPageInfo& page, TPrintout& printout,
                    const std::function<bool(int32_t)>& progress) {
    TPrintResult result;
    printout.SetPrintParams(page);
    int32_t count = 0;
    printout.GetDialogInfo(count);
    if (!printout.Failure.empty()) {
        result.Message = printout.Failure;
        return result;
    }
    if (!printout.HasNextPage(1)) {
        result.Message = "There is nothing to print.";
        return result;
    }
    if (progress && !progress(1)) {
        result.Outcome = TPrintOutcome::Cancelled;
        return result;
    }
    QPainter painter;
    if (!painter.begin(&job.Device)) {
        result.Message = "The printer could not be started.";
        return result;
    }
    bool failed = false, cancelled = false;
    {
        TQtPrintCanvas canvas(painter, job.PixelsPerPoint, job.Origin, page.PrintableWidth,
                              page.PrintableHeight);
        for (int32_t n = 1; printout.HasNextPage(n); ++n) {
            if (n > 1) {
                if (progress && !progress(n)) {
                    cancelled = true;
                    break;
                }
                canvas.Flush();
                if (!job.Device.newPage()) {
                    failed = true;
                    result.Message = "A new page could not be started.";
                    break;
                }
            }
            printout.PrintPage(canvas, n);
            result.Pages = n;
            if (!printout.Failure.empty()) {
                failed = true;
                result.Message = printout.Failure;
                break;
            }
        }
        canvas.Flush();
        if ((failed || cancelled) && job.Abort) job.Abort();
        painter.end();
    }
    if (cancelled)
        result.Outcome = TPrintOutcome::Cancelled;
    else if (!failed)
        result.Outcome = TPrintOutcome::Printed;
    return result;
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
    // Jobs go to this PDF file, as after "Print to File" in the setup dialog.
    explicit TQtPrinter(std::string pdfPath) : pdfPath_(std::move(pdfPath)) {}

    bool Setup(TWindow* parent) override {
        QPrintDialog dialog(&Printer(), OwnerWidget(parent));
        dialog.setWindowTitle(QStringLiteral("Printer Setup"));
        dialog.setOption(QAbstractPrintDialog::PrintPageRange, false);
        ++ModalDepthRef();
        const int answer = dialog.exec();
        --ModalDepthRef();
        return answer == QDialog::Accepted;
    }

    TPrintResult Print(TWindow* parent, TPrintout& printout) override {
        QPrinter& printer = Printer();
        const bool toFile = !printer.outputFileName().isEmpty();
        if (!printer.isValid() || (!toFile && printer.printerName().isEmpty())) {
            TPrintResult none;
            none.Message = "No printer is available. Set one up with Printer setup.";
            return none;
        }
        printer.setDocName(QString::fromStdString(printout.Title));
        printer.setFullPage(false);
        // Coordinates come from the printable area's corner, as the painter's.
        const TPageInfo page = PageOf(printer);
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
        TJobDevice job{printer, printer.resolution() / kPointsPerInch, QPointF(0, 0),
                       [&printer] { printer.abort(); }};
        TPrintResult result = RunJob(job, page, printout, progress);
        --ModalDepthRef();
        dialog.close();
        if (result.Outcome == TPrintOutcome::Printed && printer.printerState() == QPrinter::Error) {
            result.Outcome = TPrintOutcome::Failed;
            result.Message = "The printer reported an error; the chart may not have been printed.";
        }
        return result;
    }

private:
    QPrinter& Printer() {
        if (!printer_) {
            EnsureGuiApplication();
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

TPageInfo PdfPage(TPaperSize paper) {
    const QSizeF size = QPageSize(paper == TPaperSize::Letter ? QPageSize::Letter : QPageSize::A4)
                            .size(QPageSize::Point);
    constexpr double kBorder = kPointsPerInch / 4;
    TPageInfo page;
    page.PaperWidth = size.width();
    page.PaperHeight = size.height();
    page.PrintableLeft = page.PrintableTop = kBorder;
    page.PrintableWidth = size.width() - 2 * kBorder;
    page.PrintableHeight = size.height() - 2 * kBorder;
    return page;
}

TPrintResult PrintToPdf(const std::string& path, TPaperSize paper, TPrintout& printout,
                        const std::function<bool(int32_t)>& progress) {
    TPrintResult result;
    if (!EnsureGuiApplication()) {
        result.Message = "Fonts are not available.";
        return result;
    }
    QSaveFile file(QString::fromStdString(path));
    if (!file.open(QIODevice::WriteOnly)) {
        result.Message =
            "The file " + path + " could not be written: " + file.errorString().toStdString() + ".";
        return result;
    }
    const TPageInfo page = PdfPage(paper);
    {
        QPdfWriter writer(&file);
        writer.setTitle(QString::fromStdString(printout.Title));
        writer.setCreator(QStringLiteral("Lindwell"));
        writer.setPageSize(
            QPageSize(paper == TPaperSize::Letter ? QPageSize::Letter : QPageSize::A4));
        writer.setPageMargins(QMarginsF(0, 0, 0, 0));
        writer.setResolution(720);
        const double k = writer.resolution() / kPointsPerInch;
        TJobDevice job{writer, k, QPointF(page.PrintableLeft * k, page.PrintableTop * k), {}};
        result = RunJob(job, page, printout, progress);
    }
    if (result.Outcome != TPrintOutcome::Printed) {
        file.cancelWriting();
        return result;
    }
    if (!file.commit()) {
        result.Outcome = TPrintOutcome::Failed;
        result.Message =
            "The file " + path + " could not be written: " + file.errorString().toStdString() + ".";
    }
    return result;
}

} // namespace lw
