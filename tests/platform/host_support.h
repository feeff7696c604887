#pragma once
// Shared pieces of the Qt host tests: a window that records its handler
// calls, and ways to feed it Qt input, either straight to the widget or
// through Qt's window-system path (which is what makes double clicks).
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWidget>
#include <QWindow>
#include <string>
#include <vector>

#include "platform/application.h"
#include "platform/display.h"
#include "platform/qt_window_host.h"
#include "platform/window.h"

// Exported by QtGui for QTest: a mouse event as the window system delivers it.
QT_BEGIN_NAMESPACE
Q_GUI_EXPORT void qt_handleMouseEvent(QWindow* window, const QPointF& local, const QPointF& global,
                                      Qt::MouseButtons state, Qt::MouseButton button,
                                      QEvent::Type type, Qt::KeyboardModifiers mods, int timestamp);
QT_END_NAMESPACE

namespace lw::test {

class QtHostTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(EnsureGuiApplication());
        ProcessPendingEvents();
    }
    void TearDown() override { ProcessPendingEvents(); }
};

// Records every handler call as a line of text.
class TRecordingWindow : public TWindow {
public:
    using TWindow::TWindow;
    std::vector<std::string> Log;
    int Paints = 0;
    int Erases = 0;
    TRect LastPaint;
    TRect LastErase;
    uint8_t PaintPixel = 0; // what Paint fills its area with
    bool AllowClose = true;

    void Clear() {
        Log.clear();
        Paints = 0;
        Erases = 0;
    }
    static std::string P(TPoint p) { return std::to_string(p.X) + "," + std::to_string(p.Y); }

    void Paint(TBitmap& screen, const TRect& area) override {
        ++Paints;
        LastPaint = area;
        for (int32_t y = area.Top; y < area.Bottom; ++y)
            for (int32_t x = area.Left; x < area.Right; ++x)
                screen.SetPixel(x, y, PaintPixel);
    }
    bool EraseBackground(TBitmap& screen, const TRect& area) override {
        ++Erases;
        LastErase = area;
        return TWindow::EraseBackground(screen, area);
    }
    void LButtonDown(TPoint p, uint32_t k) override { Add("LDown " + P(p), k); }
    void LButtonUp(TPoint p, uint32_t k) override { Add("LUp " + P(p), k); }
    void LButtonDblClk(TPoint p, uint32_t k) override { Add("LDbl " + P(p), k); }
    void RButtonDown(TPoint p, uint32_t k) override { Add("RDown " + P(p), k); }
    void RButtonUp(TPoint p, uint32_t k) override { Add("RUp " + P(p), k); }
    void MouseMove(TPoint p, uint32_t k) override { Add("Move " + P(p), k); }
    void KeyDown(int32_t key, uint32_t k) override { Add("KeyDown " + std::to_string(key), k); }
    void KeyUp(int32_t key, uint32_t k) override { Add("KeyUp " + std::to_string(key), k); }
    void HScroll(TScrollCode c, int32_t pos) override {
        Log.push_back("H " + std::to_string(c) + " " + std::to_string(pos));
    }
    void VScroll(TScrollCode c, int32_t pos) override {
        Log.push_back("V " + std::to_string(c) + " " + std::to_string(pos));
    }
    void Timer(int32_t id) override { Log.push_back("Timer " + std::to_string(id)); }
    void Command(int32_t id) override { Log.push_back("Command " + std::to_string(id)); }
    bool CanClose() override {
        Log.push_back("CanClose");
        return AllowClose;
    }
    void PaletteChanged(const void* sender) override {
        Log.push_back(std::string("Palette ") + (sender == this ? "self" : "other"));
    }
    void Activate(bool active) override { Log.push_back(active ? "Active" : "Inactive"); }
    void Size(int32_t w, int32_t h) override {
        Log.push_back("Size " + std::to_string(w) + "x" + std::to_string(h));
    }
    int64_t UserMessage(int32_t msg, int64_t w, int64_t l) override {
        Log.push_back("User " + std::to_string(msg - WM_USER) + " " + std::to_string(w) + " " +
                      std::to_string(l));
        return msg + w + l;
    }

private:
    void Add(std::string text, uint32_t keys) {
        if (keys != 0) text += " k" + std::to_string(keys);
        Log.push_back(std::move(text));
    }
};

inline QWidget* ClientOf(TWindow& w) {
    return w.Host()->Client();
}

// A QMouseEvent sent straight to the widget (no double-click detection).
inline void SendMouse(QWidget* widget, QEvent::Type type, QPoint pos, Qt::MouseButton button,
                      Qt::MouseButtons buttons, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    QMouseEvent event(type, QPointF(pos), QPointF(widget->mapToGlobal(pos)), button, buttons, mods);
    QApplication::sendEvent(widget, &event);
}

// A mouse event through Qt's window-system path at a point of `widget`.
inline void SystemMouse(QWidget* widget, QEvent::Type type, QPoint pos, Qt::MouseButton button,
                        Qt::MouseButtons buttons, int timestamp) {
    QWindow* window = widget->window()->windowHandle();
    ASSERT_NE(window, nullptr);
    const QPoint inWindow = widget->mapTo(widget->window(), pos);
    qt_handleMouseEvent(window, QPointF(inWindow), QPointF(widget->mapToGlobal(pos)), buttons,
                        button, type, Qt::NoModifier, timestamp);
}

inline void SendKey(QWidget* widget, QEvent::Type type, int key,
                    Qt::KeyboardModifiers mods = Qt::NoModifier) {
    QKeyEvent event(type, key, mods);
    QApplication::sendEvent(widget, &event);
}

// The colour the widget shows at a point, as grab() renders it.
inline QRgb ShownColour(QWidget* widget, QPoint p) {
    return widget->grab().toImage().pixel(p) & 0xFFFFFF;
}

} // namespace lw::test
