#pragma once
// The display: its colour table and how windows are shown through it.
//
// This is a display with a hardware palette. Every window's screen holds
// pixel values; what colour a value shows is the display colour table's
// entry. Changing an entry (DisplayColourTable().SetDesignEntry ...) changes
// every window's picture the next time the host shows it, without a Paint:
// the host notices the table's Version() change after each handler returns
// and converts every screen again. BroadcastPaletteChanged (window.h) does
// the same at once, after telling every window.
#include "platform/raster/colour_table.h"

namespace lw {

// This display always has a hardware palette (256 entries): code that
// would repaint for a display without one never needs to.
inline constexpr bool kDisplayHasHardwarePalette = true;

// The one display colour table of the process (fixed colours, the 220
// design entries white at start).
TDeviceColourTable& DisplayColourTable();

// Shows every window's screen through the table now (no Paint is called).
void RefreshAllScreens();

} // namespace lw
