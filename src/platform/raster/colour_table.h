#pragma once
// The device colour table: 256 entries laid out as a hardware palette.
// Fixed colours sit at both ends (kFixedLow entries at 0.., the same number at
// ..255), arranged in complementary pairs p and 255 - p so that inverting a
// pixel (flipping its bits) takes black (0) to white (255) and back. The 220
// design palette entries live in between: design entry i is pixel
// kDesignPixelBase + i.
#include <cstdint>

namespace lw {

inline constexpr int kDesignEntries = 220;
inline constexpr int kFixedLow = 18;
inline constexpr uint8_t kDesignPixelBase = kFixedLow;
inline constexpr uint8_t kPixelBlack = 0;
inline constexpr uint8_t kPixelWhite = 255;

constexpr uint8_t DesignPixel(int entry) { return static_cast<uint8_t>(kDesignPixelBase + entry); }
constexpr bool IsDesignPixel(uint8_t pixel) {
    return pixel >= kDesignPixelBase && pixel < kDesignPixelBase + kDesignEntries;
}
constexpr int DesignEntryOfPixel(uint8_t pixel) { return pixel - kDesignPixelBase; }

} // namespace lw
