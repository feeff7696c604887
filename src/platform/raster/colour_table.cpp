/*
 * Keeps the 256 device colours and translates both ways: colours to pixel values when something is
 * drawn, pixel values to 32-bit colours when a picture is shown. Searches compare squared RGB
 * distances and stop at an exact match. Changes go through SetDesignEntry, which alone moves the
 * version, so a host can tell from that number whether an earlier conversion is out of date.
 */
#include "platform/raster/colour_table.h"

#include <algorithm>
#include <cstring>

namespace lw {

namespace {

constexpr TDeviceRgb Complement(TDeviceRgb c) {
    return {uint8_t(255 - c.Red), uint8_t(255 - c.Green), uint8_t(255 - c.Blue)};
}

// At most 3 * 255 * 255 = 195075, so an int is enough; the alpha byte is ignored.
int Distance(TDeviceRgb a, uint32_t argb) {
    const int dr = int(a.Red) - int((argb >> 16) & 0xFF);
    const int dg = int(a.Green) - int((argb >> 8) & 0xFF);
    const int db = int(a.Blue) - int(argb & 0xFF);
    return dr * dr + dg * dg + db * db;
}

} // namespace

TDeviceColourTable::TDeviceColourTable() {
    for (int p = 0; p < kFixedLow; ++p) {
        argb_[p] = PackArgb(kFixedLowColours[p]);
        argb_[255 - p] = PackArgb(Complement(kFixedLowColours[p]));
    }
    for (int e = 0; e < kDesignEntries; ++e)
        argb_[DesignPixel(e)] = PackArgb({255, 255, 255});
}

void TDeviceColourTable::SetDesignEntry(int entry, TDeviceRgb rgb) {
    if (entry < 0 || entry >= kDesignEntries) return;
    const uint32_t value = PackArgb(rgb);
    // Setting the same colour again leaves the version alone, which spares a host a needless
    // conversion.
    if (argb_[DesignPixel(entry)] == value) return;
    argb_[DesignPixel(entry)] = value;
    ++version_;
}

void TDeviceColourTable::SetDesignEntries(std::span<const TDeviceRgb> colours, int first) {
    // A negative first skips colours: from -2, the third colour goes to entry 0.
    int entry = first;
    for (const TDeviceRgb& c : colours)
        SetDesignEntry(entry++, c);
}

uint8_t TDeviceColourTable::NearestPixel(TDeviceRgb rgb) const {
    // Search order: low fixed, high fixed, then design pixels; strict "<"
    // keeps the first of equal distances.
    int best = 0;
    int bestDistance = Distance(rgb, argb_[0]);
    auto scan = [&](int from, int to) {
        for (int p = from; p < to && bestDistance != 0; ++p) {
            const int d = Distance(rgb, argb_[p]);
            if (d < bestDistance) {
                best = p;
                bestDistance = d;
            }
        }
    };
    // Pixel 0 is already the starting best, hence the scan from 1.
    scan(1, kFixedLow);
    scan(256 - kFixedHigh, 256);
    scan(kDesignPixelBase, kDesignPixelBase + kDesignEntries);
    return uint8_t(best);
}

int TDeviceColourTable::NearestDesignEntry(TDeviceRgb rgb) const {
    int best = 0;
    int bestDistance = Distance(rgb, argb_[DesignPixel(0)]);
    for (int e = 1; e < kDesignEntries && bestDistance != 0; ++e) {
        const int d = Distance(rgb, argb_[DesignPixel(e)]);
        if (d < bestDistance) {
            best = e;
            bestDistance = d;
        }
    }
    return best;
}

uint8_t TDeviceColourTable::Resolve(TColour colour) const {
    switch (colour.Kind()) {
    case TColour::EKind::PaletteIndex: {
        const int entry = colour.Entry();
        // Checked before DesignPixel, whose narrowing to a byte would otherwise wrap a bad entry
        // onto some other pixel.
        return DesignPixel(entry >= 0 && entry < kDesignEntries ? entry : 0);
    }
    case TColour::EKind::Pixel:
        return colour.PixelValue();
    case TColour::EKind::Rgb:
        break;
    }
    return NearestPixel(colour.RgbValue());
}

void ConvertToArgb32(const TBitmap& bitmap, const TDeviceColourTable& table, uint32_t* dst,
                     size_t strideBytes, TRect area) {
    // After this the area lies inside the bitmap, as the unchecked Row access needs.
    area = area.Intersect({0, 0, bitmap.Width(), bitmap.Height()});
    if (area.IsEmpty() || dst == nullptr) return;
    const uint32_t* lut = table.ArgbTable().data();
    const int32_t w = area.Width();
    for (int32_t y = area.Top; y < area.Bottom; ++y) {
        const uint8_t* in = bitmap.Row(y) + area.Left;
        // The stride counts bytes, so the row is found through a byte pointer and lines may be
        // padded; Left is then added in pixels.
        uint32_t* out = reinterpret_cast<uint32_t*>(reinterpret_cast<uint8_t*>(dst) +
                                                    static_cast<size_t>(y) * strideBytes) +
                        area.Left;
        for (int32_t x = 0; x < w; ++x)
            out[x] = lut[in[x]];
    }
}

void ConvertToArgb32(const TBitmap& bitmap, const TDeviceColourTable& table, uint32_t* dst,
                     size_t strideBytes) {
    ConvertToArgb32(bitmap, table, dst, strideBytes, {0, 0, bitmap.Width(), bitmap.Height()});
}

std::vector<uint32_t> ToArgb32(const TBitmap& bitmap, const TDeviceColourTable& table) {
    std::vector<uint32_t> out(static_cast<size_t>(bitmap.Width()) * bitmap.Height());
    if (!out.empty())
        ConvertToArgb32(bitmap, table, out.data(), static_cast<size_t>(bitmap.Width()) * 4);
    return out;
}

} // namespace lw
