#pragma once
// The usual keys and the mouse wheel of the design window: the commands that
// only the accelerators brought (next and previous zoom, undo and redo of
// the last group), and the wheel (scrolling, Shift sideways, Ctrl zooming
// about the pointer). The accelerators themselves are given to
// the items of menu 100 in view/menu_accelerators.h.
#include <cstdint>

#include "platform/raster/geometry.h"

namespace lw {

class TCommandTable;
class TDesignWindow;

// One notch of a wheel, and how many cells a notch scrolls.
inline constexpr int32_t kWheelNotch = 120;
inline constexpr int32_t kWheelLines = 3;

// Zoom In / Zoom Out (next and previous zoom level, nothing past either end)
// and Undo / Redo. Returns whether `command` was one of them.
bool RunKeyCommand(TDesignWindow& window, int32_t command);

// Undoes the most recent group of the undo history, or redoes the most
// recently undone one, with the wait cursor, and repaints; when that changed
// the design, Modified is set and a size that changed with it moves the menu
// check and the scroll range (nothing to undo or redo changes nothing).
// What the Undo tool's left and right presses do.
void ReplayUndo(TDesignWindow& window, bool redo);

// Zooms to `level`, keeping the cell under `client` where it is on the
// screen as far as the scroll range allows.
void ZoomAbout(TDesignWindow& window, int level, TPoint client);

// Gathers wheel turns into whole notches (touchpads send small steps).
struct TWheelState {
    int32_t Remainder = 0;
    bool Zooming = false;
    bool Sideways = false;
};

// The wheel over the design window: each notch scrolls three cells (Shift, or
// a sideways wheel: to the side); with Ctrl each notch zooms one level, away
// from the user zooming in. The wheel does nothing while a mouse button is
// being handled: the stroke works in window pixels.
void DesignWindowWheel(TDesignWindow& window, TWheelState& state, TPoint client, int32_t delta,
                       bool horizontal, uint32_t keyState);

// Zoom In, Zoom Out, Undo and Redo as command rows.
void AddKeyCommands(TCommandTable& table);

} // namespace lw
