#pragma once
// The colour key of a chart, the colours a printout uses and the thread
// amounts (the model is stated in docs/chart.md).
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

// A skein of stranded cotton: 8 m of six strands.
inline constexpr double kSkeinMetres = 8;
inline constexpr int32_t kSkeinStrands = 6;
// Crosses and half stitches are worked with two strands, back stitches
// with one.
inline constexpr int32_t kCrossStrands = 2;
inline constexpr int32_t kBackStrands = 1;
// Thread taken beyond the stitch's path on the fabric: passing through the
// fabric, starting, ending and the tails cut off. Chosen so that 14-count
// gives the usual rule of about 1,500 crosses a skein.
inline constexpr double kThreadAllowance = 1.85;

// Skein metres (six strands, as bought) for `full` crosses, `half` half
// stitches and `backCells` cell sides of back stitch on fabric of `count`
// stitches per inch. A cross runs (2 + 2 sqrt 2) cell sides (two diagonals
// on the front, two sides on the back), a half stitch half of it, a back
// stitch twice its length (front and back); a cell side is 2.54 / count cm.
double ThreadMetres(int64_t full, int64_t half, double backCells, double count);
int32_t SkeinsFor(double metres); // rounded up

// The key row of the grid's back stitches, which have no thread of their
// own and print black.
inline constexpr int32_t kBackStitchColour = -1;

struct TKeyEntry {
    int32_t Colour = 0; // palette index, or kBackStitchColour
    int16_t Symbol = 0; // 0: no symbol (back stitch only)
    TRgb Rgb{};
    std::string Thread;                // "DMC 3713", or the entry's own name
    std::string Brand, Number, Name;   // "DMC", "3713", "" (or "", "", own name)
    int64_t Full = 0;                  // cross stitches in the printed cells
    int64_t Half = 0;                  // half stitches (one per triangle)
    double BackCells = 0;              // back stitch length, in cell sides
    double BackCm(double count) const; // the back stitch length on the fabric
    double Metres = 0;
    int32_t Skeins = 0;
};

// What of the key one box of cells holds: flag i for palette colour i
// (stitches, or back lines crossing the box), and whether grid back
// stitches lie in it.
struct TKeyColours {
    std::array<bool, 256> Colour{};
    bool BackStitch = false;
};
TKeyColours KeyColoursIn(const TDesign& design, const TCellBox& box);

// Cuts the segment (grid points) to the box's cells; false when nothing of
// it is inside.
bool ClipToCells(double& x1, double& y1, double& x2, double& y2, const TCellBox& box);

// The key: every colour UsedColours marks except 0, every thread of a back
// line, and a row for the grid's back stitches when there are any, sorted
// by brand and number, with the stitches counted over the printed cells.
std::vector<TKeyEntry> BuildKey(const TDesign& design, const TDesignPalette& palette,
                                const TUsedColours& used, const TCellBox& area, double fabricCount);

// The entries of `key` that `colours` holds, in key order (a sheet's key).
std::vector<const TKeyEntry*> EntriesIn(const std::vector<TKeyEntry>& key,
                                        const TKeyColours& colours);

// The name a key shows for palette entry `colour`: "DMC n" when the name is
// a DMC chart number, else the name itself, else "Colour n".
std::string ThreadLabel(const TDesignPalette& palette, int32_t colour);

} // namespace lw
