#include "print/pattern_printout.h"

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
    if (layObjects_) layObjects_(design_);
    used_ = ComputeUsedColours(design_);
    int32_t entries = 0;
    for (size_t i = 1; i < used_.size(); ++i)
        entries += used_[i];
    const TLayoutResult laid =
        LayoutChart(settings_, design_.DesignWidth, design_.DesignHeight, entries, Page);
    if (!laid.Ok) {
        Failure = laid.Message;
        return false;
    }
    layout_ = laid.Layout;
    key_ = BuildKey(design_, palette_, used_, layout_.Area, fabricCount_);
    outlines_ = TraceSymbolOutlines();
    ready_ = true;
    return false;
}

bool TPatternPrintout::HasNextPage(int32_t page) {
    return ready_ && page >= 1 && page <= layout_.TotalSheets();
}

void TPatternPrintout::PrintPage(TPrintCanvas& canvas, int32_t page) {
    if (!HasNextPage(page)) return;
    canvas.DefineSymbols(outlines_);
    const TChartData chart{design_, palette_, settings_, layout_, key_, fabricCount_};
    DrawChartPage(canvas, chart, page - 1);
}

} // namespace lw
