// The printing layer on Qt Print Support: QPrinter for the system's
// printers, QPdfWriter for PDF files, QProgressDialog while pages are made.
#include <QApplication>
#include <QBuffer>
#include <QByteArray>
#include <QPageSize>
#include <QPdfWriter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QProgressDialog>
#include <filesystem>
#include <functional>
#include <new>
#include <span>

#include "model/safe_file.h"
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
    // The painter's origin lies on the paper's corner (a PDF writer without
    // margins), not on the printable area's (a printer).
    bool OriginOnPaper;
    // Called when the job is given up, before the painter ends.
    std::function<void()> Abort;
    // Turns the paper and returns the page then.
    std::function<TPageInfo(bool landscape)> Turn;
};

// The job: parameters, dialog information, then each page. `progress`
// before each page; false cancels.
TPrintResult RunJob(TJobDevice job, TPageInfo page, TPrintout& printout,
                    const std::function<bool(int32_t)>& progress) {
    TPrintResult result;
    printout.SetPrintParams(page);
    int32_t count = 0;
    printout.GetDialogInfo(count);
    if (!printout.Failure.empty()) {
        result.Message = printout.Failure;
        return result;
    }
    if (printout.Landscape != (page.PrintableWidth > page.PrintableHeight))
        page = job.Turn(printout.Landscape);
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
        const double k = job.PixelsPerPoint;
        const QPointF origin = job.OriginOnPaper
                                   ? QPointF(page.PrintableLeft * k, page.PrintableTop * k)
                                   : QPointF(0, 0);
        TQtPrintCanvas canvas(painter, k, origin, page.PrintableWidth, page.PrintableHeight);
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

QPageSize PageSizeOf(TPaperSize paper) {
    return QPageSize(paper == TPaperSize::Letter ? QPageSize::Letter : QPageSize::A4);
}

TPageInfo PdfPageOf(const QPageSize& size, bool landscape) {
    QSizeF paper = size.size(QPageSize::Point);
    if (landscape) paper.transpose();
    constexpr double kBorder = kPointsPerInch / 4;
    TPageInfo page;
    page.PaperWidth = paper.width();
    page.PaperHeight = paper.height();
    page.PrintableLeft = page.PrintableTop = kBorder;
    page.PrintableWidth = paper.width() - 2 * kBorder;
    page.PrintableHeight = paper.height() - 2 * kBorder;
    return page;
}

TPrintResult WritePdf(const std::string& path, const QPageSize& size, TPrintout& printout,
                      const std::function<bool(int32_t)>& progress,
                      const std::vector<std::string>& protectedFiles);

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
    return PdfPageOf(PageSizeOf(paper), false);
}

TPrintResult PrintToPdf(const std::string& path, TPaperSize paper, TPrintout& printout,
                        const std::function<bool(int32_t)>& progress,
                        const std::vector<std::string>& protectedFiles) {
    return WritePdf(path, PageSizeOf(paper), printout, progress, protectedFiles);
}

namespace {

TPrintResult WritePdf(const std::string& path, const QPageSize& size, TPrintout& printout,
                      const std::function<bool(int32_t)>& progress,
                      const std::vector<std::string>& protectedFiles) {
    TPrintResult result;
    if (!EnsureGuiApplication()) {
        result.Message = "Fonts are not available.";
        return result;
    }
    // A folder that is not there fails before any page is made.
    std::string message;
    const std::string target = ResolveLinks(path, &message);
    if (target.empty()) {
        result.Message = "The file " + path + " could not be written: " + message;
        return result;
    }
    std::error_code ec;
    const std::filesystem::path folder = std::filesystem::path(target).parent_path();
    if (!folder.empty() && !std::filesystem::is_directory(folder, ec)) {
        result.Message = "The file " + path + " could not be written: the folder " +
                         folder.string() + " does not exist.";
        return result;
    }
    // The pages are made in memory and written by the safe writer, which
    // checks every write (a full disk), refuses pipes, devices and the
    // files in `protectedFiles`, and leaves an old file as it was on failure.
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    try {
        QPdfWriter writer(&buffer);
        writer.setTitle(QString::fromStdString(printout.Title));
        writer.setCreator(QStringLiteral("Lindwell"));
        writer.setPageSize(size);
        writer.setPageMargins(QMarginsF(0, 0, 0, 0));
        writer.setResolution(720);
        const double k = writer.resolution() / kPointsPerInch;
        TJobDevice job{writer, k, true, {}, [&writer, &size](bool landscape) {
                           writer.setPageOrientation(landscape ? QPageLayout::Landscape
                                                               : QPageLayout::Portrait);
                           return PdfPageOf(size, landscape);
                       }};
        result = RunJob(job, PdfPageOf(size, false), printout, progress);
    } catch (const std::bad_alloc&) {
        result.Outcome = TPrintOutcome::Failed;
        result.Message = "There is not enough memory to make the PDF file.";
    }
    buffer.close();
    if (result.Outcome != TPrintOutcome::Printed) return result;
    TSafeWriteOptions options;
    options.Protected = protectedFiles;
    const TWriteOutcome written = WriteBytesSafely(
        path,
        std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(bytes.constData()),
                                 static_cast<size_t>(bytes.size())),
        options);
    if (!written.Ok) {
        result.Outcome = TPrintOutcome::Failed;
        result.Message = written.Message;
    }
    return result;
}

} // namespace

} // namespace lw
