#pragma once
// What the host's menus show beyond the templates' texts.
//
// Mnemonics: within one popup every item gets a letter of its own. An item
// whose text marks two letters ("&A&utoSave") answers to the second; an item
// whose letter an earlier item of the popup already has answers to the next
// letter or digit of its text that is still free, and the menu underlines
// that one. The texts themselves stay as written (MenuItemText).
//
// Accelerators: keys that choose an item from anywhere in the window (and in
// the child windows lying over it) while the item is enabled; the menu shows
// the first of them beside the text.
#include <string>
#include <vector>

#include "platform/keys.h"
#include "platform/templates/menu_template.h"

namespace lw {

// "Ctrl+Shift+Z", "F1", "Ctrl++".
std::string AcceleratorText(const TAccelerator& accelerator);

// The texts a popup shows for its items' texts, each with a mnemonic of its
// own as described above; texts without any '&' stay without one.
std::vector<std::string> UniqueMnemonicTexts(const std::vector<std::string>& texts);

} // namespace lw
