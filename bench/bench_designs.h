#pragma once
// Designs the benchmarks measure on.
#include <cstdint>
#include <random>

#include "model/design.h"

namespace lw::bench {

// Full crosses of random colours (70%), half stitches of either triangle on
// either diagonal (30%), and back stitches of random masks on every seventh
// cell: every cell stitched. The same `seed` gives the same design.
inline void StitchEverywhere(TDesign& d, unsigned seed) {
    std::mt19937 rng(seed);
    for (int32_t y = 0; y < d.DesignHeight; ++y)
        for (int32_t x = 0; x < d.DesignWidth; ++x) {
            const uint8_t c = uint8_t(1 + rng() % 219);
            const unsigned kind = rng() % 20;
            if (kind < 14)
                d.Stitch(x, y) = {c, c, 1, 0};
            else if (kind < 17)
                d.Stitch(x, y) = {c, 0, uint8_t(rng() % 2), 0};
            else
                d.Stitch(x, y) = {0, c, uint8_t(rng() % 2), 0};
            if (rng() % 7 == 0) d.Back(x, y) = uint8_t(1 + rng() % 15);
        }
}

} // namespace lw::bench
