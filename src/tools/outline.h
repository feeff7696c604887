#pragma once
// Pixel-saving outlines: thin one-pixel lines drawn straight onto a window's
// screen that remember the pixels they cover, so that they can be taken away
// again without a repaint. The design window shows the block rectangle with a
// TMarquee and the back line being drawn with a TMarqueeEdge (its rubber
// band).
//
// A drag step with an outline is always: restore the old outline, save under
// the new one, draw it. The saved pixels stay valid only while nothing else
// draws under the outline; a full repaint draws the outline again over the new
// screen (DrawOver / DrawRect) without saving.
//
// Saving keeps each pixel exactly: a design pixel as the index of its design
// palette entry (so after a palette change it comes back as that entry, in its
// new colour), a fixed pixel (black grid lines, back stitches, white) as
// itself. A pixel outside the context's clip rectangle when it was saved is
// left alone when restoring.
#include <array>
#include <cstdint>
#include <memory>

#include "platform/raster/device_context.h"

namespace lw {

// At most this many points make one line; a longer line still runs from end
// to end, with its points spaced more than one pixel apart.
inline constexpr int32_t kMaxOutlinePoints = 1000;

// One straight outline line from (X1, Y1) to (X2, Y2), window pixels.
//
// Its pixels are the points P(i), i = 1 .. Length, where Length is the
// Euclidean length of the line truncated to a whole number and capped at
// 1000 (0 for a line of no length), and
//   P(i) = (X1 + round(i * (X2 - X1) / Length), Y1 + round(i * (Y2 - Y1) / Length))
// with halves rounded away from zero. The start point itself is not part of
// the line: a horizontal line of 10 pixels from x = 5 covers x = 6 .. 15.
class TMarqueeEdge {
public:
    // Stores the end points and Length, then saves the pixel under every
    // point P(i) of `dc` (logical coordinates).
    void SaveUnder(TDeviceContext& dc, int32_t x1, int32_t y1, int32_t x2, int32_t y2);
    // Sets every point P(i) to `colour` (a palette reference or a plain RGB
    // colour, resolved by the context's colour table).
    void DrawOver(TDeviceContext& dc, TColour colour) const;
    // Sets the context's drawing mode to plain copy and writes the saved
    // pixels back. The saved values stay: a second call writes them again.
    void RestoreUnder(TDeviceContext& dc) const;

    // Point P(i) for i in 1 .. Length.
    TPoint PointAt(int32_t i) const;

    // A saved value: a design entry 0..219, kSavedFixed | pixel for a fixed
    // pixel, or kSavedNone for a point that lay outside the clip rectangle.
    static constexpr uint16_t kSavedFixed = 0x100;
    static constexpr uint16_t kSavedNone = 0xFFFF;

    // Saved[i] belongs to P(i); element 0 is unused.
    std::array<uint16_t, kMaxOutlinePoints + 1> Saved{};
    int32_t X1 = 0, Y1 = 0, X2 = 0, Y2 = 0;
    int32_t Length = 0;
};

// A rectangle outline of four edges. Empty (no edges) or shown (four edges
// whose saved pixels are the screen under the drawn outline).
//
// The rectangle is given by its corner coordinates left, top, right, bottom
// in window pixels, TRect's Right and Bottom being the right and bottom
// coordinates themselves here (the edges run to them): TopEdge from (left,
// top) to (right, top), BottomEdge from (left, bottom) to (right, bottom),
// LeftEdge from (left, top) to (left, bottom), RightEdge from (right, top) to
// (right, bottom).
class TMarquee {
public:
    // Makes the four edges and saves under all of them before any is drawn,
    // so that shared corner pixels are saved untouched and restoring in any
    // order brings the screen back. A shown marquee is restored first. When
    // the edges cannot be allocated the marquee stays empty (not shown).
    void SaveRect(TDeviceContext& dc, const TRect& rect);
    // DrawOver of the four edges; nothing on an empty marquee.
    void DrawRect(TDeviceContext& dc, TColour colour) const;
    // RestoreUnder of TopEdge, BottomEdge, LeftEdge, RightEdge in this order,
    // then the edges are destroyed; nothing on an empty marquee.
    void RestoreRect(TDeviceContext& dc);

    bool Shown() const { return TopEdge != nullptr; }

    std::unique_ptr<TMarqueeEdge> TopEdge, BottomEdge, LeftEdge, RightEdge;
};

} // namespace lw
