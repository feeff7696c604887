#pragma once
// The program's bitmaps that the palette windows draw: the chart symbols
// SYMBOL_1..SYMBOL_220 (40 x 40) and the strip's arrows ARROW_1 (left),
// ARROW_2 (right), ARROW_3 (up), ARROW_4 (down) (23 x 23). Monochrome: 0 is
// black ink, 1 white.
#include "platform/raster/bitmap.h"

namespace lw {

inline constexpr int kSymbolCount = 220;
inline constexpr int32_t kSymbolSize = 40;

// Symbol n (1..220), or null for other numbers.
const TBitmap* ProgramSymbolBitmap(int number);
// Arrow n (1..4), or null for other numbers.
const TBitmap* ProgramArrowBitmap(int number);

} // namespace lw
