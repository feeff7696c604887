#pragma once
// CIELAB and the CIEDE2000 colour difference, to measure how far a pattern's
// thread colours are from the picture it was made from.
#include <cstdint>

#include "palette/thread_charts.h"

namespace lw {

struct TLab {
    double L = 0, A = 0, B = 0;
};

// An 8-bit sRGB colour in CIELAB (D65 white).
TLab RgbToLab(TRgb colour);

// CIEDE2000 (CIE 142-2001) with kL = kC = kH = 1, the hue and hue-mean rules
// as Sharma, Wu and Dalal (2005) give them.
double Ciede2000(const TLab& first, const TLab& second);

} // namespace lw
