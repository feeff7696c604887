#pragma once
// The colour key of a chart and the colours a printout uses.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "model/design.h"
#include "palette/design_palette.h"
#include "print/chart_layout.h"

namespace lw {

// UsedColours: flag i is set when some design cell has colour i as its
// UpperColour or LowerColour (0 included, set by every cell with an empty
// triangle).
using TUsedColours = std::array<bool, 221>;
TUsedColours ComputeUsedColours(const TDesign& design);

// The fabric count the thread lengths assume when none was entered in the
// Design Information dialog.
inline constexpr double kDefaultFabricCount = 14;
// Metres of two-strand thread a stranded-cotton skein gives (8 m of six
// strands).
inline constexpr double kSkeinMetres = 24;

// Two-strand thread for `full` cross stitches and `half` half stitches on
// fabric of `count` stitches per inch: a cross takes its two diagonals on
// the front and two sides on the back, (2 + 2 sqrt 2) cell sides; a half
// stitch half of it; 20 % more for starting, ending and passing between
// stitches. A cell side is 2.54 / count cm.
double ThreadMetres(int64_t full, int64_t half, double count);
int32_t SkeinsFor(double metres);

struct TKeyEntry {
    int32_t Colour = 0;
    int16_t Symbol = 0;
    TRgb Rgb{};
    std::string Thread; // "DMC 3713", or the entry's own name
    int64_t Full = 0;   // cross stitches of this colour in the printed cells
    int64_t Half = 0;   // half stitches (one per triangle)
    double Metres = 0;
    int32_t Skeins = 0;
};

// The key: every colour UsedColours marks except 0, in palette order, with
// its stitches counted over the printed cells.
std::vector<TKeyEntry> BuildKey(const TDesign& design, const TDesignPalette& palette,
                                const TUsedColours& used, const TCellBox& area, double fabricCount);

// The name a key shows for palette entry `colour`: "DMC n" when the name is
// a DMC chart number, else the name itself, else "Colour n".
std::string ThreadLabel(const TDesignPalette& palette, int32_t colour);

} // namespace lw
