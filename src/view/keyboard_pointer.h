#pragma once
// The keys of the design window that move the mouse pointer by one cell and
// act as the mouse buttons: arrows, Home, End, Page Up and Page Down move the
// pointer (the move arrives as an ordinary pointer move); Insert acts as the
// left button and Delete as the right one.
#include <cstdint>
#include <optional>
#include <vector>

#include "platform/raster/geometry.h"
#include "platform/window.h"

namespace lw {

class TDesignWindow;

// How far a key moves the pointer, in cells (Home: left and up, Page Up:
// right and up, End: left and down, Page Down: right and down); nothing for
// the other keys.
std::optional<TPoint> PointerStep(int32_t key);

// The button messages Insert (left = true) or Delete (left = false) stand for
// while a press is being handled in the design window: Insert ends a left
// press, or ends a right press and starts a left one; Delete the mirror image.
// Empty when neither flag matches.
std::vector<TMouseMessage> BusyButtonMessages(bool left, bool leftDown, bool rightDown);

// Where a click by Insert or Delete goes when no press is being handled.
enum class TClickTarget { Palette, ToolWindow, Design };

struct TClickPlace {
    TSize Client;       // the design window's client size
    int32_t GridMargin; // the strip at the left, where the tool window lies
    bool PaletteShown;
    bool PaletteVertical; // docked at the right edge, else along the bottom
};
// The palette strip along its edge (18 pixels), else the tool window in the
// left strip, else the design window.
inline constexpr int32_t kPaletteStripSize = 18;
TClickTarget ClickTargetAt(TPoint client, const TClickPlace& place);

// The key-down handler of the design window. Returns whether the key was one
// of these.
bool KeyboardPointerKey(TDesignWindow& window, int32_t key);

} // namespace lw
