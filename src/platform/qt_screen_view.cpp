#include "platform/qt_screen_view.h"

#include <QPaintEvent>
#include <QPainter>
#include <cstring>
#include <new>

#include "platform/core/out_of_memory.h"
#include "platform/display.h"

namespace lw {

TScreenView::TScreenView(QWidget* parent, const TBitmap* bitmap)
    : QWidget(parent), bitmap_(bitmap) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_NoSystemBackground);
}

void TScreenView::Convert(const TRect& rect) {
    const TRect r = rect.Intersect({0, 0, bitmap_->Width(), bitmap_->Height()});
    if (r.IsEmpty()) return;
    ConvertToArgb32(*bitmap_, DisplayColourTable(), reinterpret_cast<uint32_t*>(image_.bits()),
                    static_cast<size_t>(image_.bytesPerLine()), r);
    for (int32_t y = r.Top; y < r.Bottom; ++y)
        std::memcpy(shadow_.Row(y) + r.Left, bitmap_->Row(y) + r.Left, r.Width());
}

TRect TScreenView::Update() {
    if (bitmap_ == nullptr) return {};
    const int32_t w = bitmap_->Width();
    const int32_t h = bitmap_->Height();
    const TDeviceColourTable& table = DisplayColourTable();
    if (image_.width() != w || image_.height() != h || table.Version() != version_) {
        if (image_.width() != w || image_.height() != h) {
            // Without memory for the picture nothing is shown (white) until
            // a later update finds some.
            image_ = QImage();
            try {
                shadow_ = TBitmap(w, h);
            } catch (const std::bad_alloc&) {
                shadow_ = TBitmap();
                ReportOutOfMemory();
                return {};
            }
            QImage image(std::max(w, 1), std::max(h, 1), QImage::Format_RGB32);
            if (image.isNull()) {
                ReportOutOfMemory();
                return {};
            }
            image_ = std::move(image);
            image_.fill(Qt::white);
        }
        version_ = table.Version();
        Convert({0, 0, w, h});
        return {0, 0, w, h};
    }
    // Only the rows that differ from what is shown, and within them only the
    // span between the first and last differing pixel.
    TRect changed;
    for (int32_t y = 0; y < h; ++y) {
        const uint8_t* now = bitmap_->Row(y);
        const uint8_t* shown = shadow_.Row(y);
        if (std::memcmp(now, shown, w) == 0) continue;
        int32_t left = 0;
        while (now[left] == shown[left])
            ++left;
        int32_t right = w;
        while (now[right - 1] == shown[right - 1])
            --right;
        changed = changed.Union({left, y, right, y + 1});
    }
    if (!changed.IsEmpty()) Convert(changed);
    return changed;
}

void TScreenView::Sync() {
    const TRect changed = Update();
    if (!changed.IsEmpty()) update(changed.Left, changed.Top, changed.Width(), changed.Height());
}

void TScreenView::Refresh(const TRect& rect) {
    if (bitmap_ == nullptr) return;
    if (image_.width() != bitmap_->Width() || image_.height() != bitmap_->Height() ||
        DisplayColourTable().Version() != version_) {
        Sync();
        return;
    }
    Convert(rect);
    update(rect.Left, rect.Top, rect.Width(), rect.Height());
}

void TScreenView::RefreshAll() {
    version_ = ~uint64_t(0);
    Sync();
}

void TScreenView::paintEvent(QPaintEvent* event) {
    Update(); // what is painted is always the bitmap as it is now
    QPainter painter(this);
    const QRect r = event->rect();
    if (image_.isNull()) {
        painter.fillRect(r, Qt::white);
        return;
    }
    painter.drawImage(r, image_, r);
    // Outside the bitmap (a widget bigger than its screen for a moment).
    const QRect inside(0, 0, bitmap_ ? bitmap_->Width() : 0, bitmap_ ? bitmap_->Height() : 0);
    if (!inside.contains(r)) {
        const QRegion outside = QRegion(r).subtracted(inside);
        for (const QRect& o : outside)
            painter.fillRect(o, Qt::white);
    }
}

} // namespace lw
