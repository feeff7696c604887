#pragma once
// Small pieces the chart's pages share: number texts, the title, word
// wrapping and the page map.
#include <string>
#include <vector>

#include "model/design.h"
#include "palette/design_palette.h"
#include "platform/core/print_canvas.h"
#include "print/chart_layout.h"

namespace lw::chart {

inline constexpr TCanvasRgb kBlack{0, 0, 0};
inline constexpr TCanvasRgb kGrey{110, 110, 110};

std::string Fixed(double v, int decimals);
// "1-70": cells a..b counted from 1.
std::string Range(int32_t a, int32_t b);
std::string TitleOf(const TDesign& design);
TCanvasRgb Rgb(TRgb c);

// The sentences as lines of at most `width` points, breaking between words.
std::vector<std::string> WrapWords(TPrintCanvas& canvas, const std::vector<std::string>& sentences,
                                   double size, double width);

// The text cut to at most `width` points, ending in "..." when cut (at a
// character, never inside one).
std::string FitText(TPrintCanvas& canvas, const std::string& text, double size, double width);

// The chart sheets as numbered boxes in their places, in a box of at most
// maxW x maxH with its top-right corner at (right, top); the first sheet
// shaded when `markFirst`. Returns the map's height.
double DrawPageMap(TPrintCanvas& canvas, const TChartLayout& layout, double right, double top,
                   double maxW, double maxH, bool markFirst);

} // namespace lw::chart
