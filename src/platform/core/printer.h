#pragma once
// The printing layer without windows: a printout (what to print, page by
// page), the printer object that runs print jobs for it (the system's
// printers are in platform/system_printer.h), and the same job written to
// a PDF file without any printer.
//
// A job calls, in this order: SetPrintParams with the page, GetDialogInfo
// once, then for page = 1, 2, ...: PrintPage while HasNextPage(page). The
// printout draws each page on a TPrintCanvas (print_canvas.h).
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/print_canvas.h"

namespace lw {

class TWindow;

// The paper and the part of it the device can print on, in points.
struct TPageInfo {
    double PaperWidth = 0, PaperHeight = 0;
    // The printable area's offset on the paper and its size. The canvas of
    // every page covers exactly this area.
    double PrintableLeft = 0, PrintableTop = 0;
    double PrintableWidth = 0, PrintableHeight = 0;
};

class TPrintout {
public:
    explicit TPrintout(std::string title) : Title(std::move(title)) {}
    virtual ~TPrintout() = default;

    // Shown in the progress dialog and given to the spooler as the job name.
    std::string Title;
    // Whether the page is drawn in bands (the layer draws whole pages either
    // way; kept for printouts that ask for it).
    bool Banding = false;
    // Set by GetDialogInfo: the pages are printed landscape (else portrait).
    // The printout lays its pages out on the job's page turned that way
    // (width and height swapped when needed), and the layer turns the paper.
    bool Landscape = false;

    // Keeps the page of the job.
    virtual void SetPrintParams(const TPageInfo& page) { Page = page; }
    // Before the first page: pageCount := the number of pages, 0 when not
    // known in advance. False: no page-range choice is offered (the layer
    // shows none in any case).
    virtual bool GetDialogInfo(int32_t& pageCount) {
        pageCount = 0;
        return false;
    }
    // Whether page `page` (1-based) exists.
    virtual bool HasNextPage(int32_t page) = 0;
    virtual void PrintPage(TPrintCanvas& canvas, int32_t page) = 0;
    // A printout that cannot go on (set during GetDialogInfo or a page) ends
    // the job as failed with this message.
    std::string Failure;

protected:
    TPageInfo Page;
};

enum class TPrintOutcome { Printed, Cancelled, Failed };

struct TPrintResult {
    TPrintOutcome Outcome = TPrintOutcome::Failed;
    std::string Message; // why it failed; empty otherwise
    int32_t Pages = 0;   // pages produced
};

enum class TPaperSize { A4, Letter };

// Where a printer object's jobs go and on what paper ("Printer setup...").
struct TPrinterSetup {
    std::vector<std::string> Printers; // the system's printers, to choose from
    std::string Printer;               // the one jobs go to; empty: a PDF file
    std::string PdfPath;               // the file, when Printer is empty
    TPaperSize Paper = TPaperSize::A4;
};

// The printer object a window keeps: its settings live for the run and are
// used by every job.
class TPrinter {
public:
    virtual ~TPrinter() = default;
    // The choices as they stand, with the printers there are now.
    virtual TPrinterSetup CurrentSetup() = 0;
    // Takes Printer, PdfPath and Paper for the jobs that follow.
    virtual void ApplySetup(const TPrinterSetup& setup) = 0;
    // The page the next job gets in SetPrintParams, to check settings
    // against before the job.
    virtual TPageInfo JobPage() = 0;
    // Runs a job with a progress dialog that has Cancel. Reports nothing
    // itself: the caller tells the user about a failure. A job to a PDF file
    // is made as PrintToPdf makes it: the same page, and an old file kept
    // as it was unless the job succeeds.
    virtual TPrintResult Print(TWindow* parent, TPrintout& printout) = 0;
};

// The page a PDF file of that paper gets: the printable area keeps a quarter
// inch from each edge, as a desktop printer does, so that a PDF printed
// later loses nothing.
TPageInfo PdfPage(TPaperSize paper);

// Runs the job into a PDF file at `path`. The pages are made in memory and
// written with WriteBytesSafely (model/safe_file.h) once complete, so a
// failed or cancelled job or a failing write (a full disk) leaves no file
// behind and an old file of that name as it was; a target that is not a
// regular file or is one of `protectedFiles` (the design being charted) is
// refused. `progress` is called before each page with its number; returning
// false cancels. Needs no display.
TPrintResult PrintToPdf(const std::string& path, TPaperSize paper, TPrintout& printout,
                        const std::function<bool(int32_t)>& progress = {},
                        const std::vector<std::string>& protectedFiles = {});

} // namespace lw
