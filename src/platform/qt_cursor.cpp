// The wait cursor: Qt's application override cursor with the program's
// picture, counted so that the program (and tests) can ask what is shown.
#include <QApplication>
#include <QBitmap>
#include <QCursor>
#include <QImage>
#include <optional>

#include "platform/application.h"
#include "platform/cursor.h"
#include "platform/qt_window_host.h"

namespace lw {

namespace {
int& Depth() {
    static int depth = 0;
    return depth;
}

std::optional<QCursor>& Picture() {
    static std::optional<QCursor> picture;
    return picture;
}

// A cursor plane as a QBitmap: colour1 where the plane holds 0 (ink).
QBitmap Plane(const TBitmap& plane) {
    QImage image(plane.Width(), plane.Height(), QImage::Format_Mono);
    image.setColor(0, qRgb(255, 255, 255));
    image.setColor(1, qRgb(0, 0, 0));
    image.fill(0);
    for (int32_t y = 0; y < plane.Height(); ++y)
        for (int32_t x = 0; x < plane.Width(); ++x)
            if (plane.Pixel(x, y) == 0) image.setPixel(x, y, 1);
    return QBitmap::fromImage(image);
}
} // namespace

void SetWaitCursorPicture(const TBitmap& picture, const TBitmap& mask, TPoint hotSpot) {
    if (picture.Empty() || picture.Width() != mask.Width() || picture.Height() != mask.Height() ||
        !EnsureWidgetApplication()) {
        Picture().reset();
        return;
    }
    Picture().emplace(Plane(picture), Plane(mask), hotSpot.X, hotSpot.Y);
}

bool WaitCursorIsPicture() {
    return Depth() > 0 && Picture().has_value() && QApplication::overrideCursor() != nullptr &&
           QApplication::overrideCursor()->shape() == Qt::BitmapCursor;
}

void BeginWaitCursor() {
    if (++Depth() == 1 && EnsureWidgetApplication())
        QApplication::setOverrideCursor(Picture() ? *Picture() : QCursor(Qt::WaitCursor));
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
