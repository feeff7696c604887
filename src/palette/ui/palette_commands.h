#pragma once
// The palette commands that rewrite the design: replacing a colour in the
// cells and merging duplicate palette entries. Plain data work on the design
// and the palette; the windows (palette_window.h) add the wait cursor, the
// announcement and the repaint.
#include <array>
#include <cstdint>
#include <vector>

#include "model/design.h"
#include "palette/design_palette.h"

namespace lw {

// The colour a merged entry is left with: a white that no stitch colour of a
// fresh palette has, so that the entry shows as unused.
inline constexpr TRgb kMergedEntryColour{255, 255, 254};

// A map of every cell colour byte to its replacement.
using TColourMap = std::array<uint8_t, 256>;

// In every cell of the design (rows 0..DesignHeight - 1, columns
// 0..DesignWidth - 1) UpperColour and LowerColour each become `to` when they
// equal `from`; the two are tested independently. The colours of part
// stitches, knots and beads change alike; nothing else does.
void ReplaceColourInCells(TDesign& design, uint8_t from, uint8_t to);
// Every cell's UpperColour and LowerColour through `map`, in one pass.
void MapColoursInCells(TDesign& design, const TColourMap& map);
// The colours of the part stitches, knots and beads through `map`; both
// functions above do this too.
void MapColoursInExtras(TDesign& design, const TColourMap& map);

// The palette part of Remove Duplicates: for each entry i from 1 to 218 and
// each entry j from i + 1 to 219, when entry j has the same red, green and
// blue as entry i at that moment, j is merged into i (its stitches take
// colour i) and entry j's colour becomes (255, 255, 254); names, symbols and
// flags stay. Colours are compared as they stand during the pass, so an entry
// merged earlier compares equal to later entries of the merged colour.
// Returns the composition of the merges, in the order they were made, as one
// map of cell colours (the identity when there was nothing to merge). The
// fabric, entry 0, takes part in no merge: an entry of its colour is a
// thread like any other.
TColourMap MergeDuplicateEntries(TDesignPalette& palette);

// MergeDuplicateEntries, then the map applied to every cell (the same result
// as replacing each merged colour in the cells one merge after the other, at
// the cost of one pass). Back lines and text objects keep their colour
// indices. CurrentColour follows the map to the surviving entry. Returns
// whether any entry was merged. Records no undo step and announces nothing.
bool RemoveDuplicateEntries(TDesign& design, TDesignPalette& palette);

// One entry that Thread Colours changes and the colour it takes.
struct TCatalogueRecolour {
    int Entry;
    TRgb Colour;
};

// The entries 1..219 whose name is a thread of the catalogue ("321",
// "DMC 321", "ANC 703") and whose colour is not yet that thread's colour,
// each with the catalogue colour. The fabric (entry 0) never changes.
std::vector<TCatalogueRecolour> CatalogueRecolouring(const TDesignPalette& palette);

} // namespace lw
