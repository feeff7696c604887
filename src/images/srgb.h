#pragma once
// sRGB codes and linear light: the transfer curve of the sRGB standard, as
// tables built once.
#include <array>
#include <cstdint>

namespace lw {

// Linear light 0..1 of each 8-bit sRGB code.
const std::array<float, 256>& SrgbToLinearTable();
// The sRGB code whose encoded value a linear light rounds to (exact: the
// thresholds are the linear values of the codes' midpoints).
uint8_t LinearToSrgb(float linear);

} // namespace lw
