#include "model/six_byte_real.h"

#include <gtest/gtest.h>

#include <cmath>

namespace lw {
namespace {

TSixByteReal R(std::array<uint8_t, 6> b) {
    return TSixByteReal{b};
}

TEST(SixByteReal, ThresholdEncodingsAreTheNearestReals) {
    EXPECT_EQ(SixByteRealFromDouble(10.0), R({0x84, 0x00, 0x00, 0x00, 0x00, 0x20}));
    EXPECT_EQ(SixByteRealFromDouble(11.97), R({0x84, 0x52, 0xB8, 0x1E, 0x85, 0x3F}));
    EXPECT_EQ(SixByteRealFromDouble(0.2), R({0x7E, 0xCD, 0xCC, 0xCC, 0xCC, 0x4C}));
    EXPECT_EQ(SixByteRealFromDouble(10.0), kVersion10);
    EXPECT_EQ(SixByteRealFromDouble(11.97), kVersion1197);
    EXPECT_EQ(SixByteRealFromDouble(0.2), kVersion02);
}

TEST(SixByteReal, EncodesKnownValues) {
    struct Case {
        double value;
        std::array<uint8_t, 6> bytes;
    };
    const Case cases[] = {
        {0.0, {0, 0, 0, 0, 0, 0}},        {1.0, {0x81, 0, 0, 0, 0, 0}},
        {-1.0, {0x81, 0, 0, 0, 0, 0x80}}, {0.5, {0x80, 0, 0, 0, 0, 0}},
        {1.5, {0x81, 0, 0, 0, 0, 0x40}},  {-2.5, {0x82, 0, 0, 0, 0, 0xA0}},
        {9.5, {0x84, 0, 0, 0, 0, 0x18}},  {12.0, {0x84, 0, 0, 0, 0, 0x40}},
        {1e-60, {0, 0, 0, 0, 0, 0}}, // below the smallest exponent
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SixByteRealFromDouble(c.value), R(c.bytes)) << c.value;
    }
}

TEST(SixByteReal, DecodesExactlyAndRoundTrips) {
    EXPECT_EQ(SixByteRealToDouble(kVersion10), 10.0);
    EXPECT_EQ(SixByteRealToDouble(R({0x82, 0, 0, 0, 0, 0xA0})), -2.5);
    // Exponent byte 0 is zero whatever else the bytes hold.
    EXPECT_EQ(SixByteRealToDouble(R({0, 0xFF, 1, 2, 3, 0xFF})), 0.0);
    // The nearest reals to 11.97 and 0.2 lie above those doubles.
    EXPECT_GT(SixByteRealToDouble(kVersion1197), 11.97);
    EXPECT_GT(SixByteRealToDouble(kVersion02), 0.2);
    EXPECT_NEAR(SixByteRealToDouble(kVersion1197), 11.97, 1e-10);

    for (double v : {3.14159, -123456.789, 1.0 / 3.0, 6.02e23, -7.5e-20, 11.97, 0.2}) {
        const TSixByteReal r = SixByteRealFromDouble(v);
        const double back = SixByteRealToDouble(r);
        EXPECT_NEAR(back, v, std::fabs(v) * std::ldexp(1.0, -39)) << v;
        EXPECT_EQ(SixByteRealFromDouble(back), r) << v; // decoding is exact
    }
}

TEST(SixByteReal, RoundsToNearestWithCarryIntoTheExponent) {
    // 2 - 2^-45 is nearer to 2 than to the largest fraction below it.
    EXPECT_EQ(SixByteRealFromDouble(2.0 - std::ldexp(1.0, -45)), SixByteRealFromDouble(2.0));
    // Exactly half a unit above 1: ties go to the even fraction (down), and
    // just above half rounds up.
    EXPECT_EQ(SixByteRealFromDouble(1.0 + std::ldexp(1.0, -40)), R({0x81, 0, 0, 0, 0, 0}));
    EXPECT_EQ(SixByteRealFromDouble(1.0 + std::ldexp(1.0, -40) + std::ldexp(1.0, -50)),
              R({0x81, 1, 0, 0, 0, 0}));
    EXPECT_EQ(SixByteRealFromDouble(1.0 + 3 * std::ldexp(1.0, -40)), R({0x81, 2, 0, 0, 0, 0}));
}

TEST(SixByteReal, ComparesAsRealsNotAsDoubles) {
    const TSixByteReal v12 = SixByteRealFromDouble(12.0);
    const TSixByteReal v95 = SixByteRealFromDouble(9.5);
    EXPECT_EQ(CompareSixByteReals(kVersion1197, kVersion1197), 0);
    EXPECT_EQ(CompareSixByteReals(v12, kVersion1197), 1);
    EXPECT_EQ(CompareSixByteReals(kVersion1197, v12), -1);
    EXPECT_EQ(CompareSixByteReals(v95, kVersion10), -1);
    EXPECT_EQ(CompareSixByteReals(kVersion10, kVersion10), 0);
    EXPECT_EQ(CompareSixByteReals(kVersion02, kVersion02), 0);
    // One unit of the last place above 11.97 is above it.
    TSixByteReal next = kVersion1197;
    next.Bytes[1] += 1;
    EXPECT_EQ(CompareSixByteReals(next, kVersion1197), 1);
    // Signs and zeros: every zero encoding equals every other.
    const TSixByteReal negZero = R({0, 0, 0, 0, 0, 0x80});
    const TSixByteReal junkZero = R({0, 9, 9, 9, 9, 9});
    EXPECT_EQ(CompareSixByteReals(negZero, junkZero), 0);
    EXPECT_EQ(CompareSixByteReals(SixByteRealFromDouble(-1.0), negZero), -1);
    EXPECT_EQ(CompareSixByteReals(SixByteRealFromDouble(-1.0), SixByteRealFromDouble(-2.0)), 1);
    EXPECT_EQ(CompareSixByteReals(SixByteRealFromDouble(-20.0), SixByteRealFromDouble(1.0)), -1);
    EXPECT_EQ(CompareSixByteReals(SixByteRealFromDouble(0.1), kVersion02), -1);
}

} // namespace
} // namespace lw
