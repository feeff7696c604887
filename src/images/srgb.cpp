#include "images/srgb.h"

#include <algorithm>
#include <cmath>

namespace lw {

namespace {

double Linearise(double encoded) {
    return encoded <= 0.04045 ? encoded / 12.92 : std::pow((encoded + 0.055) / 1.055, 2.4);
}

struct TTables {
    std::array<float, 256> Linear{};
    std::array<float, 255> Thresholds{}; // code c + 1 starts at Thresholds[c]
    TTables() {
        for (int c = 0; c < 256; ++c)
            Linear[c] = static_cast<float>(Linearise(c / 255.0));
        for (int c = 0; c < 255; ++c)
            Thresholds[c] = static_cast<float>(Linearise((c + 0.5) / 255.0));
    }
};

const TTables& Tables() {
    static const TTables tables;
    return tables;
}

} // namespace

const std::array<float, 256>& SrgbToLinearTable() {
    return Tables().Linear;
}

uint8_t LinearToSrgb(float linear) {
    const auto& t = Tables().Thresholds;
    return static_cast<uint8_t>(std::upper_bound(t.begin(), t.end(), linear) - t.begin());
}

} // namespace lw
