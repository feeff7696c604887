#include "images/srgb.h"

#include <algorithm>
#include <cmath>

namespace lw {

namespace {

double Linearise(double encoded) {
    return encoded <= 0.04045 ? encoded / 12.92 : std::pow((encoded + 0.055) / 1.055, 2.4);
}

constexpr int kSteps = 1 << 14;

struct TTables {
    std::array<float, 256> Linear{};
    // Code c + 1 starts at Thresholds[c]; Thresholds[255] is never reached.
    std::array<float, 256> Thresholds{};
    // The code at the start of each of kSteps equal steps of linear light:
    // the thresholds lie more than a step apart, so the answer is that code
    // or the next.
    std::array<uint8_t, kSteps + 1> Start{};
    TTables() {
        for (int c = 0; c < 256; ++c)
            Linear[c] = static_cast<float>(Linearise(c / 255.0));
        for (int c = 0; c < 255; ++c)
            Thresholds[c] = static_cast<float>(Linearise((c + 0.5) / 255.0));
        Thresholds[255] = 2.0f;
        int code = 0;
        for (int i = 0; i <= kSteps; ++i) {
            const float v = static_cast<float>(i) / kSteps;
            while (v >= Thresholds[code])
                ++code;
            Start[i] = static_cast<uint8_t>(code);
        }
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
    const TTables& t = Tables();
    if (!(linear > 0)) return 0;
    if (linear >= 1) return 255;
    int code = t.Start[static_cast<int>(linear * kSteps)];
    while (linear >= t.Thresholds[code])
        ++code;
    return static_cast<uint8_t>(code);
}

} // namespace lw
