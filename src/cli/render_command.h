#pragma once
// lindwell-tool render: a design file as the design window shows it, written
// as a PNG picture.
#include "cli/commands.h"

namespace lw::cli {

inline constexpr const char* kRenderArguments =
    "FILE -o OUT.png [--zoom 0..5] [--aspect X:Y] [--blocks] [--symbols] [--no-grid] "
    "[--centre-marks] [--view WxH] [--scroll COL,ROW] [--accept-newer] [--cells]";
inline constexpr const char* kRenderSummary =
    "the design window's picture of a design file as PNG (default: 300%, 1:1, crosses, grid, "
    "a 1024 x 768 view at 0,0); --cells: one pixel per cell in its thread colour instead";

int RunRender(const TArgs& args, std::ostream& out, std::ostream& err);

} // namespace lw::cli
