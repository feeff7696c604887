#include "model/six_byte_real.h"

#include <cmath>
#include <cstring>

namespace lw {

namespace {

constexpr int kBias = 129;
constexpr int kFractionBits = 39;
constexpr uint64_t kFractionMask = (uint64_t{1} << kFractionBits) - 1;

uint64_t FractionOf(const TSixByteReal& r) {
    uint64_t f = 0;
    for (int i = 5; i >= 1; --i)
        f = (f << 8) | r.Bytes[i];
    return f & kFractionMask;
}

bool SignOf(const TSixByteReal& r) {
    return (r.Bytes[5] & 0x80) != 0;
}

TSixByteReal Make(bool negative, int exponent, uint64_t fraction) {
    TSixByteReal r;
    r.Bytes[0] = static_cast<uint8_t>(exponent);
    for (int i = 1; i <= 5; ++i) {
        r.Bytes[i] = static_cast<uint8_t>(fraction & 0xFF);
        fraction >>= 8;
    }
    if (negative) r.Bytes[5] |= 0x80;
    return r;
}

} // namespace

TSixByteReal SixByteRealFromBytes(const uint8_t* bytes) {
    TSixByteReal r;
    std::memcpy(r.Bytes.data(), bytes, 6);
    return r;
}

TSixByteReal SixByteRealFromDouble(double value) {
    if (std::isnan(value) || value == 0.0) return {};
    const bool negative = std::signbit(value);
    if (std::isinf(value)) return Make(negative, 255, kFractionMask);

    int e = 0;
    const double m = std::frexp(std::fabs(value), &e); // m in [0.5, 1)
    // 2m = 1.f in [1, 2) with 52 fraction bits; keep the top 39, rounding to
    // nearest with ties to even.
    const auto mant = static_cast<uint64_t>(std::ldexp(m, 53)); // in [2^52, 2^53)
    uint64_t fraction52 = mant - (uint64_t{1} << 52);
    constexpr int drop = 52 - kFractionBits;
    uint64_t fraction = fraction52 >> drop;
    const uint64_t rest = fraction52 & ((uint64_t{1} << drop) - 1);
    const uint64_t half = uint64_t{1} << (drop - 1);
    if (rest > half || (rest == half && (fraction & 1))) ++fraction;
    int exponent = e - 1 + kBias;
    if (fraction > kFractionMask) { // rounding carried into the exponent
        fraction = 0;
        ++exponent;
    }
    if (exponent < 1) return {};
    if (exponent > 255) return Make(negative, 255, kFractionMask);
    return Make(negative, exponent, fraction);
}

double SixByteRealToDouble(const TSixByteReal& real) {
    if (real.Bytes[0] == 0) return 0.0;
    const double mantissa = 1.0 + std::ldexp(static_cast<double>(FractionOf(real)), -kFractionBits);
    const double magnitude = std::ldexp(mantissa, real.Bytes[0] - kBias);
    return SignOf(real) ? -magnitude : magnitude;
}

int CompareSixByteReals(const TSixByteReal& a, const TSixByteReal& b) {
    const bool aZero = a.Bytes[0] == 0;
    const bool bZero = b.Bytes[0] == 0;
    // Sign of each value: -1, 0, 1.
    const int sa = aZero ? 0 : (SignOf(a) ? -1 : 1);
    const int sb = bZero ? 0 : (SignOf(b) ? -1 : 1);
    if (sa != sb) return sa < sb ? -1 : 1;
    if (sa == 0) return 0;
    // Same sign: compare magnitudes by exponent, then fraction.
    int magnitude = 0;
    if (a.Bytes[0] != b.Bytes[0]) {
        magnitude = a.Bytes[0] < b.Bytes[0] ? -1 : 1;
    } else {
        const uint64_t fa = FractionOf(a);
        const uint64_t fb = FractionOf(b);
        magnitude = fa == fb ? 0 : (fa < fb ? -1 : 1);
    }
    return sa > 0 ? magnitude : -magnitude;
}

} // namespace lw
