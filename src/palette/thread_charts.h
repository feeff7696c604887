#pragma once
// The built-in thread colour charts: rows in the maker's chart order. A row's
// index is its position in that order; pickers and the chart pop-up list the
// rows in it.
#include <array>
#include <cstdint>
#include <span>

namespace lw {

struct TRgb {
    uint8_t Red, Green, Blue;
    bool operator==(const TRgb&) const = default;
};

// One chart row, 34 bytes as in the program's constant data: the thread
// number padded with blanks to 30 characters plus a NUL, then the screen
// colour that stands for the thread.
struct TThreadColour {
    char Number[31];
    uint8_t Red, Green, Blue;

    constexpr TRgb Rgb() const { return {Red, Green, Blue}; }
};
static_assert(sizeof(TThreadColour) == 34);

inline constexpr int kDmcRows = 360;
inline constexpr int kAnchorRows = 2;

std::span<const TThreadColour> DmcChart();    // 360 rows
std::span<const TThreadColour> AnchorChart(); // 2 rows
// The colours of the 360 DMC rows, in row order (candidates for matching).
std::span<const TRgb> DmcColours();

} // namespace lw
