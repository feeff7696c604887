// The wait cursor: Qt's application override cursor, counted so that the
// program (and tests) can ask what is shown.
#include <QApplication>
#include <QCursor>

#include "platform/application.h"
#include "platform/cursor.h"
#include "platform/qt_window_host.h"

namespace lw {

namespace {
int& Depth() {
    static int depth = 0;
    return depth;
}
} // namespace

void BeginWaitCursor() {
    if (++Depth() == 1 && EnsureGuiApplication())
        QApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
}

void EndWaitCursor() {
    if (Depth() == 0) return;
    if (--Depth() == 0 && QCoreApplication::instance() != nullptr)
        QApplication::restoreOverrideCursor();
}

TWaitCursor::TWaitCursor() {
    BeginWaitCursor();
}
TWaitCursor::~TWaitCursor() {
    EndWaitCursor();
}

int WaitCursorDepth() {
    return Depth();
}

TCursorShape ShownCursor() {
    if (Depth() > 0) return TCursorShape::Wait;
    TWindow* capture = GetCapture();
    TWindow* under = capture != nullptr ? capture : WindowFromPoint(GetCursorScreenPos());
    if (under != nullptr && under->Host() != nullptr) return under->Host()->Cursor;
    return TCursorShape::Arrow;
}

} // namespace lw
