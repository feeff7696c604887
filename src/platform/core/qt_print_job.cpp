// The print job on QPdfWriter for PDF files, and the steps every job
// takes on a Qt paint device.
#include "platform/core/qt_print_job.h"

#include <QBuffer>
#include <QByteArray>
#include <QPainter>
#include <QPdfWriter>
#include <filesystem>
#include <new>
#include <span>

#include "model/safe_file.h"
#include "platform/core/qt_gui_application.h"
#include "platform/core/qt_print_canvas.h"

namespace lw {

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

TPageInfo PdfPage(TPaperSize paper) {
    return PdfPageOf(PageSizeOf(paper), false);
}

TPrintResult PrintToPdf(const std::string& path, TPaperSize paper, TPrintout& printout,
                        const std::function<bool(int32_t)>& progress,
                        const std::vector<std::string>& protectedFiles) {
    return WritePdf(path, PageSizeOf(paper), printout, progress, protectedFiles);
}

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

} // namespace lw
