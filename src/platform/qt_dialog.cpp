// TDialog's operations on its host.
#include <QAbstractButton>
#include <QApplication>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QScrollBar>

#include "platform/core/text_rasteriser.h"
#include "platform/modal.h"
#include "platform/qt_dialog_host.h"
#include "platform/qt_window_host.h"

namespace lw {

namespace {

// Changes made by the program do not notify the dialog.
class TQuiet {
public:
    explicit TQuiet(TDialogHost* host) : host_(host), was_(host->Suppress) {
        host_->Suppress = true;
    }
    ~TQuiet() { host_->Suppress = was_; }

private:
    TDialogHost* host_;
    bool was_;
};

template <class W> W* As(TControl* c) {
    return c != nullptr ? qobject_cast<W*>(c->Widget.data()) : nullptr;
}

} // namespace

int32_t& ModalDepthRef();

TDialog::TDialog(TWindow* parent, TDialogTemplate tmpl)
    : parent_(parent), template_(std::move(tmpl)) {}

TDialog::~TDialog() {
    Destroy();
}

int32_t TDialog::Execute() {
    ++ModalDepthRef();
    const int32_t result = ModalRunner().RunDialog(*this);
    --ModalDepthRef();
    return result;
}

bool TDialog::Create() {
    if (IsCreated()) return true;
    host_ = std::make_unique<TDialogHost>(*this);
    if (!host_->Build()) {
        host_.reset();
        return false;
    }
    RegisterScreenOwner(host_.get());
    Dispatch([&] { SetupWindow(); });
    if (!IsCreated()) return false;
    for (TControl& c : host_->Controls())
        if (c.Template.Kind == TControlKind::OwnerDraw) host_->DrawOwnerDrawn(c);
    return true;
}

bool TDialog::IsCreated() const {
    return host_ != nullptr && host_->Alive();
}

void TDialog::Show(TShow how) {
    if (!IsCreated()) return;
    QDialog* w = host_->Widget();
    switch (how) {
    case TShow::Hide:
        w->hide();
        break;
    case TShow::Show:
        w->setAttribute(Qt::WA_ShowWithoutActivating, false);
        w->show();
        w->raise();
        w->activateWindow();
        break;
    case TShow::ShowNoActivate:
        w->setAttribute(Qt::WA_ShowWithoutActivating, true);
        w->show();
        w->raise();
        break;
    }
}

bool TDialog::IsVisible() const {
    return IsCreated() && !host_->Widget()->isHidden();
}

void TDialog::Destroy() {
    if (host_ == nullptr) return;
    UnregisterScreenOwner(host_.get());
    host_->Tear();
    host_.reset();
    running_ = false;
}

void TDialog::Move(const TRect& bounds) {
    if (!IsCreated()) return;
    QDialog* w = host_->Widget();
    w->move(bounds.Left, bounds.Top);
    w->setFixedSize(std::max(bounds.Width(), 1), std::max(bounds.Height(), 1));
}

TRect TDialog::WindowRect() const {
    if (!IsCreated()) return {};
    const QRect g = host_->Widget()->frameGeometry();
    return TRect::FromSize(g.x(), g.y(), g.width(), g.height());
}

std::string TDialog::Caption() const {
    return template_.Caption;
}

void TDialog::EndDialog(int32_t result) {
    result_ = result;
    running_ = false;
    if (!IsCreated()) return;
    if (host_->InExec)
        host_->Widget()->done(result); // leaves the nested loop
    else
        host_->Widget()->hide();
}

void TDialog::Ok() {
    if (CanClose()) EndDialog(IDOK);
}

void TDialog::Cancel() {
    EndDialog(IDCANCEL);
}

void TDialog::Command(int32_t id, int32_t notify) {
    if (notify != BN_CLICKED) return;
    if (id == IDOK)
        Ok();
    else if (id == IDCANCEL)
        Cancel();
}

// ---- controls ----------------------------------------------------------------------

bool TDialog::HasControl(int32_t id) const {
    return host_ != nullptr && host_->Find(id) != nullptr;
}

std::string TDialog::GetText(int32_t id) const {
    TControl* c = host_ != nullptr ? const_cast<TDialogHost*>(host_.get())->Find(id) : nullptr;
    if (c == nullptr) return {};
    if (auto* e = As<QLineEdit>(c)) return e->text().toStdString();
    if (auto* l = As<QListWidget>(c)) {
        const int32_t sel = ListSelection(id);
        return sel >= 0 ? l->item(sel)->text().toStdString() : std::string();
    }
    return c->Template.Text;
}

void TDialog::SetText(int32_t id, const std::string& text) {
    TControl* c = host_ != nullptr ? host_->Find(id) : nullptr;
    if (c == nullptr) return;
    TQuiet quiet(host_.get());
    c->Template.Text = text;
    if (auto* e = As<QLineEdit>(c)) {
        // A design's texts may be 8-bit (Windows-1252): read as everywhere else.
        const std::u32string decoded = DecodeText(text);
        e->setText(
            QString::fromUcs4(decoded.data(), qsizetype(decoded.size()))); // maxLength cuts it
        c->Template.Text = e->text().toStdString();
    } else if (auto* b = As<QAbstractButton>(c)) {
        b->setText(QString::fromStdString(text));
    } else if (auto* l = As<QLabel>(c)) {
        l->setText(WithoutMnemonics(text));
    } else if (auto* g = qobject_cast<QGroupBox*>(c->Widget.data())) {
        g->setTitle(WithoutMnemonics(text));
    }
}

bool TDialog::GetCheck(int32_t id) const {
    TControl* c = host_ != nullptr ? const_cast<TDialogHost*>(host_.get())->Find(id) : nullptr;
    auto* b = As<QAbstractButton>(c);
    return b != nullptr && b->isCheckable() && b->isChecked();
}

void TDialog::SetCheck(int32_t id, bool checked) {
    TControl* c = host_ != nullptr ? host_->Find(id) : nullptr;
    auto* b = As<QAbstractButton>(c);
    if (b == nullptr || !b->isCheckable()) return;
    TQuiet quiet(host_.get());
    b->setChecked(checked);
    if (checked && c->Template.Kind == TControlKind::RadioButton) {
        for (TControl& other : host_->Controls())
            if (&other != c && other.Group == c->Group && other.Widget)
                static_cast<QAbstractButton*>(other.Widget.data())->setChecked(false);
    }
}

void TDialog::EnableControl(int32_t id, bool enabled) {
    if (TControl* c = host_ != nullptr ? host_->Find(id) : nullptr) c->Widget->setEnabled(enabled);
}

bool TDialog::IsControlEnabled(int32_t id) const {
    const TControl* c = host_ != nullptr ? host_->Find(id) : nullptr;
    return c != nullptr && c->Widget->isEnabled();
}

void TDialog::ShowControl(int32_t id, bool shown) {
    if (TControl* c = host_ != nullptr ? host_->Find(id) : nullptr) c->Widget->setVisible(shown);
}

bool TDialog::IsControlShown(int32_t id) const {
    const TControl* c = host_ != nullptr ? host_->Find(id) : nullptr;
    return c != nullptr && !c->Widget->isHidden();
}

void TDialog::SetFocus(int32_t id) {
    if (TControl* c = host_ != nullptr ? host_->Find(id) : nullptr)
        c->Widget->setFocus(Qt::OtherFocusReason);
}

int32_t TDialog::FocusedControl() const {
    if (!IsCreated()) return -1;
    const QWidget* focus = host_->Widget()->focusWidget();
    for (const TControl& c : const_cast<TDialogHost*>(host_.get())->Controls())
        if (c.Widget && c.Widget == focus) return c.Template.Id;
    return -1;
}

void TDialog::ListClear(int32_t id) {
    if (auto* l = As<QListWidget>(host_ != nullptr ? host_->Find(id) : nullptr)) {
        TQuiet quiet(host_.get());
        l->clear();
    }
}

int32_t TDialog::ListAdd(int32_t id, const std::string& text) {
    auto* l = As<QListWidget>(host_ != nullptr ? host_->Find(id) : nullptr);
    if (l == nullptr) return -1;
    TQuiet quiet(host_.get());
    auto* item = new QListWidgetItem(QString::fromStdString(text));
    l->addItem(item); // a sorted list puts it in its place
    return l->row(item);
}

int32_t TDialog::ListCount(int32_t id) const {
    auto* l = As<QListWidget>(host_ != nullptr ? const_cast<TDialogHost*>(host_.get())->Find(id)
                                               : nullptr);
    return l != nullptr ? l->count() : 0;
}

std::string TDialog::ListText(int32_t id, int32_t index) const {
    auto* l = As<QListWidget>(host_ != nullptr ? const_cast<TDialogHost*>(host_.get())->Find(id)
                                               : nullptr);
    if (l == nullptr || index < 0 || index >= l->count()) return {};
    return l->item(index)->text().toStdString();
}

void TDialog::ListSelect(int32_t id, int32_t index) {
    auto* l = As<QListWidget>(host_ != nullptr ? host_->Find(id) : nullptr);
    if (l == nullptr) return;
    TQuiet quiet(host_.get());
    if (index < 0 || index >= l->count()) {
        l->clearSelection();
        l->setCurrentRow(-1);
    } else {
        l->setCurrentRow(index);
        l->scrollToItem(l->item(index));
    }
}

int32_t TDialog::ListSelection(int32_t id) const {
    auto* l = As<QListWidget>(host_ != nullptr ? const_cast<TDialogHost*>(host_.get())->Find(id)
                                               : nullptr);
    if (l == nullptr) return -1;
    const QList<QListWidgetItem*> selected = l->selectedItems();
    return selected.isEmpty() ? -1 : l->row(selected.front());
}

void TDialog::SetScrollRange(int32_t id, int32_t min, int32_t max) {
    if (auto* s = As<QScrollBar>(host_ != nullptr ? host_->Find(id) : nullptr)) {
        const QSignalBlocker block(s);
        s->setRange(min, std::max(min, max));
    }
}

void TDialog::SetScrollPos(int32_t id, int32_t pos) {
    if (auto* s = As<QScrollBar>(host_ != nullptr ? host_->Find(id) : nullptr)) {
        const QSignalBlocker block(s);
        s->setValue(pos);
    }
}

int32_t TDialog::GetScrollPos(int32_t id) const {
    auto* s = As<QScrollBar>(host_ != nullptr ? const_cast<TDialogHost*>(host_.get())->Find(id)
                                              : nullptr);
    return s != nullptr ? s->value() : 0;
}

void TDialog::InvalidateControl(int32_t id) {
    if (!IsCreated()) return;
    for (TControl& c : host_->Controls()) {
        if (id != -1 && c.Template.Id != id) continue;
        if (!c.Widget) continue;
        if (c.Template.Kind == TControlKind::OwnerDraw) host_->DrawOwnerDrawn(c);
        if (auto* l = qobject_cast<QListWidget*>(c.Widget.data())) l->viewport()->update();
    }
}

const TBitmap* TDialog::ControlBitmap(int32_t id) const {
    const TControl* c = host_ != nullptr ? host_->Find(id) : nullptr;
    return c != nullptr ? c->Bitmap.get() : nullptr;
}

void TDialog::SetPicture(int32_t id, const TBitmap& picture) {
    TControl* c = host_ != nullptr ? host_->Find(id) : nullptr;
    auto* l = As<QLabel>(c);
    if (l == nullptr || c->Template.Kind != TControlKind::Picture) return;
    c->Picture = picture;
    l->setPixmap(QPixmap::fromImage(ImageOfBitmap(picture)));
}

// ---- acting as the user ------------------------------------------------------------

void TDialog::Click(int32_t id) {
    TControl* c = host_ != nullptr ? host_->Find(id) : nullptr;
    if (c == nullptr || !c->Widget->isEnabled()) return;
    if (auto* b = As<QAbstractButton>(c))
        b->click();
    else if (c->Template.Kind == TControlKind::OwnerDraw)
        host_->Notify(id, BN_CLICKED);
}

namespace {

TControl* EnabledOwnerDrawn(TDialogHost* host, int32_t id) {
    TControl* c = host != nullptr ? host->Find(id) : nullptr;
    if (c == nullptr || !c->Widget->isEnabled() || c->Template.Kind != TControlKind::OwnerDraw)
        return nullptr;
    return c;
}

} // namespace

void TDialog::PressAt(int32_t id, TPoint at) {
    if (EnabledOwnerDrawn(host_.get(), id) != nullptr) host_->ItemPressed(id, at);
}

void TDialog::MoveTo(int32_t id, TPoint at) {
    if (EnabledOwnerDrawn(host_.get(), id) != nullptr) host_->ItemMoved(id, at);
}

void TDialog::ReleaseAt(int32_t id, TPoint at) {
    if (EnabledOwnerDrawn(host_.get(), id) != nullptr) host_->ItemReleased(id, at);
}

void TDialog::ClickAt(int32_t id, TPoint at) {
    PressAt(id, at);
    ReleaseAt(id, at);
}

void TDialog::DragAt(int32_t id, TPoint from, TPoint to) {
    PressAt(id, from);
    MoveTo(id, {(from.X + to.X) / 2, (from.Y + to.Y) / 2});
    MoveTo(id, to);
    ReleaseAt(id, to);
}

void TDialog::TypeText(int32_t id, const std::string& text) {
    auto* e = As<QLineEdit>(host_ != nullptr ? host_->Find(id) : nullptr);
    if (e == nullptr || !e->isEnabled()) return;
    e->setFocus(Qt::OtherFocusReason);
    if (!e->text().isEmpty()) e->clear();
    const QString typed = QString::fromStdString(text);
    for (QChar ch : typed)
        e->insert(QString(ch));
}

void TDialog::ChooseListItem(int32_t id, int32_t index) {
    auto* l = As<QListWidget>(host_ != nullptr ? host_->Find(id) : nullptr);
    if (l == nullptr || !l->isEnabled() || index < 0 || index >= l->count()) return;
    l->setCurrentRow(index);
}

void TDialog::DoubleClickListItem(int32_t id, int32_t index) {
    auto* l = As<QListWidget>(host_ != nullptr ? host_->Find(id) : nullptr);
    if (l == nullptr || !l->isEnabled() || index < 0 || index >= l->count()) return;
    l->setCurrentRow(index);
    emit l->itemDoubleClicked(l->item(index));
}

void TDialog::UserScroll(int32_t id, TScrollCode code, int32_t pos) {
    auto* s = As<QScrollBar>(host_ != nullptr ? host_->Find(id) : nullptr);
    if (s == nullptr || !s->isEnabled()) return;
    switch (code) {
    case SB_LINEUP:
        s->triggerAction(QAbstractSlider::SliderSingleStepSub);
        break;
    case SB_LINEDOWN:
        s->triggerAction(QAbstractSlider::SliderSingleStepAdd);
        break;
    case SB_PAGEUP:
        s->triggerAction(QAbstractSlider::SliderPageStepSub);
        break;
    case SB_PAGEDOWN:
        s->triggerAction(QAbstractSlider::SliderPageStepAdd);
        break;
    case SB_TOP:
        s->triggerAction(QAbstractSlider::SliderToMinimum);
        break;
    case SB_BOTTOM:
        s->triggerAction(QAbstractSlider::SliderToMaximum);
        break;
    case SB_THUMBTRACK:
        s->setSliderDown(true);
        s->setSliderPosition(pos);
        break;
    case SB_THUMBPOSITION:
        s->setSliderDown(true);
        s->setSliderPosition(pos);
        s->setSliderDown(false);
        break;
    case SB_ENDSCROLL:
        Dispatch([&] { ScrollBar(id, SB_ENDSCROLL, s->value()); });
        break;
    }
}

void TDialog::PressEnter() {
    if (IsCreated()) host_->Enter();
}

void TDialog::PressEscape() {
    if (IsCreated()) host_->Escape();
}

void TDialog::PressKey(int32_t id, int32_t key, uint32_t keyState) {
    TControl* c = host_ != nullptr ? host_->Find(id) : nullptr;
    if (c == nullptr || c->Widget == nullptr) return;
    Qt::KeyboardModifiers mods;
    if (keyState & MK_SHIFT) mods |= Qt::ShiftModifier;
    if (keyState & MK_CONTROL) mods |= Qt::ControlModifier;
    if (keyState & MK_ALT) mods |= Qt::AltModifier;
    QKeyEvent press(QEvent::KeyPress, QtKeyOfVirtualKey(key), mods);
    QKeyEvent release(QEvent::KeyRelease, QtKeyOfVirtualKey(key), mods);
    QApplication::sendEvent(c->Widget, &press);
    QApplication::sendEvent(c->Widget, &release);
}

} // namespace lw
