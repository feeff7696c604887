#include "print/pattern_printout.h"

#include <new>

#include "model/memory.h"
#include "print/chart_page.h"
#include "print/symbol_outlines.h"

namespace lw {

TPatternPrintout::TPatternPrintout(TDesign& design, const TDesignPalette& palette,
                                   const TPrintSettings& settings, double fabricCount,
                                   std::function<void(TDesign&)> layObjects)
    : TPrintout(kPrintJobTitle), design_(design), palette_(palette), settings_(settings),
      fabricCount_(fabricCount > 0 ? fabricCount : kDefaultFabricCount),
      layObjects_(std::move(layObjects)) {}

void TPatternPrintout::SetPrintParams(const TPageInfo& page) {
    TPrintout::SetPrintParams(page);
    Banding = true;
}

bool TPatternPrintout::GetDialogInfo(int32_t& pageCount) {
    pageCount = 0;
    void* headroom = AllocZeroed(kPrintHeadroomBytes);
    if (!headroom) {
        Failure = kPrintOutOfMemory;
        return false;
    }
    Release(headroom);
    try {
        if (layObjects_) layObjects_(design_);
        used_ = ComputeUsedColours(design_);
        TCellBox area;
        std::string message;
        if (!PrintedArea(settings_, design_.DesignWidth, design_.DesignHeight, area, message)) {
            Failure = message;
            return false;
        }
        key_ = BuildKey(design_, palette_, used_, area, fabricCount_);
        const auto sheetKey = [this](const TCellBox& box) {
            return int32_t(EntriesIn(key_, KeyColoursIn(design_, box)).size());
        };
        const TLayoutResult laid = LayoutChart(settings_, design_.DesignWidth, design_.DesignHeight,
                                               int32_t(key_.size()), Page, sheetKey);
        if (!laid.Ok) {
            Failure = laid.Message;
            return false;
        }
        layout_ = laid.Layout;
        Landscape = layout_.Landscape;
        outlines_ = TraceSymbolOutlines();
        ready_ = true;
    } catch (const std::bad_alloc&) {
        Failure = kPrintOutOfMemory;
    }
    return false;
}

bool TPatternPrintout::HasNextPage(int32_t page) {
    return ready_ && page >= 1 && page <= layout_.TotalSheets();
}

void TPatternPrintout::PrintPage(TPrintCanvas& canvas, int32_t page) {
    if (!HasNextPage(page)) return;
    try {
        canvas.DefineSymbols(outlines_);
        const TChartData chart{design_, palette_, settings_, layout_, key_, fabricCount_};
        DrawChartPage(canvas, chart, page - 1);
    } catch (const std::bad_alloc&) {
        Failure = kPrintOutOfMemory;
    }
}

} // namespace lw
