#include "view/info_window.h"

#include <cstdio>

#include "platform/core/text_rasteriser.h"
#include "platform/raster/device_context.h"

namespace lw {

std::string InfoCoordinate(int32_t value, int32_t limit) {
    if (value < 0 || value >= limit) return "----";
    char text[16];
    std::snprintf(text, sizeof text, "%5d", static_cast<int>(value));
    return text;
}

int32_t UsedExtent(int32_t min, int32_t max) {
    return max < min ? 0 : max - min + 1;
}

std::string InfoLine1(const TInfoValues& v) {
    return " X:" + InfoCoordinate(v.MouseCellX, v.DesignWidth) +
           "  Y:" + InfoCoordinate(v.MouseCellY, v.DesignHeight);
}

std::string InfoLine2(const TInfoValues& v) {
    if (!v.WHMode || !v.UsedAreaKnown) return {};
    char text[48];
    std::snprintf(text, sizeof text, " W:%5d  H:%5d",
                  static_cast<int>(UsedExtent(v.UsedMinX, v.UsedMaxX)),
                  static_cast<int>(UsedExtent(v.UsedMinY, v.UsedMaxY)));
    return text;
}

TFontSpec InfoFont() {
    TFontSpec font;
    font.FaceName = "DejaVu Sans";
    font.Height = 16;
    font.Weight = 700;
    return font;
}

TInfoWindow::TInfoWindow(TWindow* parent) : TWindow(parent) {
    Attr.Kind = TWindowKind::Child;
    Attr.Title = "InfoWindow";
    Attr.AcceptFocus = false;
    Attr.DoubleClicks = false;
    Attr.BackgroundPixel = kPixelWhite;
    // Thirteen X and the place of a fourteenth character.
    textExtent_ = TextExtent(InfoFont(), "XXXXXXXXXXXXXX");
    if (textExtent_.Width <= 0 || textExtent_.Height <= 0) textExtent_ = {140, 16};
    const TSize size = NeededSize();
    Attr.Bounds = TRect::FromSize(0, 0, size.Width, size.Height);
}

TSize TInfoWindow::NeededSize() const {
    const int32_t line = textExtent_.Height + 4;
    return {textExtent_.Width, Values.WHMode ? 2 * line : line};
}

void TInfoWindow::Place(int32_t rightInset) {
    if (!IsCreated() || Parent() == nullptr) return;
    const TSize size = NeededSize();
    const int32_t x = Parent()->ClientRect().Width() - size.Width - rightInset;
    const TRect bounds = TRect::FromSize(x, 3, size.Width, size.Height);
    if (bounds != placed_) {
        placed_ = bounds;
        Move(bounds);
    }
    Invalidate(true);
}

bool TInfoWindow::CanClose() {
    Show(TShow::Hide);
    return false;
}

void TInfoWindow::Paint(TBitmap& screen, const TRect& area) {
    TDeviceContext dc(screen);
    dc.SetClipRect(area);
    const TFontSpec font = InfoFont();
    const TBitmap line1 = RasteriseText(font, InfoLine1(Values));
    if (!line1.Empty()) dc.DrawMonoBitmap(0, 0, line1, TColour::Pixel(kPixelBlack));
    const std::string second = InfoLine2(Values);
    if (!second.empty()) {
        const TBitmap line2 = RasteriseText(font, second);
        if (!line2.Empty())
            dc.DrawMonoBitmap(0, textExtent_.Height + 4, line2, TColour::Pixel(kPixelBlack));
    }
}

} // namespace lw
