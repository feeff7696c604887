#pragma once
// Menu templates: plain data from which the host builds a window's menu bar
// (TWindowAttr::Menu). Texts use '&' before the mnemonic letter ("&&" for a
// literal '&'). Choosing an item calls the window's Command(item's command).
// The runtime operations (check, grey, picture) are members of TWindow.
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
//
//   TMenuTemplate menu{{
//       MenuPopup("&File", {MenuItem("&New", 24329), MenuSeparator(),
//                           MenuItem("E&xit", 24340)}),
//   }};
#include <cstdint>
#include <string>
#include <vector>

#include "platform/keys.h"

namespace lw {

// A key with its modifiers (MK_CONTROL, MK_SHIFT, MK_ALT; other bits are ignored).
struct TAccelerator {
    int32_t Key = VK_NONE;
    uint32_t Modifiers = 0;
    bool operator==(const TAccelerator&) const = default;
};

// "Ctrl+Shift+Z", "F1", "Ctrl++".
std::string AcceleratorText(const TAccelerator& accelerator);

// The texts a popup shows for its items' texts, each with a mnemonic of its
// own as described above; texts without any '&' stay without one.
std::vector<std::string> UniqueMnemonicTexts(const std::vector<std::string>& texts);

struct TMenuItemTemplate {
    enum class TKind { Item, Separator, Popup };
    TKind Kind = TKind::Item;
    std::string Text;
    int32_t Command = 0;  // Item only
    bool Checked = false; // Item: initial check mark
    bool Greyed = false;  // Item: initially disabled; Popup: the whole popup disabled
    std::vector<TAccelerator> Accelerators; // Item only; the first is shown
    std::vector<TMenuItemTemplate> Items;   // Popup only: its items, in order
};

// The menu bar: its popups in order.
struct TMenuTemplate {
    std::vector<TMenuItemTemplate> Popups;
};

inline TMenuItemTemplate MenuItem(std::string text, int32_t command, bool checked = false,
                                  bool greyed = false) {
    TMenuItemTemplate item;
    item.Text = std::move(text);
    item.Command = command;
    item.Checked = checked;
    item.Greyed = greyed;
    return item;
}

inline TMenuItemTemplate MenuSeparator() {
    TMenuItemTemplate item;
    item.Kind = TMenuItemTemplate::TKind::Separator;
    return item;
}

inline TMenuItemTemplate MenuPopup(std::string text, std::vector<TMenuItemTemplate> items) {
    TMenuItemTemplate item;
    item.Kind = TMenuItemTemplate::TKind::Popup;
    item.Text = std::move(text);
    item.Items = std::move(items);
    return item;
}

} // namespace lw
