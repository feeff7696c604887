#pragma once
// The 6-byte real of the design file's version field (the Real48 of old
// Pascal compilers). Byte 0 is the binary exponent biased by 129, 0 meaning
// the value 0; bytes 1..5 hold a 39-bit fraction, least significant byte
// first, with an implicit leading 1; the top bit of byte 5 is the sign.
// Value = (-1)^sign * (1 + fraction / 2^39) * 2^(exponent - 129).
//
// Versions are compared as 6-byte reals, never through double: the nearest
// 6-byte reals to 11.97 and 0.2 lie slightly above those doubles, so a
// double comparison would misjudge files that carry exactly those versions.
#include <array>
#include <cstdint>

namespace lw {

struct TSixByteReal {
    std::array<uint8_t, 6> Bytes{};
    bool operator==(const TSixByteReal&) const = default; // bytewise
};

// The nearest 6-byte real to `value` (ties to the even fraction). Zero and
// values too small for the format give the zero encoding (all bytes 0); values
// too large give the largest magnitude with the value's sign; NaN gives zero.
TSixByteReal SixByteRealFromDouble(double value);

// The value as a double; exact, since 40 significant bits fit in a double.
double SixByteRealToDouble(const TSixByteReal& real);

// -1, 0 or 1 as a < b, a == b, a > b, compared as real numbers: every
// encoding with exponent byte 0 is zero, whatever its other bytes and sign.
int CompareSixByteReals(const TSixByteReal& a, const TSixByteReal& b);

TSixByteReal SixByteRealFromBytes(const uint8_t* bytes);

// The version thresholds of the design file, as their exact encodings.
inline constexpr TSixByteReal kVersion10{{0x84, 0x00, 0x00, 0x00, 0x00, 0x20}};   // 10.0
inline constexpr TSixByteReal kVersion1197{{0x84, 0x52, 0xB8, 0x1E, 0x85, 0x3F}}; // 11.97
inline constexpr TSixByteReal kVersion02{{0x7E, 0xCD, 0xCC, 0xCC, 0xCC, 0x4C}};   // 0.2

} // namespace lw
