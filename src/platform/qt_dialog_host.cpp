// Dialog windows built from templates, and their controls' signals turned
// into the dialog's handler calls.
#include "platform/qt_dialog_host.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QFontMetrics>
#include <QFrame>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <cmath>
#include <cstdlib>

#include "platform/application.h"
#include "platform/qt_window_host.h"

namespace lw {

namespace {

Qt::Alignment AlignmentOf(TTextAlign align) {
    switch (align) {
    case TTextAlign::Left:
        return Qt::AlignLeft | Qt::AlignVCenter;
    case TTextAlign::Centre:
        return Qt::AlignHCenter | Qt::AlignVCenter;
    case TTextAlign::Right:
        return Qt::AlignRight | Qt::AlignVCenter;
    }
    return Qt::AlignLeft | Qt::AlignVCenter;
}

// An owner-drawn control: shows its bitmap; the left button's press, moves
// and release go to the host, which makes clicks and drags of them.
class TOwnerDrawView : public TScreenView {
public:
    TOwnerDrawView(QWidget* parent, const TBitmap* bitmap, TDialogHost* host, int32_t id)
        : TScreenView(parent, bitmap), host_(host), id_(id) {}

protected:
    void mousePressEvent(QMouseEvent* e) override {
        e->accept();
        if (e->button() == Qt::LeftButton) host_->ItemPressed(id_, PointOf(e));
    }
    void mouseMoveEvent(QMouseEvent* e) override {
        e->accept();
        if (e->buttons() & Qt::LeftButton) host_->ItemMoved(id_, PointOf(e));
    }
    void mouseReleaseEvent(QMouseEvent* e) override {
        e->accept();
        if (e->button() == Qt::LeftButton) host_->ItemReleased(id_, PointOf(e));
    }

private:
    static TPoint PointOf(const QMouseEvent* e) {
        const QPoint at = e->position().toPoint();
        return {at.x(), at.y()};
    }
    TDialogHost* host_;
    int32_t id_;
};

// A list box: Home and End go to the first and the last item also while no
// item is current yet (Qt's list would take the first item for any key then).
class TListBox : public QListWidget {
public:
    using QListWidget::QListWidget;

protected:
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override {
        if (count() > 0 && (action == MoveHome || action == MoveEnd))
            return model()->index(action == MoveHome ? 0 : count() - 1, 0);
        return QListWidget::moveCursor(action, modifiers);
    }
};

// A radio button: the arrow keys move the choice within its group.
class TRadioButton : public QRadioButton {
public:
    TRadioButton(const QString& text, QWidget* parent, TDialogHost* host, int32_t id)
        : QRadioButton(text, parent), host_(host), id_(id) {}

protected:
    void keyPressEvent(QKeyEvent* e) override {
        switch (e->key()) {
        case Qt::Key_Down:
        case Qt::Key_Right:
            host_->StepRadio(id_, 1);
            return;
        case Qt::Key_Up:
        case Qt::Key_Left:
            host_->StepRadio(id_, -1);
            return;
        default:
            QRadioButton::keyPressEvent(e);
        }
    }

private:
    TDialogHost* host_;
    int32_t id_;
};

// Items of a list box with owner-drawn items are drawn by the dialog.
class TOwnerDrawDelegate : public QStyledItemDelegate {
public:
    TOwnerDrawDelegate(QObject* parent, TDialogHost* host, int32_t id, int32_t itemHeight)
        : QStyledItemDelegate(parent), host_(host), id_(id), itemHeight_(itemHeight) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        if (!host_->Alive()) return;
        TBitmap item(option.rect.width(), option.rect.height(), kPixelWhite);
        const bool selected = (option.state & QStyle::State_Selected) != 0;
        host_->Dialog().DrawListItem(id_, index.row(), item, selected);
        painter->drawImage(option.rect.topLeft(), ImageOfBitmap(item));
    }
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        QSize size = QStyledItemDelegate::sizeHint(option, index);
        if (itemHeight_ > 0) size.setHeight(itemHeight_);
        return size;
    }

private:
    TDialogHost* host_;
    int32_t id_;
    int32_t itemHeight_;
};

} // namespace

QFont DialogFont() {
    QFont font = QApplication::font();
    font.setPixelSize(12);
    return font;
}

// ---- TDialogWidget --------------------------------------------------------------

TDialogWidget::TDialogWidget(QWidget* parent, TDialogHost* host) : QDialog(parent), host_(host) {}

void TDialogWidget::reject() {
    if (host_ != nullptr) host_->Escape();
}

void TDialogWidget::keyPressEvent(QKeyEvent* e) {
    if (host_ == nullptr) return;
    switch (e->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        host_->Enter();
        return;
    case Qt::Key_Escape:
        host_->Escape();
        return;
    default:
        QDialog::keyPressEvent(e);
    }
}

void TDialogWidget::closeEvent(QCloseEvent* e) {
    e->ignore(); // the close box cancels, through the dialog's own handling
    if (host_ != nullptr) host_->Escape();
}

// ---- TDialogHost -------------------------------------------------------------------

TDialogHost::TDialogHost(TDialog& dialog) : dialog_(dialog) {}

TDialogHost::~TDialogHost() {
    Tear();
}

QRect TDialogHost::ToPixels(const TRect& r) const {
    if (!dialog_.Template().DialogUnits) return QRect(r.Left, r.Top, r.Width(), r.Height());
    const int left = static_cast<int>(std::lround(r.Left * unitX_));
    const int top = static_cast<int>(std::lround(r.Top * unitY_));
    const int right = static_cast<int>(std::lround(r.Right * unitX_));
    const int bottom = static_cast<int>(std::lround(r.Bottom * unitY_));
    return QRect(left, top, right - left, bottom - top);
}

bool TDialogHost::Build() {
    if (!EnsureWidgetApplication()) return false;
    const TDialogTemplate& t = dialog_.Template();
    QWidget* parent = nullptr;
    if (TWindow* p = dialog_.Parent(); p != nullptr && p->Host() != nullptr) {
        if (QWidget* outer = p->Host()->Outer()) parent = outer->window();
    }
    widget_ = new TDialogWidget(parent, this);
    widget_->setFont(DialogFont());
    widget_->setWindowTitle(QString::fromStdString(t.Caption));
    widget_->setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    if (!t.CloseBox) widget_->setWindowFlag(Qt::WindowCloseButtonHint, false);
    // Dialog units from the dialog font, as Windows takes them: a quarter of
    // the average character width, an eighth of the height.
    const QFontMetrics metrics(widget_->font());
    const QString alphabet = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
    unitX_ = (metrics.horizontalAdvance(alphabet) / 52.0) / 4.0;
    unitY_ = metrics.height() / 8.0;
    const QRect client = ToPixels({0, 0, t.Width, t.Height});
    widget_->setFixedSize(client.width(), client.height());

    controls_.clear();
    controls_.reserve(t.Controls.size());
    int32_t group = -1;
    bool lastWasRadio = false;
    for (const TControlTemplate& c : t.Controls) {
        TControl control;
        control.Template = c;
        if (c.Kind == TControlKind::RadioButton) {
            if (!lastWasRadio || c.Group) ++group;
            control.Group = group;
            lastWasRadio = true;
        } else {
            lastWasRadio = false;
        }
        controls_.push_back(std::move(control));
    }
    for (TControl& control : controls_) {
        QWidget* w = MakeControl(control, ToPixels(control.Template.Bounds));
        control.Widget = w;
        w->setEnabled(!control.Template.Disabled);
        if (control.Template.Hidden) w->hide();
    }
    return true;
}

QWidget* TDialogHost::MakeControl(TControl& control, const QRect& pixels) {
    const TControlTemplate& t = control.Template;
    const int32_t id = t.Id;
    const QString text = QString::fromStdString(t.Text);
    QWidget* w = nullptr;
    switch (t.Kind) {
    case TControlKind::PushButton: {
        auto* b = new QPushButton(text, widget_);
        b->setAutoDefault(false);
        b->setDefault(t.Default);
        QObject::connect(b, &QPushButton::clicked, b, [this, id]() { Notify(id, BN_CLICKED); });
        w = b;
        break;
    }
    case TControlKind::RadioButton: {
        auto* b = new TRadioButton(text, widget_, this, id);
        b->setAutoExclusive(false); // groups are ours (template order)
        TControl* self = &control;
        QObject::connect(b, &QRadioButton::clicked, b, [this, self, b]() {
            // A radio button clicked is checked, and the rest of its group not.
            b->setChecked(true);
            for (TControl& other : controls_)
                if (&other != self && other.Group == self->Group && other.Widget)
                    static_cast<QRadioButton*>(other.Widget.data())->setChecked(false);
            Notify(self->Template.Id, BN_CLICKED);
        });
        w = b;
        break;
    }
    case TControlKind::CheckBox: {
        auto* b = new QCheckBox(text, widget_);
        QObject::connect(b, &QCheckBox::clicked, b, [this, id]() { Notify(id, BN_CLICKED); });
        w = b;
        break;
    }
    case TControlKind::Static: {
        auto* l = new QLabel(WithoutMnemonics(t.Text), widget_);
        l->setTextFormat(Qt::PlainText);
        l->setAlignment(AlignmentOf(t.Align));
        w = l;
        break;
    }
    case TControlKind::Edit: {
        auto* e = new QLineEdit(text, widget_);
        if (t.MaxLength > 0) e->setMaxLength(t.MaxLength);
        if (t.Numeric)
            e->setValidator(new QRegularExpressionValidator(QRegularExpression("[0-9]*"), e));
        e->setAlignment(AlignmentOf(t.Align));
        QObject::connect(e, &QLineEdit::textChanged, e, [this, id]() { Notify(id, EN_CHANGE); });
        w = e;
        break;
    }
    case TControlKind::ListBox: {
        auto* l = new TListBox(widget_);
        l->setSelectionMode(QAbstractItemView::SingleSelection);
        l->setSortingEnabled(t.Sorted);
        if (t.OwnerDrawItems) {
            l->setItemDelegate(new TOwnerDrawDelegate(l, this, id, t.ItemHeight));
            if (t.ItemHeight > 0) l->setUniformItemSizes(true);
        }
        QObject::connect(l, &QListWidget::itemSelectionChanged, l,
                         [this, id]() { Notify(id, LBN_SELCHANGE); });
        QObject::connect(l, &QListWidget::itemDoubleClicked, l,
                         [this, id]() { Notify(id, LBN_DBLCLK); });
        w = l;
        break;
    }
    case TControlKind::GroupBox:
        w = new QGroupBox(WithoutMnemonics(t.Text), widget_);
        break;
    case TControlKind::HorizontalRule:
    case TControlKind::VerticalRule: {
        auto* f = new QFrame(widget_);
        f->setFrameShape(t.Kind == TControlKind::HorizontalRule ? QFrame::HLine : QFrame::VLine);
        f->setFrameShadow(QFrame::Sunken);
        w = f;
        break;
    }
    case TControlKind::HorizontalScrollBar:
    case TControlKind::VerticalScrollBar: {
        auto* s = new QScrollBar(
            t.Kind == TControlKind::HorizontalScrollBar ? Qt::Horizontal : Qt::Vertical, widget_);
        s->setRange(t.Min, std::max(t.Min, t.Max));
        s->setSingleStep(std::max(t.LineStep, 1));
        s->setPageStep(std::max(t.PageStep, 1));
        s->setTracking(true);
        QObject::connect(s, &QAbstractSlider::actionTriggered, s, [this, s, id](int action) {
            if (action == QAbstractSlider::SliderNoAction) return;
            // The slider moves by itself, then the dialog hears of it.
            const QSignalBlocker block(s);
            s->setValue(s->sliderPosition());
            if (!Suppress)
                Dispatch(
                    [&] { dialog_.ScrollBar(id, ScrollCodeOfSliderAction(action), s->value()); });
        });
        QObject::connect(s, &QAbstractSlider::sliderReleased, s, [this, s, id]() {
            if (Suppress) return;
            Dispatch([&] {
                dialog_.ScrollBar(id, SB_THUMBPOSITION, s->value());
                dialog_.ScrollBar(id, SB_ENDSCROLL, s->value());
            });
        });
        w = s;
        break;
    }
    case TControlKind::OwnerDraw: {
        control.Bitmap = std::make_unique<TBitmap>(pixels.width(), pixels.height(), kPixelWhite);
        w = new TOwnerDrawView(widget_, control.Bitmap.get(), this, id);
        break;
    }
    case TControlKind::Picture: {
        auto* l = new QLabel(widget_);
        l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        w = l;
        break;
    }
    }
    w->setGeometry(pixels);
    return w;
}

void TDialogHost::Tear() {
    if (widget_) {
        widget_->Detach();
        widget_->hide();
        widget_->deleteLater();
    }
    widget_.clear();
    controls_.clear();
}

TControl* TDialogHost::Find(int32_t id) {
    if (!widget_) return nullptr;
    for (TControl& c : controls_)
        if (c.Template.Id == id && c.Widget) return &c;
    return nullptr;
}

const TControl* TDialogHost::Find(int32_t id) const {
    return const_cast<TDialogHost*>(this)->Find(id);
}

void TDialogHost::Notify(int32_t id, int32_t code) {
    if (Suppress || !widget_) return;
    Dispatch([&] { dialog_.Command(id, code); });
}

void TDialogHost::ItemPressed(int32_t id, TPoint at) {
    pressedItem_ = id;
    pressedAt_ = at;
    dragging_ = false;
}

void TDialogHost::ItemMoved(int32_t id, TPoint at) {
    if (id != pressedItem_ || Suppress || !widget_) return;
    if (!dragging_ && std::abs(at.X - pressedAt_.X) + std::abs(at.Y - pressedAt_.Y) <
                          QApplication::startDragDistance())
        return;
    dragging_ = true;
    Dispatch([&] { dialog_.ItemDrag(id, pressedAt_, at, false); });
}

void TDialogHost::ItemReleased(int32_t id, TPoint at) {
    if (id != pressedItem_) return;
    pressedItem_ = -1;
    if (Suppress || !widget_) return;
    if (dragging_) {
        dragging_ = false;
        Dispatch([&] { dialog_.ItemDrag(id, pressedAt_, at, true); });
        return;
    }
    dialog_.clickPoint_ = pressedAt_;
    Notify(id, BN_CLICKED);
}

void TDialogHost::Enter() {
    if (!widget_) return;
    // The focused push button, else the default one, else IDOK.
    if (auto* focused = qobject_cast<QPushButton*>(widget_->focusWidget())) {
        if (focused->isEnabled()) {
            focused->click();
            return;
        }
    }
    for (TControl& c : controls_) {
        if (c.Template.Kind == TControlKind::PushButton && c.Template.Default && c.Widget &&
            c.Widget->isEnabled()) {
            static_cast<QPushButton*>(c.Widget.data())->click();
            return;
        }
    }
    Notify(IDOK, BN_CLICKED);
}

void TDialogHost::StepRadio(int32_t id, int step) {
    const TControl* from = Find(id);
    if (!from) return;
    std::vector<TControl*> group;
    size_t at = 0;
    for (TControl& c : controls_) {
        if (c.Template.Kind != TControlKind::RadioButton || c.Group != from->Group) continue;
        if (&c == from) at = group.size();
        if (&c == from || (c.Widget && c.Widget->isEnabled() && !c.Widget->isHidden()))
            group.push_back(&c);
    }
    if (group.size() < 2) return;
    const auto n = static_cast<long>(group.size());
    TControl* next = group[static_cast<size_t>(((static_cast<long>(at) + step) % n + n) % n)];
    next->Widget->setFocus(Qt::TabFocusReason);
    static_cast<QRadioButton*>(next->Widget.data())->click();
}

void TDialogHost::Escape() {
    Notify(IDCANCEL, BN_CLICKED);
}

void TDialogHost::DrawOwnerDrawn(TControl& control) {
    if (!control.Bitmap || !control.Widget) return;
    Dispatch([&] { dialog_.DrawItem(control.Template.Id, *control.Bitmap); });
    static_cast<TScreenView*>(control.Widget.data())->RefreshAll();
}

void TDialogHost::NotifyPaletteChanged(const void* sender) {
    dialog_.PaletteChanged(sender);
}

void TDialogHost::SyncScreens() {
    for (TControl& c : controls_)
        if (c.Bitmap && c.Widget) static_cast<TScreenView*>(c.Widget.data())->Sync();
}

void TDialogHost::RefreshScreens() {
    for (TControl& c : controls_) {
        if (!c.Widget) continue;
        if (c.Bitmap) static_cast<TScreenView*>(c.Widget.data())->RefreshAll();
        if (c.Template.Kind == TControlKind::Picture && !c.Picture.Empty())
            static_cast<QLabel*>(c.Widget.data())
                ->setPixmap(QPixmap::fromImage(ImageOfBitmap(c.Picture)));
        if (c.Template.Kind == TControlKind::ListBox && c.Template.OwnerDrawItems)
            static_cast<QListWidget*>(c.Widget.data())->viewport()->update();
    }
}

} // namespace lw
