#pragma once
// TPatternPrintout: the chart as a printout of the printing layer, job title
// "LINDWELL". Before the first page (GetDialogInfo) it lays the design's
// objects into the stitch grid, notes the colours the stitches use
// (UsedColours) and lays the chart out on the job's page; settings no page
// can use end the job there with a message in Failure, before anything is
// printed. The caller saves the grid before the job and restores it after
// (print_job.h), because laying the objects in changes it.
#include <cstdint>
#include <functional>
#include <vector>

#include "model/design.h"
#include "palette/design_palette.h"
#include "platform/core/printer.h"
#include "print/chart_key.h"
#include "print/chart_layout.h"
#include "print/print_settings.h"

namespace lw {

inline constexpr const char* kPrintJobTitle = "LINDWELL";
inline constexpr const char* kPrintOutOfMemory =
    "There is not enough memory to print the chart. Close other programs, or print a smaller "
    "area, and try again.";
// Memory a job must be able to have before it starts: the fonts, the page
// being made and the file's buffers. Asked for once and given back, so that
// a shortage refuses the job before any page instead of failing inside it.
inline constexpr size_t kPrintHeadroomBytes = size_t(64) << 20;

class TPatternPrintout : public TPrintout {
public:
    // `layObjects` turns the design's objects into stitches (none: the
    // objects are not printed).
    TPatternPrintout(TDesign& design, const TDesignPalette& palette, const TPrintSettings& settings,
                     double fabricCount, std::function<void(TDesign&)> layObjects);

    void SetPrintParams(const TPageInfo& page) override;
    bool GetDialogInfo(int32_t& pageCount) override;
    bool HasNextPage(int32_t page) override;
    void PrintPage(TPrintCanvas& canvas, int32_t page) override;

    const TUsedColours& UsedColours() const { return used_; }
    const TChartLayout& Layout() const { return layout_; }
    const std::vector<TKeyEntry>& Key() const { return key_; }

private:
    TDesign& design_;
    const TDesignPalette& palette_;
    const TPrintSettings& settings_;
    double fabricCount_;
    std::function<void(TDesign&)> layObjects_;
    TUsedColours used_{};
    TChartLayout layout_;
    std::vector<TKeyEntry> key_;
    std::vector<TSymbolOutline> outlines_;
    bool ready_ = false;
};

} // namespace lw
