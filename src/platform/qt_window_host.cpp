// The widgets behind a TWindow and the conversion of their events into the
// window's handler calls.
#include "platform/qt_window_host.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGridLayout>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenuBar>
#include <QMouseEvent>
#include <QResizeEvent>
#include <QScreen>
#include <QStyle>
#include <QWheelEvent>
#include <cstring>

#include "platform/application.h"

namespace lw {

namespace {

class TMouseMessageEvent : public QEvent {
public:
    TMouseMessageEvent(TMouseMessage msg, QPoint point, uint32_t keys, bool synthetic)
        : QEvent(static_cast<QEvent::Type>(kMouseMessageEvent)), Msg(msg), Point(point), Keys(keys),
          Synthetic(synthetic) {}
    TMouseMessage Msg;
    QPoint Point; // client point, or for a synthetic move the global point
    uint32_t Keys;
    bool Synthetic;
};

class TUserMessageEvent : public QEvent {
public:
    TUserMessageEvent(int32_t msg, int64_t w, int64_t l)
        : QEvent(static_cast<QEvent::Type>(kUserMessageEvent)), Msg(msg), WParam(w), LParam(l) {}
    int32_t Msg;
    int64_t WParam;
    int64_t LParam;
};

} // namespace

TScrollCode ScrollCodeOfSliderAction(int action) {
    switch (action) {
    case QAbstractSlider::SliderSingleStepSub:
        return SB_LINEUP;
    case QAbstractSlider::SliderSingleStepAdd:
        return SB_LINEDOWN;
    case QAbstractSlider::SliderPageStepSub:
        return SB_PAGEUP;
    case QAbstractSlider::SliderPageStepAdd:
        return SB_PAGEDOWN;
    case QAbstractSlider::SliderToMinimum:
        return SB_TOP;
    case QAbstractSlider::SliderToMaximum:
        return SB_BOTTOM;
    default:
        return SB_THUMBTRACK;
    }
}

QEvent* MakeMouseMessageEvent(TMouseMessage msg, QPoint point, uint32_t keys, bool synthetic) {
    return new TMouseMessageEvent(msg, point, keys, synthetic);
}

QEvent* MakeUserMessageEvent(int32_t msg, int64_t w, int64_t l) {
    return new TUserMessageEvent(msg, w, l);
}

Qt::CursorShape QtCursorOf(TCursorShape shape) {
    switch (shape) {
    case TCursorShape::Arrow:
        return Qt::ArrowCursor;
    case TCursorShape::Wait:
        return Qt::WaitCursor;
    case TCursorShape::Cross:
        return Qt::CrossCursor;
    case TCursorShape::IBeam:
        return Qt::IBeamCursor;
    case TCursorShape::SizeNWSE:
        return Qt::SizeFDiagCursor;
    case TCursorShape::SizeNESW:
        return Qt::SizeBDiagCursor;
    case TCursorShape::SizeAll:
        return Qt::SizeAllCursor;
    }
    return Qt::ArrowCursor;
}

// ---- TClientWidget -------------------------------------------------------------

TClientWidget::TClientWidget(QWidget* parent, TWindowHost* host, const TBitmap* screen)
    : TScreenView(parent, screen), host_(host) {
    setMouseTracking(true);
}

bool TClientWidget::event(QEvent* e) {
    switch (static_cast<int>(e->type())) {
    case kPaintRequestEvent:
        CountedEventDone(this);
        if (host_ != nullptr) host_->PaintRequestArrived();
        return true;
    case kUserMessageEvent: {
        CountedEventDone(this);
        auto* m = static_cast<TUserMessageEvent*>(e);
        if (host_ != nullptr) host_->Window().SendMessage(m->Msg, m->WParam, m->LParam);
        return true;
    }
    case kMouseMessageEvent: {
        CountedEventDone(this);
        auto* m = static_cast<TMouseMessageEvent*>(e);
        if (host_ == nullptr) return true;
        if (!m->Synthetic) {
            host_->Window().SendMouseMessage(m->Msg, {m->Point.x(), m->Point.y()}, m->Keys);
            return true;
        }
        // The move that follows a pointer placed by the program goes where a
        // real move would: to the capturing window or the window under it.
        TWindow* target = GetCapture();
        if (target == nullptr) target = WindowFromPoint({m->Point.x(), m->Point.y()});
        if (target != nullptr && target->Host() != nullptr && target->Host()->Client() != nullptr) {
            const QPoint local = target->Host()->Client()->mapFromGlobal(m->Point);
            target->Host()->DeliverMouse(TMouseMessage::MouseMove, m->Point, local, m->Keys, true);
        }
        return true;
    }
    case QEvent::KeyPress:
    case QEvent::ShortcutOverride: {
        // Tab and Backtab are keys of the window, not focus moves.
        auto* k = static_cast<QKeyEvent*>(e);
        if (k->key() == Qt::Key_Tab || k->key() == Qt::Key_Backtab) {
            if (e->type() == QEvent::ShortcutOverride) {
                e->accept();
                return true;
            }
            keyPressEvent(k);
            return true;
        }
        break;
    }
    default:
        break;
    }
    return TScreenView::event(e);
}

void TClientWidget::mousePressEvent(QMouseEvent* e) {
    e->accept();
    if (host_ == nullptr) return;
    const uint32_t keys = KeyStateOf(e->buttons(), e->modifiers());
    TMouseMessage msg;
    // A press that Qt turns into a double-click event comes through that
    // event (Qt 6 sends the double click in place of the second press).
    if ((e->flags() & Qt::MouseEventCreatedDoubleClick) != 0) return;
    if (e->button() == Qt::LeftButton)
        msg = TMouseMessage::LButtonDown;
    else if (e->button() == Qt::RightButton)
        msg = TMouseMessage::RButtonDown;
    else
        return;
    if (host_->Window().Attr.AcceptFocus) setFocus(Qt::MouseFocusReason);
    host_->DeliverMouse(msg, e->globalPosition().toPoint(), e->position().toPoint(), keys, true);
}

void TClientWidget::mouseReleaseEvent(QMouseEvent* e) {
    e->accept();
    if (host_ == nullptr) return;
    const uint32_t keys = KeyStateOf(e->buttons(), e->modifiers());
    TMouseMessage msg;
    if (e->button() == Qt::LeftButton)
        msg = TMouseMessage::LButtonUp;
    else if (e->button() == Qt::RightButton)
        msg = TMouseMessage::RButtonUp;
    else
        return;
    host_->DeliverMouse(msg, e->globalPosition().toPoint(), e->position().toPoint(), keys, true);
}

void TClientWidget::mouseDoubleClickEvent(QMouseEvent* e) {
    // The second press of a double click: LButtonDblClk for a window that
    // wants double clicks, otherwise an ordinary press.
    e->accept();
    if (host_ == nullptr) return;
    TMouseMessage msg;
    if (e->button() == Qt::LeftButton)
        msg = host_->Window().Attr.DoubleClicks ? TMouseMessage::LButtonDblClk
                                                : TMouseMessage::LButtonDown;
    else if (e->button() == Qt::RightButton)
        msg = TMouseMessage::RButtonDown;
    else
        return;
    if (host_->Window().Attr.AcceptFocus) setFocus(Qt::MouseFocusReason);
    const uint32_t keys = KeyStateOf(e->buttons(), e->modifiers());
    host_->DeliverMouse(msg, e->globalPosition().toPoint(), e->position().toPoint(), keys, true);
}

void TClientWidget::mouseMoveEvent(QMouseEvent* e) {
    e->accept();
    if (host_ == nullptr) return;
    const uint32_t keys = KeyStateOf(e->buttons(), e->modifiers());
    host_->DeliverMouse(TMouseMessage::MouseMove, e->globalPosition().toPoint(),
                        e->position().toPoint(), keys, true);
}

void TClientWidget::wheelEvent(QWheelEvent* e) {
    // The window's own handler first; else the wheel works the window's
    // scroll bar (which reports a thumb move); a window without one hands it
    // to the window it lies over.
    e->ignore();
    if (host_ == nullptr) return;
    const bool horizontal = e->angleDelta().y() == 0 && e->angleDelta().x() != 0;
    const QPoint local = e->position().toPoint();
    const int32_t delta = horizontal ? e->angleDelta().x() : e->angleDelta().y();
    bool taken = false;
    Dispatch([&] {
        taken = host_->Window().MouseWheel({local.x(), local.y()}, delta, horizontal,
                                           KeyStateOf(e->buttons(), e->modifiers()));
    });
    if (taken) {
        e->accept();
        return;
    }
    QScrollBar* bar = host_->Bar(horizontal ? SB_HORZ : SB_VERT);
    if (bar != nullptr && !bar->isHidden()) {
        QApplication::sendEvent(bar, e);
        e->accept();
        return;
    }
    TWindow* parent = host_->Window().Parent();
    if (host_->Window().Attr.Kind == TWindowKind::Child && parent != nullptr &&
        parent->Host() != nullptr && parent->Host()->Client() != nullptr) {
        // At the same place on the screen, in the parent's coordinates.
        QWidget* below = parent->Host()->Client();
        QWheelEvent moved(below->mapFromGlobal(e->globalPosition()), e->globalPosition(),
                          e->pixelDelta(), e->angleDelta(), e->buttons(), e->modifiers(),
                          e->phase(), e->inverted(), e->source());
        QApplication::sendEvent(below, &moved);
        e->accept();
    }
}

void TClientWidget::keyPressEvent(QKeyEvent* e) {
    e->accept(); // never passed on to the window below
    if (host_ != nullptr) host_->DeliverKey(e, true);
}

void TClientWidget::keyReleaseEvent(QKeyEvent* e) {
    e->accept();
    if (host_ != nullptr) host_->DeliverKey(e, false);
}

void TClientWidget::resizeEvent(QResizeEvent* e) {
    TScreenView::resizeEvent(e);
    if (host_ != nullptr) host_->ClientResized(e->size().width(), e->size().height());
}

void TClientWidget::closeEvent(QCloseEvent* e) {
    e->ignore();
    if (host_ != nullptr) host_->CloseRequested();
}

// ---- TFrameWidget -------------------------------------------------------------

TFrameWidget::TFrameWidget(QWidget* parent, Qt::WindowFlags flags, TWindowHost* host)
    : QMainWindow(parent, flags), host_(host) {}

void TFrameWidget::closeEvent(QCloseEvent* e) {
    e->ignore(); // the close query decides; a window that closes is torn down
    if (host_ != nullptr) host_->CloseRequested();
}

void TFrameWidget::keyPressEvent(QKeyEvent* e) {
    e->accept();
    if (host_ != nullptr) host_->DeliverKey(e, true);
}

void TFrameWidget::keyReleaseEvent(QKeyEvent* e) {
    e->accept();
    if (host_ != nullptr) host_->DeliverKey(e, false);
}

void TFrameWidget::changeEvent(QEvent* e) {
    QMainWindow::changeEvent(e);
    if (e->type() == QEvent::ActivationChange && host_ != nullptr)
        host_->Activated(isActiveWindow());
}

// ---- TWindowHost ---------------------------------------------------------------

TWindowHost::TWindowHost(TWindow& window) : window_(window) {}

TWindowHost::~TWindowHost() {
    Tear();
}

QWidget* TWindowHost::Outer() const {
    if (frame_) return frame_;
    return client_;
}

bool TWindowHost::Build() {
    if (!EnsureWidgetApplication()) return false;
    const TWindowAttr& attr = window_.Attr;
    TWindow* parent = window_.Parent();
    TWindowHost* parentHost = parent != nullptr ? parent->Host() : nullptr;
    if (parent != nullptr && (parentHost == nullptr || parentHost->Client() == nullptr))
        return false;
    if (attr.Kind == TWindowKind::Child && parentHost == nullptr) return false;

    int32_t w = std::max(attr.Bounds.Width(), 0);
    int32_t h = std::max(attr.Bounds.Height(), 0);
    const int extent = QApplication::style()->pixelMetric(QStyle::PM_ScrollBarExtent);

    if (attr.Kind == TWindowKind::Child) {
        window_.screen_ = TBitmap(w, h, attr.BackgroundPixel);
        client_ = new TClientWidget(parentHost->Client(), this, &window_.screen_);
        client_->setGeometry(attr.Bounds.Left, attr.Bounds.Top, w, h);
        client_->hide();
    } else {
        QWidget* owner = parentHost != nullptr ? parentHost->Outer()->window() : nullptr;
        const Qt::WindowFlags flags = attr.Kind == TWindowKind::Tool ? Qt::Tool : Qt::Window;
        frame_ = new TFrameWidget(owner, flags, this);
        frame_->setWindowTitle(QString::fromStdString(attr.Title));
        auto* central = new QWidget(frame_);
        auto* grid = new QGridLayout(central);
        grid->setContentsMargins(0, 0, 0, 0);
        grid->setSpacing(0);
        if (attr.Menu) BuildMenu(*attr.Menu);
        int menuHeight = 0;
        if (attr.Menu) menuHeight = frame_->menuBar()->sizeHint().height();
        if (attr.FullScreen) {
            const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
            w = screen.width() - (attr.VScroll ? extent : 0);
            h = screen.height() - menuHeight - (attr.HScroll ? extent : 0);
        }
        window_.screen_ = TBitmap(w, h, attr.BackgroundPixel);
        client_ = new TClientWidget(central, this, &window_.screen_);
        client_->setMinimumSize(1, 1);
        client_->resize(w, h);
        grid->addWidget(client_, 0, 0);
        if (attr.HScroll) {
            hbar_ = new QScrollBar(Qt::Horizontal, central);
            grid->addWidget(hbar_, 1, 0);
            WireScrollBar(hbar_, SB_HORZ);
        }
        if (attr.VScroll) {
            vbar_ = new QScrollBar(Qt::Vertical, central);
            grid->addWidget(vbar_, 0, 1);
            WireScrollBar(vbar_, SB_VERT);
        }
        frame_->setCentralWidget(central);
        frame_->move(attr.Bounds.Left, attr.Bounds.Top);
        frame_->resize(w + (attr.VScroll ? extent : 0),
                       h + menuHeight + (attr.HScroll ? extent : 0));
    }
    client_->setFocusPolicy(attr.AcceptFocus ? Qt::ClickFocus : Qt::NoFocus);
    Cursor = attr.Cursor;
    client_->setCursor(QtCursorOf(attr.Cursor));
    return true;
}

void TWindowHost::WireScrollBar(QScrollBar* bar, TScrollBarSide side) {
    bar->setFocusPolicy(Qt::NoFocus);
    // Windows' default range, so that a new bar is shown.
    ScrollMin[side] = 0;
    ScrollMax[side] = 100;
    ApplyScrollRange(side);
    QObject::connect(bar, &QAbstractSlider::actionTriggered, bar, [this, bar, side](int action) {
        if (action == QAbstractSlider::SliderNoAction) return;
        const TScrollCode code = ScrollCodeOfSliderAction(action);
        int32_t pos = bar->sliderPosition();
        if (code != SB_THUMBTRACK) {
            // The bar does not move by itself: the window sets the position.
            bar->setSliderPosition(bar->value());
            pos = bar->value();
        }
        Dispatch(
            [&] { side == SB_HORZ ? window_.HScroll(code, pos) : window_.VScroll(code, pos); });
    });
    QObject::connect(bar, &QAbstractSlider::sliderReleased, bar, [this, bar, side]() {
        const int32_t pos = bar->sliderPosition();
        Dispatch([&] {
            if (side == SB_HORZ) {
                window_.HScroll(SB_THUMBPOSITION, pos);
                window_.HScroll(SB_ENDSCROLL, pos);
            } else {
                window_.VScroll(SB_THUMBPOSITION, pos);
                window_.VScroll(SB_ENDSCROLL, pos);
            }
        });
    });
}

void TWindowHost::ApplyScrollRange(TScrollBarSide side) {
    QScrollBar* bar = Bar(side);
    if (bar == nullptr) return;
    const QSignalBlocker block(bar);
    bar->setRange(ScrollMin[side], std::max(ScrollMin[side], ScrollMax[side]));
    bar->setPageStep(std::max(ScrollPage[side], 1));
    bar->setSingleStep(1);
    bar->setVisible(ScrollMax[side] > ScrollMin[side]);
}

void TWindowHost::Tear() {
    // Qt may already have deleted the widgets with a parent.
    if (client_) {
        client_->Detach();
        client_->releaseMouse();
    }
    if (frame_) frame_->Detach();
    QWidget* outer = Outer();
    if (outer != nullptr) {
        outer->hide();
        outer->deleteLater();
    }
    frame_.clear();
    client_.clear();
    hbar_.clear();
    vbar_.clear();
    menu_.clear();
    pending_ = {};
}

void TWindowHost::Invalidate(const TRect& rect, bool erase) {
    const TRect r = rect.Intersect(window_.ClientRect());
    if (r.IsEmpty() || !client_) return;
    pending_ = pending_.Union(r);
    pendingErase_ = pendingErase_ || erase;
    if (!paintPosted_) {
        // Painting comes after every other queued message, as WM_PAINT does.
        paintPosted_ = true;
        PostCounted(client_, new QEvent(static_cast<QEvent::Type>(kPaintRequestEvent)),
                    Qt::LowEventPriority);
    }
}

void TWindowHost::Validate() {
    pending_ = {};
    pendingErase_ = false;
}

void TWindowHost::OffsetPending(int32_t dx, int32_t dy) {
    if (pending_.IsEmpty()) return;
    pending_ = pending_.Offset(dx, dy).Intersect(window_.ClientRect());
    if (pending_.IsEmpty()) pending_ = {};
}

void TWindowHost::PaintRequestArrived() {
    paintPosted_ = false;
    RunPaint();
}

void TWindowHost::RunPaint() {
    // A screen that could not follow the last resize for lack of memory
    // tries again.
    if (client_ && (client_->width() != window_.screen_.Width() ||
                    client_->height() != window_.screen_.Height()))
        ClientResized(client_->width(), client_->height());
    if (pending_.IsEmpty()) return;
    const TRect area = pending_;
    const bool erase = pendingErase_;
    pending_ = {};
    pendingErase_ = false;
    Dispatch([&] {
        if (erase) window_.EraseBackground(window_.screen_, area);
        window_.Paint(window_.screen_, area);
    });
    if (client_) client_->Sync();
}

void TWindowHost::ClientResized(int32_t w, int32_t h) {
    TBitmap& screen = window_.screen_;
    if (screen.Width() == w && screen.Height() == h) return;
    TBitmap resized;
    try {
        resized = TBitmap(w, h, window_.Attr.BackgroundPixel);
    } catch (const std::bad_alloc&) {
        // The old screen stays (the widget shows white beyond it); the next
        // paint request tries again.
        ReportOutOfMemory();
        return;
    }
    const int32_t cw = std::min(w, screen.Width());
    const int32_t ch = std::min(h, screen.Height());
    for (int32_t y = 0; cw > 0 && y < ch; ++y)
        std::memcpy(resized.Row(y), screen.Row(y), cw);
    const int32_t oldW = screen.Width();
    const int32_t oldH = screen.Height();
    screen = std::move(resized);
    pending_ = pending_.Intersect(window_.ClientRect());
    if (pending_.IsEmpty()) pending_ = {};
    // The uncovered strips need painting, as with a window class without
    // CS_HREDRAW / CS_VREDRAW.
    if (w > oldW) Invalidate({oldW, 0, w, h}, true);
    if (h > oldH) Invalidate({0, oldH, w, h}, true);
    if (client_) client_->RefreshAll();
    Dispatch([&] { window_.Size(w, h); });
}

void TWindowHost::DeliverMouse(TMouseMessage msg, QPoint global, QPoint local, uint32_t keys,
                               bool fromUser) {
    TWindow* target = &window_;
    TPoint p{local.x(), local.y()};
    TWindow* capture = GetCapture();
    if (capture != nullptr && capture != &window_ && capture->Host() != nullptr &&
        capture->Host()->Client() != nullptr) {
        target = capture;
        const QPoint l = capture->Host()->Client()->mapFromGlobal(global);
        p = {l.x(), l.y()};
    }
    TWindowHost* host = target->Host();
    if (fromUser && msg == TMouseMessage::MouseMove && host->LastMove == p &&
        host->LastMoveKeys == keys)
        return; // the same place again (a pointer placed by the program and its echo)
    target->SendMouseMessage(msg, p, keys);
}

void TWindowHost::DeliverKey(QKeyEvent* e, bool press) {
    if (!press && e->isAutoRepeat()) return;
    const int32_t key = VirtualKeyOfQtKey(e->key());
    if (key == VK_NONE) return;
    const uint32_t state = KeyStateOf(Qt::NoButton, e->modifiers());
    Dispatch([&] {
        if (!press)
            window_.KeyUp(key, state);
        else if (!window_.TranslateAccelerator(key, state))
            window_.KeyDown(key, state);
    });
}

void TWindowHost::CloseRequested() {
    TDispatch dispatch; // the close query itself is guarded in CloseWindow
    window_.CloseWindow();
}

void TWindowHost::Activated(bool active) {
    Dispatch([&] { window_.Activate(active); });
}

void TWindowHost::NotifyPaletteChanged(const void* sender) {
    window_.PaletteChanged(sender);
}

void TWindowHost::SyncScreens() {
    if (client_) client_->Sync();
}

void TWindowHost::RefreshScreens() {
    if (client_) client_->RefreshAll();
    for (auto& [command, item] : menu_)
        if (item.HasBitmap) ApplyMenuItem(item);
}

} // namespace lw
