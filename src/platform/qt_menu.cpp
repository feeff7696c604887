// Menu bars from templates, and the runtime menu operations of TWindow.
#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QPixmap>

#include "platform/menu_text.h"
#include "platform/qt_window_host.h"

namespace lw {

namespace {

// The shown texts of a menu's items and popups (separators have none).
std::vector<std::string> ShownTexts(const std::vector<TMenuItemTemplate>& items) {
    std::vector<std::string> texts;
    for (const TMenuItemTemplate& item : items)
        if (item.Kind != TMenuItemTemplate::TKind::Separator) texts.push_back(item.Text);
    return UniqueMnemonicTexts(texts);
}

uint32_t AcceleratorModifiers(uint32_t keyState) {
    return keyState & (MK_CONTROL | MK_SHIFT | MK_ALT);
}

} // namespace

void TWindowHost::AddMenuItem(QWidget* menu, const TMenuItemTemplate& item,
                              const std::string& shown) {
    std::string text = shown;
    // QMenu shows what follows a tab as the item's shortcut.
    if (!item.Accelerators.empty()) text += "\t" + AcceleratorText(item.Accelerators.front());
    auto* action = new QAction(QString::fromStdString(text), menu);
    menu->addAction(action);
    TMenuItemState& state = menu_[item.Command];
    state.Action = action;
    state.Text = item.Text;
    state.Accelerators = item.Accelerators;
    state.Checked = item.Checked;
    state.Enabled = !item.Greyed;
    ApplyMenuItem(state);
    const int32_t command = item.Command;
    QObject::connect(action, &QAction::triggered, action, [this, command]() {
        // Qt toggles a checkable action by itself; the program decides.
        if (TMenuItemState* s = MenuItem(command)) ApplyMenuItem(*s);
        Dispatch([&] { window_.Command(command); });
    });
}

void TWindowHost::BuildMenu(const TMenuTemplate& menu) {
    if (!frame_) return;
    QMenuBar* bar = frame_->menuBar();
    const std::vector<std::string> shown = ShownTexts(menu.Popups);
    size_t n = 0;
    for (const TMenuItemTemplate& popup : menu.Popups) {
        if (popup.Kind == TMenuItemTemplate::TKind::Popup) {
            QMenu* m = bar->addMenu(QString::fromStdString(shown[n++]));
            m->setEnabled(!popup.Greyed);
            AddMenuItems(m, popup.Items);
        } else if (popup.Kind == TMenuItemTemplate::TKind::Item) {
            AddMenuItem(bar, popup, shown[n++]); // an item straight on the bar
        }
    }
}

void TWindowHost::AddMenuItems(QMenu* menu, const std::vector<TMenuItemTemplate>& items) {
    const std::vector<std::string> shown = ShownTexts(items);
    size_t n = 0;
    for (const TMenuItemTemplate& item : items) {
        switch (item.Kind) {
        case TMenuItemTemplate::TKind::Separator:
            menu->addSeparator();
            break;
        case TMenuItemTemplate::TKind::Popup: {
            QMenu* sub = menu->addMenu(QString::fromStdString(shown[n++]));
            sub->setEnabled(!item.Greyed);
            AddMenuItems(sub, item.Items);
            break;
        }
        case TMenuItemTemplate::TKind::Item:
            AddMenuItem(menu, item, shown[n++]);
            break;
        }
    }
}

TMenuItemState* TWindowHost::MenuItem(int32_t command) {
    auto it = menu_.find(command);
    return it == menu_.end() || it->second.Action == nullptr ? nullptr : &it->second;
}

const TMenuItemState* TWindowHost::MenuItem(int32_t command) const {
    auto it = menu_.find(command);
    return it == menu_.end() || it->second.Action == nullptr ? nullptr : &it->second;
}

int32_t TWindowHost::AcceleratorCommand(const TAccelerator& accelerator) const {
    for (const auto& [command, item] : menu_)
        for (const TAccelerator& a : item.Accelerators)
            if (item.Action != nullptr && a == accelerator) return command;
    return 0;
}

void TWindowHost::ApplyMenuItem(TMenuItemState& item) {
    QAction* a = item.Action;
    const QSignalBlocker block(a);
    // Only checked items are checkable, so that unchecked ones show no box.
    a->setCheckable(item.Checked);
    a->setChecked(item.Checked);
    a->setEnabled(item.Enabled);
    if (item.HasBitmap) a->setIcon(QIcon(QPixmap::fromImage(ImageOfBitmap(item.Picture))));
}

// ---- TWindow's menu operations ----------------------------------------------------

void TWindow::CheckMenuItem(int32_t command, bool checked) {
    if (host_ == nullptr) return;
    if (TMenuItemState* item = host_->MenuItem(command)) {
        item->Checked = checked;
        host_->ApplyMenuItem(*item);
    }
}

void TWindow::EnableMenuItem(int32_t command, bool enabled) {
    if (host_ == nullptr) return;
    if (TMenuItemState* item = host_->MenuItem(command)) {
        item->Enabled = enabled;
        host_->ApplyMenuItem(*item);
    }
}

void TWindow::SetMenuItemBitmap(int32_t command, const TBitmap& picture) {
    if (host_ == nullptr) return;
    if (TMenuItemState* item = host_->MenuItem(command)) {
        item->Picture = picture;
        item->HasBitmap = !picture.Empty();
        if (!item->HasBitmap) item->Action->setIcon(QIcon());
        host_->ApplyMenuItem(*item);
    }
}

bool TWindow::HasMenuItem(int32_t command) const {
    return host_ != nullptr && host_->MenuItem(command) != nullptr;
}

bool TWindow::IsMenuItemChecked(int32_t command) const {
    const TMenuItemState* item = host_ != nullptr ? host_->MenuItem(command) : nullptr;
    return item != nullptr && item->Checked;
}

bool TWindow::IsMenuItemEnabled(int32_t command) const {
    const TMenuItemState* item = host_ != nullptr ? host_->MenuItem(command) : nullptr;
    return item != nullptr && item->Enabled;
}

bool TWindow::MenuItemHasBitmap(int32_t command) const {
    const TMenuItemState* item = host_ != nullptr ? host_->MenuItem(command) : nullptr;
    return item != nullptr && item->HasBitmap;
}

std::string TWindow::MenuItemText(int32_t command) const {
    const TMenuItemState* item = host_ != nullptr ? host_->MenuItem(command) : nullptr;
    return item != nullptr ? item->Text : std::string();
}

std::string TWindow::MenuItemShownText(int32_t command) const {
    const TMenuItemState* item = host_ != nullptr ? host_->MenuItem(command) : nullptr;
    return item != nullptr ? item->Action->text().toStdString() : std::string();
}

bool TWindow::ChooseMenuItem(int32_t command) {
    TMenuItemState* item = host_ != nullptr ? host_->MenuItem(command) : nullptr;
    if (item == nullptr || !item->Enabled) return false;
    item->Action->trigger();
    return true;
}

bool TWindow::TranslateAccelerator(int32_t key, uint32_t keyState) {
    // The menu of the top-level window serves the child windows over it too.
    TWindow* top = this;
    while (top->Attr.Kind == TWindowKind::Child && top->Parent() != nullptr)
        top = top->Parent();
    if (top->host_ == nullptr) return false;
    const int32_t command = top->host_->AcceleratorCommand({key, AcceleratorModifiers(keyState)});
    if (command == 0) return false;
    // A greyed item takes the key and does nothing, as a menu would; so does
    // every item while a mouse button is held down (or emulated) over a
    // window, since the menu cannot be opened then either.
    if (GetCapture() == nullptr) top->ChooseMenuItem(command);
    return true;
}

} // namespace lw
