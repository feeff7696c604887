#pragma once
// Qt side: the widgets behind one TWindow. Not for use outside src/platform/.
#include <QMainWindow>
#include <QPointer>
#include <QScrollBar>
#include <map>

#include "platform/qt_host.h"
#include "platform/qt_screen_view.h"
#include "platform/window.h"

class QKeyEvent;

namespace lw {

class TWindowHost;

// The client area: shows the screen and turns input events into handler calls.
class TClientWidget : public TScreenView {
public:
    TClientWidget(QWidget* parent, TWindowHost* host, const TBitmap* screen);
    void Detach() { host_ = nullptr; }

protected:
    bool event(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    TWindowHost* host_;
};

// The frame of a top-level or tool window: caption, menu bar, scroll bars.
class TFrameWidget : public QMainWindow {
public:
    TFrameWidget(QWidget* parent, Qt::WindowFlags flags, TWindowHost* host);
    void Detach() { host_ = nullptr; }

protected:
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    // Keys that reach the frame because no widget of it has the focus.
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;

private:
    TWindowHost* host_;
};

struct TMenuItemState {
    QAction* Action = nullptr;
    std::string Text; // as the template has it
    std::vector<TAccelerator> Accelerators;
    bool Checked = false;
    bool Enabled = true;
    bool HasBitmap = false;
    TBitmap Picture;
};

class TWindowHost : public TScreenOwner {
public:
    explicit TWindowHost(TWindow& window);
    ~TWindowHost() override;

    // Builds the widgets; false when the parent has no host.
    bool Build();
    // Removes the widgets (later, so that it is safe inside their events).
    void Tear();

    TWindow& Window() { return window_; }
    TClientWidget* Client() const { return client_; }
    TFrameWidget* Frame() const { return frame_; }
    // The widget that is moved, shown and titled: the frame or the child client.
    QWidget* Outer() const;
    QScrollBar* Bar(TScrollBarSide side) const { return side == SB_HORZ ? hbar_ : vbar_; }

    // Paint scheduling.
    void Invalidate(const TRect& rect, bool erase);
    void Validate();
    void OffsetPending(int32_t dx, int32_t dy);
    bool PaintPending() const { return !pending_.IsEmpty(); }
    void RunPaint();
    void PaintRequestArrived();

    // The client widget was resized to w x h.
    void ClientResized(int32_t w, int32_t h);
    // Input from the client widget (already in handler terms).
    void DeliverMouse(TMouseMessage msg, QPoint global, QPoint local, uint32_t keys, bool fromUser);
    void CloseRequested();
    void Activated(bool active);
    void ApplyScrollRange(TScrollBarSide side);

    // Menus.
    void BuildMenu(const TMenuTemplate& menu);
    TMenuItemState* MenuItem(int32_t command);
    const TMenuItemState* MenuItem(int32_t command) const;
    void ApplyMenuItem(TMenuItemState& item);
    // The command whose item has the accelerator, or 0.
    int32_t AcceleratorCommand(const TAccelerator& accelerator) const;
    // Key presses and releases of the client or the frame, to the window.
    void DeliverKey(QKeyEvent* event, bool press);

    // TScreenOwner.
    void NotifyPaletteChanged(const void* sender) override;
    void SyncScreens() override;
    void RefreshScreens() override;

    int32_t ScrollMin[2] = {0, 0};
    int32_t ScrollMax[2] = {0, 0};
    int32_t ScrollPage[2] = {0, 0};
    TPoint LastMove{-1000000, -1000000};
    uint32_t LastMoveKeys = ~0u;
    TCursorShape Cursor = TCursorShape::Arrow;

private:
    void AddMenuItems(class QMenu* menu, const std::vector<TMenuItemTemplate>& items);
    void AddMenuItem(QWidget* menu, const TMenuItemTemplate& item, const std::string& shown);
    void WireScrollBar(QScrollBar* bar, TScrollBarSide side);

    TWindow& window_;
    QPointer<TFrameWidget> frame_;
    QPointer<TClientWidget> client_;
    QPointer<QScrollBar> hbar_;
    QPointer<QScrollBar> vbar_;
    std::map<int32_t, TMenuItemState> menu_;
    TRect pending_;
    bool pendingErase_ = false;
    bool paintPosted_ = false;
};

Qt::CursorShape QtCursorOf(TCursorShape shape);

// The scroll code of a QAbstractSlider action (a SliderAction value).
TScrollCode ScrollCodeOfSliderAction(int action);

} // namespace lw
