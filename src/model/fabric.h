#pragma once
// The fabric a design is stitched on: its count (stitches per inch) and its
// colour. Both are kept with the design and stored in the design file's
// extension block; a design whose fabric is the default (14-count white
// Aida, the most common) writes no block for it.
#include <cstdint>
#include <span>
#include <string>

#include "palette/thread_charts.h"

namespace lw {

inline constexpr double kDefaultFabricCount = 14;
// The counts a design takes: from the coarsest Binca and rug canvas to the
// finest silk gauze, with room on both sides.
inline constexpr double kMinFabricCount = 1;
inline constexpr double kMaxFabricCount = 100;
inline constexpr TRgb kDefaultFabricColour{255, 255, 255};

struct TFabric {
    double Count = kDefaultFabricCount; // stitches per inch, kMinFabricCount..kMaxFabricCount
    TRgb Colour = kDefaultFabricColour;

    bool IsDefault() const {
        return Count == kDefaultFabricCount && Colour == kDefaultFabricColour;
    }
    bool operator==(const TFabric&) const = default;
};

// The colour a chart or an export gives the fabric: the design's own, or
// while that is the default white the screen's fabric (palette entry 0,
// which files of designs from before the fabric was stored may have set).
inline TRgb ShownFabricColour(const TFabric& fabric, TRgb screenFabric) {
    return fabric.Colour != kDefaultFabricColour ? fabric.Colour : screenFabric;
}

inline bool FabricCountUsable(double count) {
    return count >= kMinFabricCount && count <= kMaxFabricCount;
}

// The colours fabric is sold in, as a stitcher names them.
struct TNamedFabricColour {
    const char* Name;
    TRgb Colour;
};
std::span<const TNamedFabricColour> NamedFabricColours();

// The name of a colour in NamedFabricColours (lower case, "white"), else
// "RGB r, g, b".
std::string FabricColourName(TRgb colour);
// The count as a stitcher writes it: "14", "12.5" (at most two decimals).
std::string FabricCountText(double count);

} // namespace lw
