#pragma once
// TInfoWindow: the small window at the top-right corner of the design view
// that shows the cell under the pointer and, in WHMode, the size of the used
// area.
//
// Line 1: " X:" + X + "  Y:" + Y, each value right-aligned in 5 characters,
// or "----" when it lies outside the design (X: the column, Y: the row
// counted from the bottom of the design). Line 2, only in WHMode: " W:" + W
// + "  H:" + H, the used area's width and height (0 when nothing is drawn).
#include <cstdint>
#include <string>

#include "platform/raster/font_spec.h"
#include "platform/window.h"

namespace lw {

// What the info window shows; the design window keeps it current.
struct TInfoValues {
    int32_t MouseCellX = 0;
    int32_t MouseCellY = 0;
    int32_t DesignWidth = 150;
    int32_t DesignHeight = 100;
    bool WHMode = false;
    bool UsedAreaKnown = false; // line 2 is shown only once the view has painted
    int32_t UsedMinX = 150, UsedMinY = 100, UsedMaxX = 0, UsedMaxY = 0;
};

// A value right-aligned in 5 characters, or "----" when it is negative or at
// least `limit`.
std::string InfoCoordinate(int32_t value, int32_t limit);
// The width or height of a used-area range: max - min + 1, or 0 when max < min.
int32_t UsedExtent(int32_t min, int32_t max);
std::string InfoLine1(const TInfoValues& values);
// Empty when line 2 is not shown.
std::string InfoLine2(const TInfoValues& values);

// The font of the info window's text.
TFontSpec InfoFont();

class TInfoWindow : public TWindow {
public:
    // A child window over `parent`'s client area.
    explicit TInfoWindow(TWindow* parent);

    TInfoValues Values;

    // The size the window needs: the width of thirteen "X" and one more
    // character, the text height plus 4 (twice that in WHMode).
    TSize NeededSize() const;
    // Moves the window to the top-right corner of the parent's client area
    // (`rightInset` pixels further left) and repaints it.
    void Place(int32_t rightInset);

    void Paint(TBitmap& screen, const TRect& area) override;
    // A request to close the info window hides it instead.
    bool CanClose() override;

private:
    TSize textExtent_{};
    TRect placed_{}; // where Place last put the window
};

} // namespace lw
