#include "palette/symbols_by_use.h"

#include <algorithm>
#include <array>
#include <numeric>

#include "palette/symbol_ranking.h"

namespace lw {

std::vector<int16_t> SymbolsInOrderOfUse(int count) {
    const std::span<const TSymbolRank> ranking = SymbolRanking();
    count = std::clamp(count, 0, int(ranking.size()));
    std::vector<char> taken(ranking.size(), 0);
    std::array<bool, 256> given{};
    std::vector<int16_t> symbols;
    while (int(symbols.size()) < count) {
        size_t pick = ranking.size();
        for (size_t r = 0; r < ranking.size() && pick == ranking.size(); ++r) {
            const TSymbolFamily f = ranking[r].Family;
            if (!taken[r] && (f == TSymbolFamily::None || !given[size_t(f)])) pick = r;
        }
        if (pick == ranking.size()) { // only given families remain: the next round
            given.fill(false);
            continue;
        }
        taken[pick] = 1;
        given[size_t(ranking[pick].Family)] = true;
        symbols.push_back(ranking[pick].Symbol);
    }
    return symbols;
}

void AssignSymbolsByUse(TDesignPalette& palette, std::span<const int64_t> stitches) {
    std::vector<int> entries(kPaletteEntries - 1);
    std::iota(entries.begin(), entries.end(), 1);
    auto uses = [&](int e) { return size_t(e) < stitches.size() ? stitches[size_t(e)] : 0; };
    std::stable_sort(entries.begin(), entries.end(), [&](int a, int b) {
        const bool usedA = uses(a) > 0, usedB = uses(b) > 0;
        if (usedA != usedB) return usedA;
        return usedA && uses(a) > uses(b);
    });
    const std::vector<int16_t> symbols = SymbolsInOrderOfUse(int(entries.size()));
    for (size_t k = 0; k < entries.size(); ++k)
        palette.SetSymbol(entries[k], symbols[k]);
}

} // namespace lw
