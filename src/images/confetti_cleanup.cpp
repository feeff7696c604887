#include "images/confetti_cleanup.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>
#include <vector>

#include "images/perceptual_space.h"

namespace lw {

namespace {

constexpr int kPasses = 4; // an island absorbed may join a neighbour island: look again
constexpr int kNoLabel = -1;

struct TGrid {
    int32_t W, H;
    bool Inside(int32_t x, int32_t y) const { return x >= 0 && y >= 0 && x < W && y < H; }
};

// The 8-connected groups of one colour: a label per cell and the cells of
// each label.
struct TIslands {
    std::vector<int32_t> Label;
    std::vector<std::vector<int32_t>> Cells;
};

TIslands FindIslands(const TIndexedPicture& p) {
    const TGrid g{p.Width, p.Height};
    TIslands islands;
    islands.Label.assign(p.Pixels.size(), kNoLabel);
    std::vector<int32_t> stack;
    for (int32_t start = 0; start < int32_t(p.Pixels.size()); ++start) {
        if (islands.Label[start] != kNoLabel) continue;
        const int32_t label = int32_t(islands.Cells.size());
        islands.Cells.emplace_back();
        std::vector<int32_t>& cells = islands.Cells.back();
        const uint8_t colour = p.Pixels[start];
        islands.Label[start] = label;
        stack.push_back(start);
        while (!stack.empty()) {
            const int32_t i = stack.back();
            stack.pop_back();
            cells.push_back(i);
            const int32_t x = i % g.W, y = i / g.W;
            for (int32_t dy = -1; dy <= 1; ++dy)
                for (int32_t dx = -1; dx <= 1; ++dx) {
                    if (!g.Inside(x + dx, y + dy)) continue;
                    const int32_t j = (y + dy) * g.W + x + dx;
                    if (islands.Label[j] != kNoLabel || p.Pixels[j] != colour) continue;
                    islands.Label[j] = label;
                    stack.push_back(j);
                }
        }
    }
    return islands;
}

// One cell wide: no 2 x 2 block of the island.
bool IsThin(const TIslands& islands, int32_t label, const TGrid& g) {
    for (const int32_t i : islands.Cells[size_t(label)]) {
        const int32_t x = i % g.W, y = i / g.W;
        if (x + 1 < g.W && y + 1 < g.H && islands.Label[i + 1] == label &&
            islands.Label[i + g.W] == label && islands.Label[i + g.W + 1] == label)
            return false;
    }
    return true;
}

class TCleaner {
public:
    TCleaner(TIndexedPicture& p, const TRgbPicture& picture) : p_(p), picture_(picture) {
        for (const TRgb& c : p.Table)
            table_.push_back(RgbToPercept(c));
    }

    bool AbsorbIslands(int maxCells) {
        const TGrid g{p_.Width, p_.Height};
        const TIslands islands = FindIslands(p_);
        bool changed = false;
        for (size_t label = 0; label < islands.Cells.size(); ++label) {
            const std::vector<int32_t>& cells = islands.Cells[label];
            if (int(cells.size()) > maxCells) continue;
            if (int(cells.size()) >= kKeptLineCells && IsThin(islands, int32_t(label), g)) continue;
            const int best = CheapestNeighbour(cells, g);
            if (best < 0) continue;
            for (const int32_t i : cells)
                p_.Pixels[size_t(i)] = uint8_t(best);
            changed = true;
        }
        return changed;
    }

    void MergeRareThreads(int minStitches) {
        std::vector<int64_t> uses(p_.Table.size(), 0);
        for (const uint8_t c : p_.Pixels)
            ++uses[c];
        std::vector<uint8_t> into(p_.Table.size());
        std::iota(into.begin(), into.end(), uint8_t(0));
        for (;;) {
            int rare = -1;
            int used = 0;
            for (size_t c = 0; c < uses.size(); ++c) {
                if (!uses[c]) continue;
                ++used;
                if (uses[c] < minStitches && (rare < 0 || uses[c] < uses[size_t(rare)]))
                    rare = int(c);
            }
            if (rare < 0 || used < 2) break;
            int nearest = -1;
            float nearestD = std::numeric_limits<float>::max();
            for (size_t c = 0; c < uses.size(); ++c) {
                if (!uses[c] || int(c) == rare) continue;
                const float d = SquaredDistance(table_[size_t(rare)], table_[c]);
                if (d < nearestD) nearestD = d, nearest = int(c);
            }
            uses[size_t(nearest)] += uses[size_t(rare)];
            uses[size_t(rare)] = 0;
            for (uint8_t& target : into)
                if (target == rare) target = uint8_t(nearest);
        }
        for (uint8_t& c : p_.Pixels)
            c = into[c];
    }

private:
    // The colour a cell should be near: the picture's, or its own.
    TPercept Reference(int32_t i) const {
        if (picture_.Empty()) return table_[p_.Pixels[size_t(i)]];
        return RgbToPercept(picture_.Pixels[size_t(i)]);
    }

    // The neighbouring colour that costs the island's cells the least error,
    // or -1 when the island has no neighbour of another colour.
    int CheapestNeighbour(const std::vector<int32_t>& cells, const TGrid& g) const {
        const uint8_t own = p_.Pixels[size_t(cells.front())];
        std::vector<char> seen(p_.Table.size(), 0);
        std::vector<int> neighbours;
        for (const int32_t i : cells) {
            const int32_t x = i % g.W, y = i / g.W;
            for (int32_t dy = -1; dy <= 1; ++dy)
                for (int32_t dx = -1; dx <= 1; ++dx) {
                    if (!g.Inside(x + dx, y + dy)) continue;
                    const uint8_t c = p_.Pixels[size_t((y + dy) * g.W + x + dx)];
                    if (c == own || seen[c]) continue;
                    seen[c] = 1;
                    neighbours.push_back(c);
                }
        }
        std::vector<TPercept> references;
        for (const int32_t i : cells)
            references.push_back(Reference(i));
        int best = -1;
        double bestCost = std::numeric_limits<double>::max();
        for (const int c : neighbours) {
            double cost = 0;
            for (const TPercept& r : references)
                cost += std::sqrt(SquaredDistance(r, table_[size_t(c)]));
            if (cost < bestCost) bestCost = cost, best = c;
        }
        return best;
    }

    TIndexedPicture& p_;
    const TRgbPicture& picture_;
    std::vector<TPercept> table_;
};

} // namespace

TCleanupRule CleanupRuleOf(TCleanup level) {
    switch (level) {
    case TCleanup::Off:
        return {};
    case TCleanup::Normal:
        return {2, 5};
    case TCleanup::Strong:
        return {5, 20};
    }
    return {};
}

void CleanConfetti(TIndexedPicture& reduced, const TRgbPicture& picture, const TCleanupRule& rule) {
    if (reduced.Empty()) return;
    const bool sameSize = picture.Width == reduced.Width && picture.Height == reduced.Height;
    const TRgbPicture none;
    TCleaner cleaner(reduced, sameSize ? picture : none);
    if (rule.IslandCells > 0)
        for (int pass = 0; pass < kPasses && cleaner.AbsorbIslands(rule.IslandCells); ++pass) {
        }
    if (rule.MinStitches > 1) cleaner.MergeRareThreads(rule.MinStitches);
}

void CompactTable(TIndexedPicture& reduced, std::span<const uint8_t> fabric) {
    std::vector<int64_t> uses(reduced.Table.size(), 0);
    for (size_t i = 0; i < reduced.Pixels.size(); ++i)
        if (fabric.empty() || !fabric[i]) ++uses[reduced.Pixels[i]];
    std::vector<int> order(reduced.Table.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return uses[a] > uses[b]; });
    std::vector<uint8_t> newIndex(reduced.Table.size(), 0);
    std::vector<TRgb> table;
    for (const int c : order) {
        if (!uses[size_t(c)]) break;
        newIndex[size_t(c)] = uint8_t(table.size());
        table.push_back(reduced.Table[size_t(c)]);
    }
    // A picture that is all fabric still needs one colour for its pixels.
    if (table.empty()) table.push_back(reduced.Table.front());
    for (uint8_t& p : reduced.Pixels)
        p = newIndex[p];
    reduced.Table = std::move(table);
}

} // namespace lw
