// TWindow's operations on its host.
#include <QApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QIcon>
#include <QMenuBar>
#include <QPixmap>
#include <QScreen>
#include <QStyle>
#include <algorithm>
#include <cstring>

#include "platform/application.h"
#include "platform/qt_window_host.h"

namespace lw {

QEvent* MakeMouseMessageEvent(TMouseMessage msg, QPoint point, uint32_t keys, bool synthetic);
QEvent* MakeUserMessageEvent(int32_t msg, int64_t w, int64_t l);

TWindow::TWindow(TWindow* parent) : parent_(parent) {}

TWindow::~TWindow() {
    Destroy();
    if (MainWindow() == this) SetMainWindow(nullptr);
}

bool TWindow::Create() {
    if (IsCreated()) return true;
    host_ = std::make_unique<TWindowHost>(*this);
    if (!host_->Build()) {
        host_.reset();
        return false;
    }
    CreatedWindows().push_back(this);
    RegisterScreenOwner(host_.get());
    Dispatch([&] { SetupWindow(); });
    if (!IsCreated()) return false; // SetupWindow destroyed it
    if (Attr.Visible)
        Show(Attr.Kind == TWindowKind::TopLevel ? TShow::Show : TShow::ShowNoActivate);
    Invalidate(true);
    return true;
}

bool TWindow::IsCreated() const {
    return host_ != nullptr && host_->Client() != nullptr;
}

void TWindow::Destroy() {
    if (host_ == nullptr) return;
    // Children first, as their host windows go with this one.
    const std::vector<TWindow*> windows = CreatedWindows();
    for (TWindow* w : windows)
        if (w->parent_ == this) w->Destroy();
    StopAllWindowTimers(this);
    if (GetCapture() == this) SetCaptureWindow(nullptr);
    UnregisterScreenOwner(host_.get());
    auto& created = CreatedWindows();
    created.erase(std::remove(created.begin(), created.end(), this), created.end());
    host_->Tear();
    host_.reset();
}

bool TWindow::CloseWindow() {
    // A close query that runs out of memory keeps the window.
    bool agreed = false;
    Dispatch([&] { agreed = CanClose(); });
    if (!agreed) return false;
    const bool wasMain = MainWindow() == this;
    Destroy();
    if (wasMain && QCoreApplication::instance() != nullptr) QCoreApplication::exit(0);
    return true;
}

// ---- the screen ----------------------------------------------------------------

void TWindow::Invalidate(bool erase) {
    Invalidate(ClientRect(), erase);
}

void TWindow::Invalidate(const TRect& rect, bool erase) {
    if (host_ != nullptr) host_->Invalidate(rect, erase);
}

void TWindow::Validate() {
    if (host_ != nullptr) host_->Validate();
}

bool TWindow::PaintPending() const {
    return host_ != nullptr && host_->PaintPending();
}

void TWindow::UpdateWindow() {
    if (host_ != nullptr) host_->RunPaint();
}

void TWindow::RefreshScreen() {
    RefreshScreen(ClientRect());
}

void TWindow::RefreshScreen(const TRect& rect) {
    if (IsCreated()) host_->Client()->Refresh(rect);
}

void TWindow::ScrollWindow(int32_t dx, int32_t dy) {
    const int32_t w = screen_.Width();
    const int32_t h = screen_.Height();
    if (w == 0 || h == 0 || (dx == 0 && dy == 0)) return;
    if (std::abs(dx) >= w || std::abs(dy) >= h) {
        Invalidate(true);
        return;
    }
    // Rows move by dy (top to bottom or bottom to top so that none is
    // overwritten before it is copied), each row's pixels by dx.
    const int32_t span = w - std::abs(dx);
    const int32_t srcX = dx >= 0 ? 0 : -dx;
    const int32_t dstX = dx >= 0 ? dx : 0;
    if (dy > 0) {
        for (int32_t y = h - 1; y >= dy; --y)
            std::memmove(screen_.Row(y) + dstX, screen_.Row(y - dy) + srcX, span);
    } else {
        for (int32_t y = 0; y < h + dy; ++y)
            std::memmove(screen_.Row(y) + dstX, screen_.Row(y - dy) + srcX, span);
    }
    RefreshScreen();
    // A pending paint moves with the content, as the update region does.
    if (host_ != nullptr) host_->OffsetPending(dx, dy);
    if (dx > 0) Invalidate({0, 0, dx, h}, true);
    if (dx < 0) Invalidate({w + dx, 0, w, h}, true);
    if (dy > 0) Invalidate({0, 0, w, dy}, true);
    if (dy < 0) Invalidate({0, h + dy, w, h}, true);
}

// ---- placement ------------------------------------------------------------------

void TWindow::Move(const TRect& bounds) {
    Attr.Bounds = bounds;
    if (!IsCreated()) return;
    const int32_t w = std::max(bounds.Width(), 0);
    const int32_t h = std::max(bounds.Height(), 0);
    if (Attr.Kind == TWindowKind::Child) {
        host_->Client()->setGeometry(bounds.Left, bounds.Top, w, h);
    } else {
        TFrameWidget* frame = host_->Frame();
        frame->move(bounds.Left, bounds.Top);
        // What the frame adds around the client area: menu bar, scroll bars.
        const int extent = QApplication::style()->pixelMetric(QStyle::PM_ScrollBarExtent);
        int extraW = 0;
        int extraH = 0;
        if (frame->isVisible()) {
            extraW = frame->width() - host_->Client()->width();
            extraH = frame->height() - host_->Client()->height();
        } else {
            if (host_->Bar(SB_VERT) != nullptr && !host_->Bar(SB_VERT)->isHidden()) extraW = extent;
            if (host_->Bar(SB_HORZ) != nullptr && !host_->Bar(SB_HORZ)->isHidden()) extraH = extent;
            if (Attr.Menu) extraH += frame->menuBar()->sizeHint().height();
        }
        frame->resize(w + extraW, h + extraH);
    }
    // A hidden widget gets its resize event only when shown; the screen
    // follows at once.
    if (!host_->Client()->isVisible()) host_->ClientResized(w, h);
}

TRect TWindow::WindowRect() const {
    if (!IsCreated()) return Attr.Bounds;
    const QWidget* outer = host_->Outer();
    if (host_->Frame() != nullptr) {
        const QRect g = outer->frameGeometry();
        return TRect::FromSize(g.x(), g.y(), g.width(), g.height());
    }
    const QPoint origin = outer->mapToGlobal(QPoint(0, 0));
    return TRect::FromSize(origin.x(), origin.y(), outer->width(), outer->height());
}

TPoint TWindow::ClientToScreen(TPoint client) const {
    if (!IsCreated()) return client;
    const QPoint g = host_->Client()->mapToGlobal(QPoint(client.X, client.Y));
    return {g.x(), g.y()};
}

TPoint TWindow::ScreenToClient(TPoint screen) const {
    if (!IsCreated()) return screen;
    const QPoint l = host_->Client()->mapFromGlobal(QPoint(screen.X, screen.Y));
    return {l.x(), l.y()};
}

void TWindow::Show(TShow how) {
    if (!IsCreated()) return;
    QWidget* outer = host_->Outer();
    switch (how) {
    case TShow::Hide:
        if (HasCapture()) ReleaseCapture();
        outer->hide();
        break;
    case TShow::Show:
        outer->setAttribute(Qt::WA_ShowWithoutActivating, false);
        if (Attr.FullScreen && host_->Frame() != nullptr)
            host_->Frame()->showMaximized();
        else
            outer->show();
        outer->raise();
        if (host_->Frame() != nullptr) host_->Frame()->activateWindow();
        if (Attr.AcceptFocus) host_->Client()->setFocus(Qt::ActiveWindowFocusReason);
        break;
    case TShow::ShowNoActivate:
        outer->setAttribute(Qt::WA_ShowWithoutActivating, true);
        if (Attr.FullScreen && host_->Frame() != nullptr)
            host_->Frame()->showMaximized();
        else
            outer->show();
        outer->raise();
        break;
    }
}

bool TWindow::IsVisible() const {
    return IsCreated() && !host_->Outer()->isHidden();
}

void TWindow::SetTitle(const std::string& title) {
    Attr.Title = title;
    if (IsCreated()) host_->Outer()->setWindowTitle(QString::fromStdString(title));
}

std::string TWindow::Title() const {
    return Attr.Title;
}

void TWindow::SetIcon(const TBitmap& picture) {
    if (!IsCreated()) return;
    host_->Outer()->setWindowIcon(
        picture.Empty() ? QIcon() : QIcon(QPixmap::fromImage(ImageOfBitmap(picture))));
}

void TWindow::SetFocus() {
    if (IsCreated()) host_->Client()->setFocus(Qt::OtherFocusReason);
}

bool TWindow::HasFocus() const {
    if (!IsCreated()) return false;
    const QWidget* client = host_->Client();
    return client->hasFocus() || client->window()->focusWidget() == client;
}

// ---- mouse and cursor ------------------------------------------------------------

void TWindow::SetCapture() {
    if (!IsCreated()) return;
    TWindow* previous = GetCapture();
    if (previous != nullptr && previous != this) previous->ReleaseCapture();
    SetCaptureWindow(this);
    if (host_->Client()->isVisible()) host_->Client()->grabMouse();
}

void TWindow::ReleaseCapture() {
    if (GetCapture() != this) return;
    SetCaptureWindow(nullptr);
    if (IsCreated()) host_->Client()->releaseMouse();
}

bool TWindow::HasCapture() const {
    return GetCapture() == this;
}

TPoint TWindow::CursorPos() const {
    return ScreenToClient(GetCursorScreenPos());
}

void TWindow::SetCursorPos(TPoint client) {
    if (!IsCreated()) return;
    const TPoint g = ClientToScreen(client);
    QCursor::setPos(QPoint(g.X, g.Y));
    const uint32_t keys =
        KeyStateOf(QGuiApplication::mouseButtons(), QGuiApplication::queryKeyboardModifiers());
    PostCounted(host_->Client(),
                MakeMouseMessageEvent(TMouseMessage::MouseMove, QPoint(g.X, g.Y), keys, true));
}

void TWindow::SetCursor(TCursorShape shape) {
    if (!IsCreated()) return;
    host_->Cursor = shape;
    host_->Client()->setCursor(QtCursorOf(shape));
}

// ---- timers ----------------------------------------------------------------------

void TWindow::SetTimer(int32_t id, int32_t ms) {
    StartWindowTimer(this, id, ms);
}
void TWindow::KillTimer(int32_t id) {
    StopWindowTimer(this, id);
}
bool TWindow::HasTimer(int32_t id) const {
    return WindowHasTimer(this, id);
}

// ---- messages --------------------------------------------------------------------

int64_t TWindow::SendMessage(int32_t msg, int64_t wParam, int64_t lParam) {
    int64_t result = 0;
    Dispatch([&] { result = UserMessage(msg, wParam, lParam); });
    return result;
}

void TWindow::PostMessage(int32_t msg, int64_t wParam, int64_t lParam) {
    if (!IsCreated()) return;
    PostCounted(host_->Client(), MakeUserMessageEvent(msg, wParam, lParam));
}

void TWindow::SendMouseMessage(TMouseMessage msg, TPoint client, uint32_t keyState) {
    if (host_ != nullptr) {
        host_->LastMove = client;
        host_->LastMoveKeys = keyState;
    }
    Dispatch([&] {
        switch (msg) {
        case TMouseMessage::LButtonDown:
            LButtonDown(client, keyState);
            break;
        case TMouseMessage::LButtonUp:
            LButtonUp(client, keyState);
            break;
        case TMouseMessage::LButtonDblClk:
            LButtonDblClk(client, keyState);
            break;
        case TMouseMessage::RButtonDown:
            RButtonDown(client, keyState);
            break;
        case TMouseMessage::RButtonUp:
            RButtonUp(client, keyState);
            break;
        case TMouseMessage::MouseMove:
            MouseMove(client, keyState);
            break;
        }
    });
}

void TWindow::PostMouseMessage(TMouseMessage msg, TPoint client, uint32_t keyState) {
    if (!IsCreated()) return;
    PostCounted(host_->Client(),
                MakeMouseMessageEvent(msg, QPoint(client.X, client.Y), keyState, false));
}

void TWindow::SendKey(int32_t key, uint32_t keyState) {
    Dispatch([&] {
        if (TranslateAccelerator(key, keyState)) return;
        KeyDown(key, keyState);
        KeyUp(key, keyState);
    });
}

// ---- scroll bars -----------------------------------------------------------------

void TWindow::SetScrollRange(TScrollBarSide bar, int32_t min, int32_t max) {
    if (host_ == nullptr) return;
    host_->ScrollMin[bar] = min;
    host_->ScrollMax[bar] = max;
    const bool wasShown = host_->Bar(bar) != nullptr && !host_->Bar(bar)->isHidden();
    const int32_t pos = std::clamp(GetScrollPos(bar), min, std::max(min, max));
    host_->ApplyScrollRange(bar);
    SetScrollPos(bar, pos);
    const bool shown = host_->Bar(bar) != nullptr && !host_->Bar(bar)->isHidden();
    if (shown != wasShown && IsCreated() && !host_->Frame()->isVisible()) {
        // Hidden: no layout runs, so the client area takes or gives the
        // bar's room now.
        const int extent = QApplication::style()->pixelMetric(QStyle::PM_ScrollBarExtent);
        const int32_t delta = shown ? -extent : extent;
        if (bar == SB_HORZ)
            host_->ClientResized(screen_.Width(), std::max(screen_.Height() + delta, 0));
        else
            host_->ClientResized(std::max(screen_.Width() + delta, 0), screen_.Height());
    }
}

void TWindow::SetScrollPos(TScrollBarSide bar, int32_t pos) {
    if (host_ == nullptr) return;
    QScrollBar* b = host_->Bar(bar);
    if (b == nullptr) return;
    const QSignalBlocker block(b);
    b->setValue(std::clamp(pos, host_->ScrollMin[bar],
                           std::max(host_->ScrollMin[bar], host_->ScrollMax[bar])));
}

void TWindow::SetScrollPage(TScrollBarSide bar, int32_t page) {
    if (host_ == nullptr) return;
    host_->ScrollPage[bar] = std::max(page, 0);
    host_->ApplyScrollRange(bar);
}

int32_t TWindow::GetScrollPos(TScrollBarSide bar) const {
    if (host_ == nullptr || host_->Bar(bar) == nullptr) return 0;
    return host_->Bar(bar)->value();
}

int32_t TWindow::GetScrollMax(TScrollBarSide bar) const {
    return host_ != nullptr ? host_->ScrollMax[bar] : 0;
}

void TWindow::UserScroll(TScrollBarSide bar, TScrollCode code, int32_t pos) {
    QScrollBar* b = host_ != nullptr ? host_->Bar(bar) : nullptr;
    if (b == nullptr) {
        Dispatch([&] { bar == SB_HORZ ? HScroll(code, pos) : VScroll(code, pos); });
        return;
    }
    // Through the real bar, so that its wiring is what runs.
    switch (code) {
    case SB_LINEUP:
        b->triggerAction(QAbstractSlider::SliderSingleStepSub);
        break;
    case SB_LINEDOWN:
        b->triggerAction(QAbstractSlider::SliderSingleStepAdd);
        break;
    case SB_PAGEUP:
        b->triggerAction(QAbstractSlider::SliderPageStepSub);
        break;
    case SB_PAGEDOWN:
        b->triggerAction(QAbstractSlider::SliderPageStepAdd);
        break;
    case SB_TOP:
        b->triggerAction(QAbstractSlider::SliderToMinimum);
        break;
    case SB_BOTTOM:
        b->triggerAction(QAbstractSlider::SliderToMaximum);
        break;
    case SB_THUMBTRACK:
        b->setSliderDown(true);
        b->setSliderPosition(pos);
        break;
    case SB_THUMBPOSITION:
        b->setSliderDown(true);
        b->setSliderPosition(pos);
        b->setSliderDown(false);
        break;
    case SB_ENDSCROLL:
        Dispatch([&] { bar == SB_HORZ ? HScroll(code, b->value()) : VScroll(code, b->value()); });
        break;
    }
}

// ---- default handlers ------------------------------------------------------------

void TWindow::Paint(TBitmap&, const TRect&) {}

bool TWindow::EraseBackground(TBitmap& screen, const TRect& area) {
    const TRect r = area.Intersect({0, 0, screen.Width(), screen.Height()});
    for (int32_t y = r.Top; y < r.Bottom; ++y)
        std::memset(screen.Row(y) + r.Left, Attr.BackgroundPixel, std::max(r.Width(), 0));
    return true;
}

} // namespace lw
