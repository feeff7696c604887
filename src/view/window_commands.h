#pragma once
// The commands whose code is the design window's own: the zoom, design-size
// and tool choices (through TDesignWindow::SelectCommand), showing and
// hiding the palette strip, the tool window and the info window, the palette
// strip's side, the colour commands of the palette window, Design
// Information, Help and About.
#include "platform/templates/menu_template.h"

namespace lw {

class TCommandTable;

void AddWindowCommands(TCommandTable& table);

// The design window's menu bar: menu 100 with the formats' items
// (view/format_commands.h) and the keys (view/menu_accelerators.h).
TMenuTemplate DesignWindowMenu();

} // namespace lw
