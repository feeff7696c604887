#include "images/perceptual_space.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "images/colour_difference.h"

namespace lw {

namespace {

// L' = the integral of 1 / SL over lightness, with L' (50) = 50, tabled at
// steps of 0.1.
constexpr int kSteps = 1000;

const std::array<float, kSteps + 1>& LightnessTable() {
    static const std::array<float, kSteps + 1> table = [] {
        std::array<double, kSteps + 1> v{};
        for (int i = 1; i <= kSteps; ++i) {
            const double l = (i - 0.5) * 100.0 / kSteps, d = (l - 50) * (l - 50);
            v[i] = v[i - 1] + (100.0 / kSteps) / (1.0 + 0.015 * d / std::sqrt(20.0 + d));
        }
        std::array<float, kSteps + 1> t{};
        const double offset = v[kSteps / 2] - 50.0;
        for (int i = 0; i <= kSteps; ++i)
            t[i] = static_cast<float>(v[i] - offset);
        return t;
    }();
    return table;
}

} // namespace

TPercept RgbToPercept(TRgb colour) {
    const TLab lab = RgbToLab(colour);
    const auto& table = LightnessTable();
    const double t = std::clamp(lab.L, 0.0, 100.0) * kSteps / 100.0;
    const int i = std::min(static_cast<int>(t), kSteps - 1);
    const double f = t - i;
    const double l = table[i] * (1 - f) + table[i + 1] * f;

    const double c2 = lab.A * lab.A + lab.B * lab.B;
    const double c7 = c2 * c2 * c2 * std::sqrt(c2);
    const double g = 0.5 * (1.0 - std::sqrt(c7 / (c7 + 6103515625.0))); // 25^7
    const double a = (1.0 + g) * lab.A;
    const double c = std::hypot(a, lab.B);
    const double scale = c > 0 ? std::log1p(0.045 * c) / (0.045 * c) : 1.0;
    return {static_cast<float>(l), static_cast<float>(a * scale),
            static_cast<float>(lab.B * scale)};
}

} // namespace lw
