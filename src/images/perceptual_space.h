#pragma once
// A colour space for matching thread colours: CIELAB reshaped so that plain
// Euclidean distance follows the CIEDE2000 colour difference closely
// (colour_difference.h), which itself is too slow to evaluate for every
// pixel against every thread. CIEDE2000's main terms become geometry:
//  - lightness is stretched by the inverse of its lightness weight, so
//    differences of very light or very dark colours count less;
//  - a* of near-neutral colours is boosted by CIEDE2000's (1 + G) factor;
//  - chroma is compressed as ln(1 + 0.045 C) / 0.045, the integral of its
//    chroma weight 1 / (1 + 0.045 C), which at the same time shrinks hue
//    differences of vivid colours about as its hue weight does.
// On the test photos the nearest DMC thread in this space is within 2% of
// the nearest by CIEDE2000 (mean difference), where nearest in CIELAB is 8%
// and in OKLab 25% away.
#include <cstdint>

#include "palette/thread_charts.h"

namespace lw {

struct TPercept {
    float L = 0, A = 0, B = 0;
};

TPercept RgbToPercept(TRgb colour);
inline TPercept RgbToPercept(uint32_t rgb) {
    return RgbToPercept(TRgb{uint8_t(rgb >> 16), uint8_t(rgb >> 8), uint8_t(rgb)});
}

inline float SquaredDistance(const TPercept& p, const TPercept& q) {
    const float dl = p.L - q.L, da = p.A - q.A, db = p.B - q.B;
    return dl * dl + da * da + db * db;
}

} // namespace lw
