#pragma once
// The built-in thread colour charts: rows in the maker's chart order.
#include <array>
#include <cstdint>
#include <span>

namespace lw {

// One chart row: the thread number padded with blanks to 30 characters plus
// a NUL, then its screen colour.
struct TThreadColour {
    char Number[31];
    uint8_t Red, Green, Blue;
};

inline constexpr int kDmcRows = 360;
inline constexpr int kAnchorRows = 2;

std::span<const TThreadColour> DmcChart();    // 360 rows
std::span<const TThreadColour> AnchorChart(); // 2 rows

} // namespace lw
