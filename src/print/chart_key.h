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
// triangle) or in one of its part stitches (quarters, petites, tents).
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

// The other stitches, against a full cross's path ((2 + 2 sqrt 2) cell
// sides), in two strands:
// - a tent stitch is one diagonal on the front and one side on the back,
//   (1 + sqrt 2) sides: half a cross, as a half stitch;
// - a quarter stitch runs from a corner to the centre (sqrt 2 / 2) and about
//   half a side on the back to the next one: 1.2 sides, a quarter of a cross;
// - a petite stitch is a cross of half the size: half a cross.
inline constexpr double kQuarterOfCross = 0.25;
inline constexpr double kPetiteOfCross = 0.5;
inline constexpr double kTentOfCross = 0.5;
// A French knot (two wraps, two strands) takes the same thread on any
// fabric: up through the fabric, the wraps round the needle, down again and
// the carry on the back to the next knot, about 2.5 cm of path.
inline constexpr double kKnotPathCm = 2.5;
// A bead is sewn on with one strand of its colour: a half stitch through
// the bead and a second one back through it to hold it steady, the path
// of a full cross.
inline constexpr int32_t kBeadStrands = 1;
inline constexpr double kBeadOfCross = 1.0;

// Skein metres, with the same allowance, for part stitches, French knots
// and the thread that sews beads on, on fabric of `count`.
double PartStitchMetres(int64_t quarters, int64_t petites, int64_t tents, double count);
double KnotMetres(int64_t knots);
double BeadMetres(int64_t beads, double count);

// The key row of the grid's back stitches, which have no thread of their
// own and print black.
inline constexpr int32_t kBackStitchColour = -1;

// A colour's stitches have one key row; its French knots and its beads
// have a row each of their own, with their own mark, after it.
enum class TKeyKind : uint8_t { Thread, Knot, Bead };

struct TKeyEntry {
    int32_t Colour = 0; // palette index, or kBackStitchColour
    TKeyKind Kind = TKeyKind::Thread;
    int16_t Symbol = 0; // 0: no symbol (back stitch only)
    TRgb Rgb{};
    std::string Thread;                // "DMC 3713", or the entry's own name
    std::string Brand, Number, Name;   // "DMC", "3713", "" (or "", "", own name)
    int64_t Full = 0;                  // cross stitches in the printed cells
    int64_t Half = 0;                  // half stitches (one per triangle)
    double BackCells = 0;              // back stitch length, in cell sides
    double BackCm(double count) const; // the back stitch length on the fabric
    double Metres = 0;                 // the thread of this row's stitches
    // The skeins of the colour: all its rows, on its first row; 0 on the
    // others.
    int32_t Skeins = 0;
    // The part stitches of a thread row; a Knot or Bead row's knots or
    // beads.
    int64_t Quarters = 0, Petites = 0, Tents = 0;
    int64_t Points = 0;
    bool HasStitches() const { return Full + Half + Quarters + Petites + Tents > 0; }
};

// What of the key one box of cells holds: flag i for palette colour i
// (stitches, or back lines crossing the box), and whether grid back
// stitches lie in it.
struct TKeyColours {
    std::array<bool, 256> Colour{};
    std::array<bool, 256> Knot{}, Bead{}; // French knots, beads of colour i
    bool BackStitch = false;
};
TKeyColours KeyColoursIn(const TDesign& design, const TCellBox& box);

// Cuts the segment (grid points) to the box's cells; false when nothing of
// it is inside.
bool ClipToCells(double& x1, double& y1, double& x2, double& y2, const TCellBox& box);

// The key: every colour UsedColours marks except 0, every thread of a back
// line, a French knot row and a bead row for each colour with knots or
// beads in the printed cells, and a row for the grid's back stitches when
// there are any, sorted by brand and number (the rows of a colour
// together), with the stitches counted over the printed cells.
std::vector<TKeyEntry> BuildKey(const TDesign& design, const TDesignPalette& palette,
                                const TUsedColours& used, const TCellBox& area, double fabricCount);

// The entries of `key` that `colours` holds, in key order (a sheet's key).
std::vector<const TKeyEntry*> EntriesIn(const std::vector<TKeyEntry>& key,
                                        const TKeyColours& colours);

// The name a key shows for palette entry `colour`: "DMC n" when the name is
// a DMC chart number, else the name itself, else "Colour n".
std::string ThreadLabel(const TDesignPalette& palette, int32_t colour);

// "French knot", "Bead", or "" for a thread row.
const char* KindName(TKeyKind kind);

// The key rows a design's chart needs at most, for checking settings before
// the key is built: its UsedColours and its colours of knots and of beads.
int32_t KeyRowsOf(const TDesign& design);

} // namespace lw
