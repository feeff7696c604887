#pragma once
// The chart symbols ranked for handing out by use (made from the bitmaps by
// scripts/rank-symbols.py): the lightest, openest shapes first, so that the
// most-used colours, which fill a chart sheet, print with the least ink;
// symbols that blur into a neighbour at print size come last. Each symbol's
// family says which shapes read alike on a chart (rings and circled digits,
// arrows, triangles and the letters that look like them, ...).
#include <cstdint>
#include <span>

namespace lw {

inline constexpr int kSymbolCount = 220;

// In the order of FAMILIES in the script.
enum class TSymbolFamily : uint8_t {
    None, // alike to no other symbol
    Ring,
    Disc,
    Box,
    SolidBox,
    Triangle,
    Arrow,
    Cross,
    Star,
    Bars,
    Checker,
    Heart,
    Spade,
    Club,
    Note,
    Flower,
    Chess,
    Psi,
    Phi,
};

// At print size a symbol is a 10 x 10 cell of 4 x 4 pixel blocks of its
// 40 x 40 bitmap; two symbols differ by the summed difference of their
// blocks' black pixel counts. A symbol this far or farther from every other
// one is distinct.
inline constexpr int kSymbolDistinctAt = 128;

struct TSymbolRank {
    int16_t Symbol;       // 1..220
    int16_t InkPixels;    // black pixels of the 40 x 40 bitmap
    int16_t Distinctness; // difference to the nearest other symbol at print size
    TSymbolFamily Family;
};

// All 220 symbols, best first: the distinct ones by ink (lightest first),
// then the others by ink; ties to the lower symbol number.
std::span<const TSymbolRank> SymbolRanking();

} // namespace lw
