#pragma once
// lindwell-tool chart: a design file's chart as a PDF file, made by the
// program's printout with the Print Configuration settings as options.
#include "cli/commands.h"

namespace lw::cli {

inline constexpr const char* kChartArguments =
    "FILE -o OUT.pdf [--area auto|all|X0,Y0,X1,Y1] [--scale fit|PERCENT] [--margins T,B,L,R] "
    "[--key each|own|sheets] [--cover|--no-cover] [--orientation portrait|landscape|auto] "
    "[--mode symbols|colour|colour-symbols] [--no-grid] [--no-centre-marks] [--colours] "
    "[--page a4|letter] [--fabric COUNT] [--accept-newer]";
inline constexpr const char* kChartSummary =
    "the printed chart of a design file as PDF (default: Auto Crop, Fit to Page, no margins, "
    "a cover, a key on each sheet and the master key, automatic orientation, grid, centre "
    "marks, symbols, A4, the design's fabric count)";

int RunChart(const TArgs& args, std::ostream& out, std::ostream& err);

} // namespace lw::cli
