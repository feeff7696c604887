#pragma once
// The commands whose code is the design window's own: the zoom, design-size
// and tool choices (through TDesignWindow::SelectCommand), showing and
// hiding the palette strip, the tool window and the info window, the palette
// strip's side, the colour commands of the palette window, Design
// Information, Help and About.
namespace lw {

class TCommandTable;

void AddWindowCommands(TCommandTable& table);

} // namespace lw
