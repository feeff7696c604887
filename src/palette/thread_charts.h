#pragma once
// The built-in thread colour charts: rows in the maker's chart order, then
// the thread catalogue's other threads in number order. A row's index is its
// position in that order; pickers and the chart pop-up list the rows in it.
// A row the catalogue has shows the catalogue's colour.
#include <array>
#include <cstdint>
#include <span>
#include <string_view>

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

// The rows of the maker's own charts; the catalogue's further threads follow
// them (rows kDmcRows and on).
inline constexpr int kDmcRows = 360;
inline constexpr int kAnchorRows = 2;

std::span<const TThreadColour> DmcChart();    // the 360 chart rows, then the rest
std::span<const TThreadColour> AnchorChart(); // the 2 chart rows, then the rest
// The colours of every DMC row, in row order (candidates for matching).
std::span<const TRgb> DmcColours();
// The DMC row of a thread number, or -1. The row's own text matches with
// blanks around it and the case of letters ignored; any other spelling of
// the same catalogue thread ("01" for 1, "Blanc" for the row "WHITE") finds
// that thread's row.
int DmcRowOfThread(std::string_view number);

} // namespace lw
