#pragma once
// OKLab (Ottosson, 2020): a perceptual colour space in which Euclidean
// distance follows how different two colours look, used to choose and match
// thread colours.
#include <cstdint>

#include "palette/thread_charts.h"

namespace lw {

struct TOkLab {
    float L = 0, A = 0, B = 0;
};

TOkLab LinearToOkLab(float r, float g, float b);
// An 8-bit sRGB colour.
TOkLab RgbToOkLab(TRgb colour);
inline TOkLab RgbToOkLab(uint32_t rgb) {
    return RgbToOkLab(TRgb{uint8_t(rgb >> 16), uint8_t(rgb >> 8), uint8_t(rgb)});
}

inline float SquaredDistance(const TOkLab& p, const TOkLab& q) {
    const float dl = p.L - q.L, da = p.A - q.A, db = p.B - q.B;
    return dl * dl + da * da + db * db;
}

} // namespace lw
