#include "palette/ui/palette_geometry.h"

#include <cmath>

#include "palette/thread_charts.h"

namespace lw {

namespace {

int32_t Trunc(double v) {
    return static_cast<int32_t>(v);
}

} // namespace

int32_t TStripGeometry::SlotStart(int k) const {
    return Trunc(k * Pitch);
}

TRect TStripGeometry::Rect(int32_t along0, int32_t along1, int32_t across0, int32_t across1) const {
    return Vertical ? TRect{across0, along0, across1, along1}
                    : TRect{along0, across0, along1, across1};
}

TRect TStripGeometry::SwatchRect(int i) const {
    return Rect(Trunc((i + 1) * Pitch) + 2, Trunc((i + 2) * Pitch - 2), 2, kStripThickness - 2);
}

std::array<TSegment, 4> TStripGeometry::MarkLines(int p) const {
    const int32_t a = Trunc((p + 1) * Pitch);
    const int32_t b = Trunc((p + 2) * Pitch);
    const int32_t t = kStripThickness;
    // (along, across) pairs, turned into points for the orientation.
    auto pt = [this](int32_t along, int32_t across) {
        return Vertical ? TPoint{across, along} : TPoint{along, across};
    };
    return {{
        {pt(a + 2, 2), pt(b - 2, 2)},
        {pt(a + 2, t - 2), pt(b - 2, t - 2)},
        {pt(a + 2, 6), pt(a + 2, t - 6)},
        {pt(b - 2, t - 6), pt(b - 2, 6)},
    }};
}

TRect TStripGeometry::FirstArrowRect() const {
    return Rect(0, Trunc(Pitch), 0, kStripThickness);
}

TRect TStripGeometry::LastArrowRect() const {
    const int32_t start = Trunc(51 * Pitch);
    return Rect(start, start + Trunc(Pitch), 0, kStripThickness);
}

TStripHit TStripGeometry::HitTest(TPoint client, int scroll) const {
    const int32_t along = Vertical ? client.Y : client.X;
    const int k = Pitch > 0 ? Trunc(along / Pitch) : 0;
    const int e = scroll + k - 1;
    if (e < scroll) return {EStripPart::FirstArrow, -1};
    if (e > scroll + kStripSwatches - 1) return {EStripPart::LastArrow, -1};
    return {EStripPart::Swatch, e};
}

TStripPlacement StripPlacement(bool vertical, TSize client, int32_t gridMargin) {
    TStripPlacement placement;
    if (vertical) {
        const int32_t length = client.Height - 2;
        placement.Pitch = length / double(kStripSlots);
        placement.Bounds = TRect::FromSize(client.Width - kStripThickness, 2, kStripThickness,
                                           Trunc(kStripSlots * placement.Pitch - 1) + 1);
    } else {
        const int32_t length = client.Width - gridMargin - 1;
        placement.Pitch = length / double(kStripSlots);
        placement.Bounds = TRect::FromSize(gridMargin + 1, client.Height - kStripThickness,
                                           Trunc(kStripSlots * placement.Pitch), kStripThickness);
    }
    if (placement.Pitch < 0) placement.Pitch = 0;
    return placement;
}

TRect ColourChangeFrame(bool vertical, TSize client) {
    if (vertical)
        return TRect::FromSize(client.Width - kStripThickness - kColourChangeWidth,
                               client.Height - kColourChangeHeight, kColourChangeWidth,
                               kColourChangeHeight);
    return TRect::FromSize(client.Width - kColourChangeWidth,
                           client.Height - kStripThickness - kColourChangeHeight,
                           kColourChangeWidth, kColourChangeHeight);
}

TRect ChartPopupFrame(TSize client, int32_t gridMargin) {
    const double w50 = (client.Width - gridMargin) / double(kChartColumns);
    const int32_t width = Trunc(kChartColumns * w50 + 1);
    return TRect::FromSize(gridMargin, client.Height - kStripThickness - kChartPopupHeight, width,
                           kChartPopupHeight);
}

int ChartRowAt(TPoint client, double cellWidth, int16_t rowHeight, int last) {
    if (client.X < 0 || client.Y < 0 || cellWidth <= 0 || rowHeight <= 0) return last;
    const int col = Trunc(client.X / cellWidth);
    if (col >= kChartColumns) return last;
    const int r = client.Y / rowHeight * kChartColumns + col;
    return r >= static_cast<int>(DmcChart().size()) ? last : r;
}

TRect ChartCellRect(int row, double cellWidth) {
    const int col = row % kChartColumns;
    const int line = row / kChartColumns;
    return {static_cast<int32_t>(std::lround(col * cellWidth)), kChartRowHeight * line,
            static_cast<int32_t>(std::lround((col + 1) * cellWidth)), kChartRowHeight * (line + 1)};
}

} // namespace lw
