#pragma once
// Menu templates: plain data from which the host builds a window's menu bar
// (TWindowAttr::Menu). Texts use '&' before the mnemonic letter ("&&" for a
// literal '&'). Choosing an item calls the window's Command(item's command).
// The runtime operations (check, grey, picture) are members of TWindow.
//
//   TMenuTemplate menu{{
//       MenuPopup("&File", {MenuItem("&New", 24329), MenuSeparator(),
//                           MenuItem("E&xit", 24340)}),
//   }};
#include <cstdint>
#include <string>
#include <vector>

namespace lw {

struct TMenuItemTemplate {
    enum class TKind { Item, Separator, Popup };
    TKind Kind = TKind::Item;
    std::string Text;
    int32_t Command = 0;  // Item only
    bool Checked = false; // Item: initial check mark
    bool Greyed = false;  // Item: initially disabled; Popup: the whole popup disabled
    std::vector<TMenuItemTemplate> Items; // Popup only: its items, in order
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
