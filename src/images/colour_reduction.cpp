// Colour reduction onto a set of candidate colours (see picture_pipeline.h).
//
// The picture's colours are first gathered into bins of 5 bits per channel
// (their mean colour and pixel count), so that choosing costs the same for
// any picture size. The choice minimises the summed perceptual distance of the
// bins to their nearest chosen colour (mean error rather than mean squared
// error: it is the mean difference a stitcher sees, and it does not let a few
// outlying colours pull the choice away from the bulk of the picture).
// Finally every distinct pixel colour is matched exactly to the nearest
// chosen colour.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <memory>
#include <new>
#include <numeric>
#include <queue>

#include "images/perceptual_space.h"
#include "images/picture_pipeline.h"

namespace lw {

namespace {

constexpr int kBinBits = 5;
constexpr int kBins = 1 << (3 * kBinBits);

struct TPoint {
    TPercept Colour;
    float Weight = 0;
};

std::vector<TPoint> GatherBins(const TRgbPicture& picture) {
    std::vector<uint32_t> count(kBins, 0);
    std::vector<uint64_t> sum(size_t(kBins) * 3, 0);
    for (const uint32_t p : picture.Pixels) {
        const uint32_t r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
        const uint32_t bin = ((r >> 3) << 10) | ((g >> 3) << 5) | (b >> 3);
        ++count[bin];
        sum[3 * bin] += r;
        sum[3 * bin + 1] += g;
        sum[3 * bin + 2] += b;
    }
    std::vector<TPoint> points;
    for (int bin = 0; bin < kBins; ++bin) {
        const uint32_t n = count[bin];
        if (!n) continue;
        auto mean = [&](int c) { return uint8_t((sum[3 * bin + c] + n / 2) / n); };
        points.push_back({RgbToPercept(TRgb{mean(0), mean(1), mean(2)}), float(n)});
    }
    return points;
}

float Distance(const TPercept& p, const TPercept& q) {
    return std::sqrt(SquaredDistance(p, q));
}

// Summed weighted error the candidate c would remove, given each point's
// present error.
double Gain(const std::vector<TPoint>& points, const std::vector<float>& error, const TPercept& c) {
    double gain = 0;
    for (size_t p = 0; p < points.size(); ++p) {
        const float d = Distance(points[p].Colour, c);
        if (d < error[p]) gain += double(points[p].Weight) * (error[p] - d);
    }
    return gain;
}

// Indexes of at most k candidates (k >= 1) chosen for the points.
std::vector<int> ChooseCandidates(const std::vector<TPoint>& points,
                                  const std::vector<TPercept>& cands, int k) {
    const size_t np = points.size(), nc = cands.size();
    // Each point's nearest candidate: when the picture needs no more than k
    // of them, they are the answer.
    {
        std::vector<char> used(nc, 0);
        int distinct = 0;
        for (const TPoint& p : points) {
            int best = 0;
            float bestD = std::numeric_limits<float>::max();
            for (size_t c = 0; c < nc; ++c) {
                const float d = SquaredDistance(p.Colour, cands[c]);
                if (d < bestD) bestD = d, best = int(c);
            }
            if (!used[best]) used[best] = 1, ++distinct;
        }
        if (distinct <= k) {
            std::vector<int> chosen;
            for (size_t c = 0; c < nc; ++c)
                if (used[c]) chosen.push_back(int(c));
            return chosen;
        }
    }
    // Greedy: start from the best single candidate, then keep adding the one
    // that removes the most error. The removed error of a candidate only
    // shrinks as others are chosen, so a stale gain is an upper bound and
    // most candidates need not be evaluated again (lazy greedy).
    std::vector<float> error(np, std::numeric_limits<float>::max());
    std::vector<int> chosen;
    std::vector<char> taken(nc, 0);
    auto take = [&](int c) {
        chosen.push_back(c);
        taken[c] = 1;
        for (size_t p = 0; p < np; ++p)
            error[p] = std::min(error[p], Distance(points[p].Colour, cands[c]));
    };
    {
        int best = 0;
        double bestCost = std::numeric_limits<double>::max();
        for (size_t c = 0; c < nc; ++c) {
            double cost = 0;
            for (const TPoint& p : points)
                cost += double(p.Weight) * Distance(p.Colour, cands[c]);
            if (cost < bestCost) bestCost = cost, best = int(c);
        }
        take(best);
    }
    using TBound = std::pair<double, int>;
    std::priority_queue<TBound> bounds;
    for (size_t c = 0; c < nc; ++c)
        if (!taken[c]) bounds.push({Gain(points, error, cands[c]), int(c)});
    while (int(chosen.size()) < k && !bounds.empty()) {
        const int c = bounds.top().second;
        bounds.pop();
        const double gain = Gain(points, error, cands[c]);
        if (bounds.empty() || gain >= bounds.top().first) {
            if (gain <= 0) break;
            take(c);
        } else {
            bounds.push({gain, c});
        }
    }
    // Refinement: each chosen colour moves to the candidate near its points'
    // mean that serves those points best, while that lowers their error.
    constexpr int kRounds = 4, kNearby = 12;
    std::vector<int> owner(np);
    for (int round = 0; round < kRounds; ++round) {
        for (size_t p = 0; p < np; ++p) {
            float bestD = std::numeric_limits<float>::max();
            for (size_t j = 0; j < chosen.size(); ++j) {
                const float d = SquaredDistance(points[p].Colour, cands[chosen[j]]);
                if (d < bestD) bestD = d, owner[p] = int(j);
            }
        }
        bool moved = false;
        for (size_t j = 0; j < chosen.size(); ++j) {
            std::vector<size_t> members;
            double wsum = 0;
            TPercept mean{};
            for (size_t p = 0; p < np; ++p) {
                if (owner[p] != int(j)) continue;
                members.push_back(p);
                const float w = points[p].Weight;
                wsum += w;
                mean.L += w * points[p].Colour.L;
                mean.A += w * points[p].Colour.A;
                mean.B += w * points[p].Colour.B;
            }
            if (members.empty()) continue;
            mean = {float(mean.L / wsum), float(mean.A / wsum), float(mean.B / wsum)};
            std::vector<int> order(nc);
            std::iota(order.begin(), order.end(), 0);
            std::partial_sort(order.begin(), order.begin() + std::min<size_t>(kNearby, nc),
                              order.end(), [&](int a, int b) {
                                  return SquaredDistance(mean, cands[a]) <
                                         SquaredDistance(mean, cands[b]);
                              });
            auto cost = [&](int c) {
                double s = 0;
                for (size_t p : members)
                    s += double(points[p].Weight) * Distance(points[p].Colour, cands[c]);
                return s;
            };
            int best = chosen[j];
            double bestCost = cost(best);
            for (int i = 0; i < std::min<int>(kNearby, int(nc)); ++i) {
                const int c = order[i];
                if (taken[c]) continue;
                const double s = cost(c);
                if (s < bestCost * (1 - 1e-6)) bestCost = s, best = c;
            }
            if (best != chosen[j]) {
                taken[chosen[j]] = 0;
                taken[best] = 1;
                chosen[j] = best;
                moved = true;
            }
        }
        if (!moved) break;
    }
    return chosen;
}

// The chosen colours, with each 5-bit bin's short list of those that can be
// nearest to some colour in the bin, so that a pixel is compared with a few
// of them instead of all.
class TChosenSet {
public:
    explicit TChosenSet(std::vector<TPercept> colours) : colours_(std::move(colours)) {
        start_.assign(kBins, -1);
    }

    int Nearest(uint32_t rgb) {
        const uint32_t bin = BinOf(rgb);
        if (start_[bin] < 0) Shortlist(bin);
        const TPercept c = RgbToPercept(rgb);
        int best = 0;
        float bestD = std::numeric_limits<float>::max();
        for (int32_t i = start_[bin]; i < start_[bin] + count_[bin]; ++i) {
            const float d = SquaredDistance(c, colours_[list_[i]]);
            if (d < bestD) bestD = d, best = list_[i];
        }
        return best;
    }

private:
    static uint32_t BinOf(uint32_t rgb) {
        return ((rgb >> 19) & 0x1F) << 10 | ((rgb >> 11) & 0x1F) << 5 | ((rgb >> 3) & 0x1F);
    }

    // Every colour of the bin lies within R of its centre (R from the bin's
    // corners, with a margin for the space's curvature), so a chosen colour
    // farther than the nearest one's distance + 2R from the centre is never
    // the nearest to any of them.
    void Shortlist(uint32_t bin) {
        const int r0 = int(bin >> 10) * 8, g0 = int(bin >> 5 & 0x1F) * 8, b0 = int(bin & 0x1F) * 8;
        const TPercept centre =
            RgbToPercept(TRgb{uint8_t(r0 + 4), uint8_t(g0 + 4), uint8_t(b0 + 4)});
        float radius = 0;
        for (int corner = 0; corner < 8; ++corner) {
            const TRgb c{uint8_t(r0 + (corner & 1 ? 7 : 0)), uint8_t(g0 + (corner & 2 ? 7 : 0)),
                         uint8_t(b0 + (corner & 4 ? 7 : 0))};
            radius = std::max(radius, std::sqrt(SquaredDistance(centre, RgbToPercept(c))));
        }
        radius *= 1.5f;
        std::vector<float> d(colours_.size());
        float nearest = std::numeric_limits<float>::max();
        for (size_t i = 0; i < colours_.size(); ++i) {
            d[i] = std::sqrt(SquaredDistance(centre, colours_[i]));
            nearest = std::min(nearest, d[i]);
        }
        start_[bin] = int32_t(list_.size());
        for (size_t i = 0; i < colours_.size(); ++i)
            if (d[i] <= nearest + 2 * radius) list_.push_back(int(i));
        count_[bin] = int32_t(list_.size()) - start_[bin];
    }

    std::vector<TPercept> colours_;
    std::vector<int32_t> start_;
    std::array<int32_t, kBins> count_{};
    std::vector<int> list_;
};

struct TFree {
    void operator()(void* p) const { std::free(p); }
};

} // namespace

TIndexedPicture ReduceColours(const TRgbPicture& picture, std::span<const TRgb> candidates,
                              int maxColours) {
    TIndexedPicture out;
    if (picture.Empty() || candidates.empty()) return out;
    const int k = std::clamp(maxColours, 1, 256);
    try {
        std::vector<TPercept> cands;
        cands.reserve(candidates.size());
        for (const TRgb& c : candidates)
            cands.push_back(RgbToPercept(c));
        const std::vector<int> chosen = ChooseCandidates(GatherBins(picture), cands, k);

        std::vector<TPercept> chosenColours;
        for (int c : chosen)
            chosenColours.push_back(cands[c]);
        auto set = std::make_unique<TChosenSet>(std::move(chosenColours));
        // The match of each distinct 24-bit colour, worked out once: a bit
        // per colour says whether it is known. Pages of the tables that no
        // colour touches are never made resident.
        std::unique_ptr<uint64_t, TFree> known(
            static_cast<uint64_t*>(std::calloc((1u << 24) / 64, sizeof(uint64_t))));
        std::unique_ptr<uint8_t, TFree> match(static_cast<uint8_t*>(std::malloc(1u << 24)));
        if (!known || !match) return out;
        out.Pixels.resize(picture.Pixels.size());
        std::vector<uint32_t> uses(chosen.size(), 0);
        for (size_t i = 0; i < picture.Pixels.size(); ++i) {
            const uint32_t rgb = picture.Pixels[i] & 0xFFFFFFu;
            uint64_t& word = known.get()[rgb >> 6];
            const uint64_t bit = uint64_t(1) << (rgb & 63);
            if (!(word & bit)) {
                match.get()[rgb] = uint8_t(set->Nearest(rgb));
                word |= bit;
            }
            const uint8_t m = match.get()[rgb];
            out.Pixels[i] = m;
            ++uses[m];
        }
        // Most used first; unused ones leave the table.
        std::vector<int> order(chosen.size());
        std::iota(order.begin(), order.end(), 0);
        std::stable_sort(order.begin(), order.end(),
                         [&](int a, int b) { return uses[a] > uses[b]; });
        std::vector<uint8_t> newIndex(chosen.size(), 0);
        for (size_t r = 0; r < order.size() && uses[order[r]] > 0; ++r) {
            newIndex[order[r]] = uint8_t(r);
            out.Table.push_back(candidates[chosen[order[r]]]);
        }
        for (uint8_t& p : out.Pixels)
            p = newIndex[p];
    } catch (const std::bad_alloc&) {
        return {};
    }
    out.Width = picture.Width;
    out.Height = picture.Height;
    return out;
}

TIndexedPicture ReduceToThreads(const TRgbPicture& picture, int maxColours) {
    return ReduceColours(picture, DmcColours(), maxColours);
}

} // namespace lw
