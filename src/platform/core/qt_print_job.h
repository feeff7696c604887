#pragma once
// The print job on a Qt paint device, shared by the PDF writer (here) and
// the system printer (platform/qt_printer.cpp): the job's steps, the paper
// sizes and the PDF file itself.
#include <QPageSize>
#include <QPagedPaintDevice>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/printer.h"

namespace lw {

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
                    const std::function<bool(int32_t)>& progress);

QPageSize PageSizeOf(TPaperSize paper);
// A PDF file's page of that size: a quarter inch kept free at each edge.
TPageInfo PdfPageOf(const QPageSize& size, bool landscape);

// The job into a PDF file at `path`, as PrintToPdf describes.
TPrintResult WritePdf(const std::string& path, const QPageSize& size, TPrintout& printout,
                      const std::function<bool(int32_t)>& progress,
                      const std::vector<std::string>& protectedFiles);

} // namespace lw
