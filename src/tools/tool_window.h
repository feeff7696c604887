#pragma once
// TToolWindow: the column of picture buttons, one per tool (kToolCount),
// over the strip left of the design grid (GridMargin pixels wide), from the
// top of the design window's client area to its bottom (the horizontal
// scroll bar); 22 buttons need 528 pixels of height. Button n
// (tool n) shows TOOL_n+1, 23 x 23 pixels at (0, 24 n + 1); the current
// tool's button is inverted. The one-pixel gaps between the buttons and the
// strip right of them show the black background. Below the last button
// the column is filled with BLANK_TOOL tiles.
//
// A left press at client y chooses tool y / 24 (a press on the gap above a
// button chooses that button) by sending WM_USER + 101 with 700 + n to the
// design window; presses on the blank tiles, right presses and releases do
// nothing. Keys move the mouse pointer by one pixel (arrows; Home, Page Up,
// End, Page Down diagonally); Insert presses the left button and Delete the
// right one at the pointer. The window is shown and hidden by the design
// window's commands 401 and 402; asked to close, it hides itself instead.
#include <array>
#include <cstdint>

#include "platform/raster/bitmap.h"
#include "platform/window.h"
#include "tools/tool_handler.h"

namespace lw {

class TDesignWindow;

inline constexpr int32_t kToolButtonPitch = 24;
inline constexpr int32_t kToolButtonSide = 23;

class TToolWindow : public TWindow {
public:
    // A child window over `owner`'s client area; Create() makes it, visible
    // when the owner's ToolWindowShown is set.
    explicit TToolWindow(TDesignWindow& owner);

    // Moves the window to the left strip of the owner's client area, `width`
    // pixels wide and as high as that area; repaints it when it moved.
    void LayoutToolWindow(int32_t width);
    // The tool of a client point's button, or -1 below the last button.
    static int32_t ToolAt(TPoint client);

    void SetupWindow() override;
    void Paint(TBitmap& screen, const TRect& area) override;
    void LButtonDown(TPoint point, uint32_t keyState) override;
    void KeyDown(int32_t key, uint32_t keyState) override;
    bool CanClose() override;

private:
    TDesignWindow& owner_;
    std::array<TBitmap, kToolCount + 1> pictures_;
    TRect placed_{};
};

} // namespace lw
