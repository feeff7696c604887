#include "render/object_pixels.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "platform/raster/device_context.h"
#include "render/object_font.h"

namespace lw {

bool HasObjectPixels(const TDesignObject& o) {
    return o.W >= 1 && o.H >= 1 && int64_t{o.W} * o.H <= kMaxObjectPixels;
}

TBitmap TextObjectPixels(const TDesignObject& o, TTextSource& text) {
    if (o.Kind != kObjectText || !HasObjectPixels(o)) return {};
    TBitmap out(o.W, o.H, 0);
    const std::string s(o.Text, strnlen(o.Text, sizeof o.Text));
    if (s.empty()) return out;
    const TFontSpec font = FontSpecOf(o.Font);
    // A font too large to rasterise sensibly (a damaged file) leaves no ink.
    const TSize extent = text.TextExtent(font, s);
    if (extent.Width <= 0 || extent.Height <= 0 ||
        int64_t{extent.Width} * extent.Height > kMaxObjectPixels)
        return out;
    const TBitmap ink = text.RasteriseText(font, s);
    const int32_t w = std::min(o.W, ink.Width()), h = std::min(o.H, ink.Height());
    for (int32_t y = 0; y < h; ++y)
        std::memcpy(out.Row(y), ink.Row(y), size_t(w));
    return out;
}

TBitmap PictureObjectEntries(const TDesignObject& o, TNearestEntries& nearest) {
    if (o.Kind != kObjectBitmap || !o.Image || o.Image->Empty() || !HasObjectPixels(o)) return {};
    TBitmap out = StretchedBitmap(*o.Image, o.W, o.H);
    uint8_t* p = out.Data();
    for (size_t i = 0, n = size_t(o.W) * size_t(o.H); i < n; ++i)
        p[i] = nearest.Of(p[i]);
    return out;
}

TBitmap ObjectCellEntries(const TDesignObject& o, TNearestEntries& nearest, TTextSource& text) {
    const bool picture = o.Kind == kObjectBitmap;
    TBitmap out = picture ? PictureObjectEntries(o, nearest) : TextObjectPixels(o, text);
    const uint8_t colour = std::min<uint8_t>(o.Colour, kDesignEntries - 1);
    uint8_t* p = out.Data();
    for (size_t i = 0, n = size_t(out.Width()) * size_t(out.Height()); i < n; ++i) {
        if (picture)
            p[i] = p[i] ? p[i] : kLeaveCell;
        else
            p[i] = p[i] ? colour : kLeaveCell;
    }
    return out;
}

uint8_t PictureColourOf(const TBitmap& entries) {
    if (entries.Empty()) return 0;
    const uint8_t last = entries.Pixel(entries.Width() - 1, entries.Height() - 1);
    return last == kLeaveCell ? 0 : last;
}

} // namespace lw
