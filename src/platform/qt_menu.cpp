// Menu bars from templates, and the runtime menu operations of TWindow.
#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QPixmap>

#include "platform/qt_window_host.h"

namespace lw {

void TWindowHost::BuildMenu(const TMenuTemplate& menu) {
    if (!frame_) return;
    QMenuBar* bar = frame_->menuBar();
    for (const TMenuItemTemplate& popup : menu.Popups) {
        if (popup.Kind == TMenuItemTemplate::TKind::Popup) {
            QMenu* m = bar->addMenu(QString::fromStdString(popup.Text));
            m->setEnabled(!popup.Greyed);
            AddMenuItems(m, popup.Items);
        } else if (popup.Kind == TMenuItemTemplate::TKind::Item) {
            // An item straight on the bar.
            QAction* action = bar->addAction(QString::fromStdString(popup.Text));
            TMenuItemState& state = menu_[popup.Command];
            state.Action = action;
            state.Checked = popup.Checked;
            state.Enabled = !popup.Greyed;
            ApplyMenuItem(state);
            const int32_t command = popup.Command;
            QObject::connect(action, &QAction::triggered, action, [this, command]() {
                if (TMenuItemState* s = MenuItem(command)) ApplyMenuItem(*s);
                Dispatch([&] { window_.Command(command); });
            });
        }
    }
}

void TWindowHost::AddMenuItems(QMenu* menu, const std::vector<TMenuItemTemplate>& items) {
    for (const TMenuItemTemplate& item : items) {
        switch (item.Kind) {
        case TMenuItemTemplate::TKind::Separator:
            menu->addSeparator();
            break;
        case TMenuItemTemplate::TKind::Popup: {
            QMenu* sub = menu->addMenu(QString::fromStdString(item.Text));
            sub->setEnabled(!item.Greyed);
            AddMenuItems(sub, item.Items);
            break;
        }
        case TMenuItemTemplate::TKind::Item: {
            QAction* action = menu->addAction(QString::fromStdString(item.Text));
            TMenuItemState& state = menu_[item.Command];
            state.Action = action;
            state.Checked = item.Checked;
            state.Enabled = !item.Greyed;
            ApplyMenuItem(state);
            const int32_t command = item.Command;
            QObject::connect(action, &QAction::triggered, action, [this, command]() {
                // Qt toggles a checkable action by itself; the program decides.
                if (TMenuItemState* s = MenuItem(command)) ApplyMenuItem(*s);
                Dispatch([&] { window_.Command(command); });
            });
            break;
        }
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
    return item != nullptr ? item->Action->text().toStdString() : std::string();
}

bool TWindow::ChooseMenuItem(int32_t command) {
    TMenuItemState* item = host_ != nullptr ? host_->MenuItem(command) : nullptr;
    if (item == nullptr || !item->Enabled) return false;
    item->Action->trigger();
    return true;
}

} // namespace lw
