#pragma once
// The usual keys of a desktop program on the items of menu 100: Ctrl+N, O,
// S, Shift+S, P and Q in the File menu, Ctrl+plus and Ctrl+minus for the
// next and previous zoom, Ctrl+Z and Ctrl+Shift+Z / Ctrl+Y for undo and redo,
// Ctrl+X, C and V for the block commands (only while a block is defined,
// when those items are enabled), F1 for the help index. None of them is a
// key of the design window's keyboard pointer (arrows, Home, End, Page Up,
// Page Down, Insert, Delete).
#include <vector>

#include "platform/keys.h"
#include "platform/templates/menu_template.h"

namespace lw {

struct TCommandKeys {
    int32_t Command;
    std::vector<TAccelerator> Keys; // the first is the one the menu shows
};

const std::vector<TCommandKeys>& MenuAcceleratorTable();

// Gives the items of `menu` their keys from the table.
void AddMenuAccelerators(TMenuTemplate& menu);

} // namespace lw
