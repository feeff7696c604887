#pragma once
// The arithmetic of the palette strip, the Colour Change window's place and
// the chart pop-up: plain functions of sizes and positions, so that the
// windows and the tests share one definition.
//
// The strip is 18 pixels thick and divided along its length into 52 slots of
// Pitch pixels: slot 0 holds the first arrow (left or up), slots 1..50 the
// swatches of the entries scroll..scroll + 49, slot 51 the last arrow (right
// or down). "Along" is x for a horizontal strip and y for a vertical one;
// "across" is the other axis. Rectangles are half-open (right and bottom
// edges exclusive).
#include <array>
#include <cstdint>

#include "palette/design_palette.h"
#include "platform/raster/geometry.h"

namespace lw {

inline constexpr int kStripSlots = 52;
inline constexpr int kStripSwatches = 50;
inline constexpr int32_t kStripThickness = 18;
inline constexpr int kStripMaxScroll = kPaletteEntries - kStripSwatches; // 170
inline constexpr int32_t kMarkPenWidth = 4;
inline constexpr int32_t kArrowBitmapSize = 23;

// The Colour Change window's frame, and the chart pop-up's frame height.
inline constexpr int32_t kColourChangeWidth = 300;
inline constexpr int32_t kColourChangeHeight = 150;
inline constexpr int32_t kChartPopupHeight = 234;

// The chart pop-up lays the DMC rows out in 50 columns of 18-pixel lines.
inline constexpr int kChartColumns = 50;
inline constexpr int16_t kChartRowHeight = 18;

enum class EStripPart { FirstArrow, Swatch, LastArrow };

struct TStripHit {
    EStripPart Part = EStripPart::FirstArrow;
    int Entry = -1; // the swatch's entry; -1 for the arrows
    bool operator==(const TStripHit&) const = default;
};

struct TSegment {
    TPoint From, To; // drawn from From up to, not including, To
    bool operator==(const TSegment&) const = default;
};

struct TStripGeometry {
    bool Vertical = false;
    double Pitch = 0;

    // trunc(k * Pitch): where slot k starts along the strip.
    int32_t SlotStart(int k) const;
    // A rectangle from along0 to along1 and across0 to across1, in client
    // pixels of the strip.
    TRect Rect(int32_t along0, int32_t along1, int32_t across0, int32_t across1) const;
    // The swatch of visible position i (0..49, slot i + 1): along from
    // trunc((i + 1) * Pitch) + 2 to trunc((i + 2) * Pitch - 2), across from 2
    // to 16.
    TRect SwatchRect(int i) const;
    // The selection mark of visible position p: four lines drawn with a
    // 4-pixel pen. They cover only p's swatch and the gaps around it, never
    // a neighbour's swatch, and never overlap each other, so drawing them
    // twice in the invert mode restores every pixel.
    std::array<TSegment, 4> MarkLines(int p) const;
    // Where the arrows are stretched to: first arrow at 0, last at
    // trunc(51 * Pitch), each trunc(Pitch) along and 18 across.
    TRect FirstArrowRect() const;
    TRect LastArrowRect() const;
    // k = trunc(along / Pitch), e = scroll + k - 1: below scroll the first
    // arrow, above scroll + 49 the last, else the swatch of entry e. The
    // across coordinate is not looked at.
    TStripHit HitTest(TPoint client, int scroll) const;
};

// Where the strip lies over the design window's client area (client
// coordinates of that window) and its Pitch.
//  - Horizontal: along the bottom, from one pixel right of the grid margin
//    (x = margin + 1) to the right edge: L = width - margin - 1, Pitch = L /
//    52, width trunc(52 * Pitch), y = height - 18.
//  - Vertical: along the right edge (x = width - 18), from y = 2: L = height
//    - 2, Pitch = L / 52, height trunc(52 * Pitch - 1) + 1.
struct TStripPlacement {
    double Pitch = 0;
    TRect Bounds;
};
TStripPlacement StripPlacement(bool vertical, TSize client, int32_t gridMargin);

// The Colour Change window's 300 x 150 frame in the design window's client
// coordinates: at the bottom right, just above the strip when it is
// horizontal, just left of it when it is vertical.
TRect ColourChangeFrame(bool vertical, TSize client);

// The chart pop-up's frame in the design window's client coordinates: from
// x = margin, width trunc(50 * W50 + 1) with W50 = (width - margin) / 50,
// height 234, its bottom on the top of the horizontal strip.
TRect ChartPopupFrame(TSize client, int32_t gridMargin);

// The chart row under a point of the pop-up's client area: trunc(y /
// rowHeight) * 50 + trunc(x / cellWidth); `last` (the row last taken) when
// that is 360 or more, or the point lies left of, above or right of the 50
// columns, or a size is not positive.
int ChartRowAt(TPoint client, double cellWidth, int16_t rowHeight, int last);
// The cell of chart row r: x from round(col * cellWidth) to round((col + 1) *
// cellWidth), y from 18 * line to 18 * (line + 1), col = r mod 50, line = r
// div 50.
TRect ChartCellRect(int row, double cellWidth);

} // namespace lw
