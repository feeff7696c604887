#pragma once
// TChartPopup: the floating window that shows the whole DMC chart as a grid
// of colour cells, 50 columns of 18-pixel lines in row order. While it is
// shown (ChartPopupShown) the current palette entry takes the colour and
// thread number of the row under the mouse, live; a click hides it and keeps
// the colour last taken. The caption shows the number of the row last taken.
//
// Each opening forgets the row taken the time before (LastChartRow -1), so
// that the first move gives the entry to edit the row under the mouse even
// when it is that same row. Cells are a fiftieth of the client width (not of
// the window with its frame), so the chart fills the client area and a
// point's row is the cell drawn under it.
//
// It is made hidden and shown only on request (the palette window's double
// click, "S&wap Colour..."): a chart visible from start-up would change the
// current entry whenever the mouse merely crossed it.
//
// Cell colours (see Paint): a row whose colour some entry n other than the
// current one has exactly is drawn in entry n's palette colour and follows
// that entry; every other row, also the one matching the current entry, is
// drawn in a fixed colour of its own (the nearest the display has, never the
// current entry's pixel), so it keeps its colour while the current entry
// follows the mouse.
#include <cstdint>

#include "palette/design_palette.h"
#include "platform/window.h"

namespace lw {

class TColourChangeWindow;

class TChartPopup : public TWindow {
public:
    // owner: the window it floats over (the design window).
    TChartPopup(TWindow* owner, TDesignPalette& palette, TColourChangeWindow& colourChange);

    // ChartPopupShown.
    bool Shown() const { return shown_; }
    int LastChartRow() const { return lastChartRow_; }
    double ChartCellWidth() const { return chartCellWidth_; }
    int16_t ChartRowHeight() const { return chartRowHeight_; }

    // Moves the frame to `frame` (screen coordinates, frame size), shows it
    // without activating it and sets ChartPopupShown. The caller has made the
    // entry to edit current.
    void ShowAt(const TRect& frame);
    // Hides it and clears ChartPopupShown.
    void Close();

    // ---- handlers ----
    void Paint(TBitmap& screen, const TRect& area) override;
    void MouseMove(TPoint point, uint32_t keyState) override;
    void LButtonDown(TPoint point, uint32_t keyState) override;
    void LButtonDblClk(TPoint point, uint32_t keyState) override;
    // The close box hides it (it lives as long as the palette window).
    bool CanClose() override;

private:
    TDesignPalette& palette_;
    TColourChangeWindow& colourChange_;
    bool shown_ = false;
    int lastChartRow_ = -1;
    double chartCellWidth_ = 0;
    int16_t chartRowHeight_ = 1;
};

// The pixel that shows `rgb` most closely on the display other than
// `excluded`: the nearest of the fixed colours and the design entries, ties
// to the first found (fixed colours first).
uint8_t NearestPixelExcept(const TDeviceColourTable& table, TDeviceRgb rgb, uint8_t excluded);

} // namespace lw
