#pragma once
// Confetti cleanup of a reduced picture: the scattered single stitches and
// tiny islands that a photo leaves after colour reduction, each a thread
// start and stop for the stitcher.
//
// Islands are 8-connected groups of one colour (a diagonal neighbour counts:
// the thread passes to it on the back). An island of at most IslandCells
// cells takes the colour of one of its neighbours, the one that costs the
// least colour error against the picture; an island that is a line one cell
// wide (no 2 x 2 block of it) and at least kKeptLineCells long is kept
// (eyes, outlines, whiskers). Then every thread with fewer than MinStitches
// stitches merges into the used thread nearest in colour.
#include <cstdint>
#include <span>

#include "images/picture_pipeline.h"

namespace lw {

enum class TCleanup { Off, Normal, Strong };

inline constexpr int kKeptLineCells = 4;

struct TCleanupRule {
    int IslandCells = 0; // islands of at most this many cells are absorbed
    int MinStitches = 0; // threads with fewer stitches merge away
};

// Off: nothing. Normal: islands up to 2 cells, threads under 5 stitches.
// Strong: islands up to 5 cells, threads under 20 stitches.
TCleanupRule CleanupRuleOf(TCleanup level);

// Cleans `reduced` in place. `picture` is what it was reduced from (same
// size), the reference for the colour error; an empty picture uses the
// cells' own colours. The table is kept as it is, so a merged thread stays
// in it unused (see CompactTable).
void CleanConfetti(TIndexedPicture& reduced, const TRgbPicture& picture, const TCleanupRule& rule);

// Drops the table colours no pixel uses and orders the rest most used first,
// renumbering the pixels. Pixels marked in `fabric` (when not empty) do not
// count as uses.
void CompactTable(TIndexedPicture& reduced, std::span<const uint8_t> fabric = {});

} // namespace lw
