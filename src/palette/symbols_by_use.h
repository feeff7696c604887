#pragma once
// Symbols handed out by use: the colour with the most stitches takes the best
// symbol of the ranking (palette/symbol_ranking.h), the next colour the next
// one, never two of one family while symbols of families not yet given
// remain.
#include <cstdint>
#include <span>
#include <vector>

#include "palette/design_palette.h"

namespace lw {

// The first `count` (at most 220) symbols in the order they are handed out:
// down the ranking, skipping symbols of a family already given; when only
// given families remain, a new round starts over the remaining symbols.
std::vector<int16_t> SymbolsInOrderOfUse(int count);

// Entries 1..219 that have stitches (`stitches[i]` for entry i, 220 values)
// take symbols in that order by stitch count, most first, ties to the lower
// entry; the entries without stitches take the symbols left, in the same
// order, so that no two entries share a symbol. Entry 0 keeps its symbol.
void AssignSymbolsByUse(TDesignPalette& palette, std::span<const int64_t> stitches);

} // namespace lw
