#pragma once
// The view state of the design window: zoom, aspect factors, cell geometry,
// scroll position and the display switches. A plain struct: the design window
// owns one; the renderer, the tools and lindwell-tool read it. Nothing in it
// changes the design.
#include <array>
#include <cstdint>

namespace lw {

inline constexpr int kZoomLevels = 6;
inline constexpr int kStartZoomLevel = 2; // 300%
inline constexpr int kAspectMin = 1;
inline constexpr int kAspectMax = 20;
// The left strip before column 0 is the smallest multiple of the cell width
// that is at least this wide.
inline constexpr int32_t kMinGridMargin = 24;

// Pixels per aspect unit at each zoom level, and the percentage the Zoom menu
// names for it.
inline constexpr std::array<int32_t, kZoomLevels> kZoomFactors{2, 4, 6, 8, 12, 24};
inline constexpr std::array<int32_t, kZoomLevels> kZoomPercents{100, 200, 300, 400, 600, 1200};

constexpr bool ValidZoomLevel(int level) {
    return level >= 0 && level < kZoomLevels;
}
constexpr bool ValidAspect(int value) {
    return value >= kAspectMin && value <= kAspectMax;
}

// ceil(24 / cellWidth) * cellWidth; cellWidth itself once it is 24 or more.
constexpr int32_t GridMarginFor(int32_t cellWidth) {
    if (cellWidth <= 0) return kMinGridMargin;
    return (kMinGridMargin + cellWidth - 1) / cellWidth * cellWidth;
}

// Integer division rounding toward minus infinity (pixel -> cell mapping must
// not pull negative positions toward zero).
constexpr int32_t FloorDiv(int32_t a, int32_t b) {
    int32_t q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
    return q;
}

struct TViewState {
    int ZoomLevel = kStartZoomLevel;
    int16_t AspectX = 1;
    int16_t AspectY = 1;
    int32_t CellWidth = 6;  // AspectX * ZoomFactor
    int32_t CellHeight = 6; // AspectY * ZoomFactor
    int16_t GridMargin = 24;
    int32_t XPos = 0; // scroll position: first visible column
    int32_t YPos = 0; // and row

    bool CrossesMode = true; // false: Blocks
    bool GridVisible = true;
    bool SymbolView = false;
    bool CentreMarksVisible = false;
    bool WHMode = false;    // info window also shows the used-area size
    bool MouseBusy = false; // a button press is being handled in the design window
    bool LeftDown = false;  // the press in progress is a left-button press
    bool RightDown = false; // the press in progress is a right-button press
    int16_t CentreX = 75;   // column boundary of the centre marks
    int16_t CentreY = 50;   // row boundary
    int16_t SelectedObject = -1;

    int32_t ZoomFactor() const { return kZoomFactors[ZoomLevel]; }

    // Sets the level and recomputes CellWidth, CellHeight and GridMargin from
    // it and the aspect factors. False (nothing changes) for a level outside
    // 0..5. The caller rebuilds the cell cache and repaints.
    bool SetZoom(int level);
    // Stores both factors when both are in 1..20, else changes nothing and
    // returns false. Does not recompute the geometry: the aspect command
    // always zooms afterwards.
    bool SetAspect(int x, int y);
    // Centre marks at the middle of an empty design of this size, as at start.
    void ResetCentre(int32_t designWidth, int32_t designHeight);

    // Window coordinates of the top-left corner of a cell / grid point.
    int32_t WindowX(int32_t column) const { return (column - XPos) * CellWidth + GridMargin; }
    int32_t WindowY(int32_t row) const { return (row - YPos) * CellHeight; }
    // The column / row whose cell holds a window pixel (may be outside the design).
    int32_t ColumnAt(int32_t windowX) const {
        return FloorDiv(windowX - GridMargin, CellWidth) + XPos;
    }
    int32_t RowAt(int32_t windowY) const { return FloorDiv(windowY, CellHeight) + YPos; }
    // Pixel offset of the scroll position: document pixel = window pixel + this.
    int32_t ScrollPixelsX() const { return XPos * CellWidth; }
    int32_t ScrollPixelsY() const { return YPos * CellHeight; }
};

} // namespace lw
