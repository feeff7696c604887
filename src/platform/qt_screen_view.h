#pragma once
// Qt side: a widget that shows an 8-bit TBitmap through the display colour
// table. It keeps the converted picture and a copy of the pixels it was made
// from, so that Sync() converts only what changed since the last time (or
// everything when the table's version moved).
#include <QImage>
#include <QWidget>

#include "platform/raster/bitmap.h"
#include "platform/raster/geometry.h"

namespace lw {

class TScreenView : public QWidget {
public:
    TScreenView(QWidget* parent, const TBitmap* bitmap);

    // Converts whatever changed (pixels, size, table) and schedules a repaint
    // of it.
    void Sync();
    // Converts the rect now and schedules its repaint.
    void Refresh(const TRect& rect);
    // Converts everything again.
    void RefreshAll();
    // The picture as shown (for tests through grab()).
    const QImage& Picture() const { return image_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    // Brings image_ and shadow_ up to date; returns the changed rectangle.
    TRect Update();
    void Convert(const TRect& rect);

    const TBitmap* bitmap_;
    TBitmap shadow_; // the pixels image_ shows
    QImage image_;
    uint64_t version_ = ~uint64_t(0);
};

} // namespace lw
