// The symbol ranking table against the symbol bitmaps it was made from, and
// the order symbols are handed out by use.
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <set>
#include <vector>

#include "palette/symbol_ranking.h"
#include "palette/symbols_by_use.h"
#include "resources/bitmaps.h"

namespace lw {
namespace {

// Black pixels of each 4 x 4 block: the symbol at print size.
std::array<int, 100> PrintSize(const TBitmap& b) {
    std::array<int, 100> blocks{};
    for (int32_t y = 0; y < kSymbolBitmapSide; ++y)
        for (int32_t x = 0; x < kSymbolBitmapSide; ++x)
            blocks[size_t(y / 4 * 10 + x / 4)] += b.Pixel(x, y) == kMonoBlack;
    return blocks;
}

TEST(SymbolRanking, MatchesTheBitmaps) {
    std::vector<std::array<int, 100>> small(kSymbolCount + 1);
    std::vector<int> ink(kSymbolCount + 1, 0);
    for (int n = 1; n <= kSymbolCount; ++n) {
        small[size_t(n)] = PrintSize(SymbolBitmap(n));
        for (const int b : small[size_t(n)])
            ink[size_t(n)] += b;
    }
    const auto ranking = SymbolRanking();
    ASSERT_EQ(ranking.size(), size_t(kSymbolCount));
    std::set<int> seen;
    for (size_t r = 0; r < ranking.size(); ++r) {
        const TSymbolRank& s = ranking[r];
        SCOPED_TRACE(s.Symbol);
        ASSERT_GE(s.Symbol, 1);
        ASSERT_LE(s.Symbol, kSymbolCount);
        EXPECT_TRUE(seen.insert(s.Symbol).second) << "listed twice";
        EXPECT_EQ(s.InkPixels, ink[size_t(s.Symbol)]);
        int nearest = 1 << 30;
        for (int m = 1; m <= kSymbolCount; ++m) {
            if (m == s.Symbol) continue;
            int d = 0;
            for (size_t i = 0; i < 100; ++i)
                d += std::abs(small[size_t(s.Symbol)][i] - small[size_t(m)][i]);
            nearest = std::min(nearest, d);
        }
        EXPECT_EQ(s.Distinctness, nearest);
        if (r == 0) continue;
        // Distinct ones first, each part lightest first.
        const TSymbolRank& before = ranking[r - 1];
        const bool distinct = s.Distinctness >= kSymbolDistinctAt;
        const bool beforeDistinct = before.Distinctness >= kSymbolDistinctAt;
        EXPECT_TRUE(beforeDistinct > distinct ||
                    (beforeDistinct == distinct && before.InkPixels <= s.InkPixels));
    }
}

TEST(SymbolRanking, FamiliesHoldTheShapesThatReadAlike) {
    std::array<TSymbolFamily, kSymbolCount + 1> family{};
    for (const TSymbolRank& s : SymbolRanking())
        family[size_t(s.Symbol)] = s.Family;
    // The circled 1 and 2, the ring; A, Delta and the solid triangle; the
    // two up arrows; the solid square and disc.
    EXPECT_EQ(family[8], TSymbolFamily::Ring);
    EXPECT_EQ(family[16], TSymbolFamily::Ring);
    EXPECT_EQ(family[12], TSymbolFamily::Ring);
    EXPECT_EQ(family[9], TSymbolFamily::Triangle);
    EXPECT_EQ(family[10], TSymbolFamily::Triangle);
    EXPECT_EQ(family[15], TSymbolFamily::Triangle);
    EXPECT_EQ(family[11], TSymbolFamily::Arrow);
    EXPECT_EQ(family[32], TSymbolFamily::Arrow);
    EXPECT_EQ(family[1], TSymbolFamily::SolidBox);
    EXPECT_EQ(family[2], TSymbolFamily::Disc);
}

TEST(SymbolsByUse, NeverTwoOfAFamilyWhileOthersRemain) {
    std::array<TSymbolFamily, kSymbolCount + 1> family{};
    std::set<TSymbolFamily> families;
    int unfamilied = 0;
    for (const TSymbolRank& s : SymbolRanking()) {
        family[size_t(s.Symbol)] = s.Family;
        if (s.Family == TSymbolFamily::None)
            ++unfamilied;
        else
            families.insert(s.Family);
    }
    const std::vector<int16_t> order = SymbolsInOrderOfUse(kSymbolCount);
    ASSERT_EQ(order.size(), size_t(kSymbolCount));
    EXPECT_EQ(std::set<int16_t>(order.begin(), order.end()).size(), size_t(kSymbolCount));
    EXPECT_EQ(order.front(), SymbolRanking().front().Symbol);
    // The first round gives every symbol without a family and one of each
    // family.
    const size_t firstRound = size_t(unfamilied) + families.size();
    std::set<TSymbolFamily> given;
    for (size_t k = 0; k < firstRound; ++k) {
        const TSymbolFamily f = family[size_t(order[k])];
        if (f != TSymbolFamily::None) {
            EXPECT_TRUE(given.insert(f).second) << "symbol " << order[k];
        }
    }
    EXPECT_EQ(given, families);
    EXPECT_EQ(SymbolsInOrderOfUse(5), std::vector<int16_t>(order.begin(), order.begin() + 5));
}

TEST(SymbolsByUse, MostUsedColourTakesTheBestSymbol) {
    TDesignPalette palette;
    std::vector<int64_t> stitches(kPaletteEntries, 0);
    stitches[0] = 1000; // the fabric keeps no symbol
    stitches[7] = 50;
    stitches[3] = 900;
    stitches[12] = 50;
    AssignSymbolsByUse(palette, stitches);
    const std::vector<int16_t> order = SymbolsInOrderOfUse(kPaletteEntries - 1);
    EXPECT_EQ(palette.SymbolOf(0), 0);
    EXPECT_EQ(palette.SymbolOf(3), order[0]);
    EXPECT_EQ(palette.SymbolOf(7), order[1]); // ties to the lower entry
    EXPECT_EQ(palette.SymbolOf(12), order[2]);
    EXPECT_EQ(palette.SymbolOf(1), order[3]); // then the unused entries in order
    std::set<int16_t> symbols;
    for (int e = 1; e < kPaletteEntries; ++e)
        symbols.insert(palette.SymbolOf(e));
    EXPECT_EQ(symbols.size(), size_t(kPaletteEntries - 1));
}

} // namespace
} // namespace lw
