#pragma once
// The device colour table: 256 entries laid out as a hardware palette.
// Fixed colours sit at both ends (kFixedLow entries at 0.., the same number at
// ..255), arranged in complementary pairs p and 255 - p (the RGB of 255 - p is
// 255 minus each component of p) so that inverting a pixel (flipping its bits,
// v -> 255 - v) takes black (0) to white (255) and back, and every fixed colour
// to its complement. The 220 design palette entries live in between: design
// entry i is pixel kDesignPixelBase + i (18..237). Their complements are design
// pixels too (255 - (18 + i) = 18 + (219 - i)), so inverting twice always
// restores a pixel.
//
// Pixels are never recoloured when an entry changes: the picture is the
// bitmap seen through the table, so changing a design entry changes every pixel
// drawn with it at the next conversion (ConvertToArgb32), without a repaint.
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "platform/raster/bitmap.h"
#include "platform/raster/geometry.h"

namespace lw {

inline constexpr int kDesignEntries = 220;
inline constexpr int kFixedLow = 18;
inline constexpr int kFixedHigh = 18;
inline constexpr uint8_t kDesignPixelBase = kFixedLow;
inline constexpr uint8_t kPixelBlack = 0;
inline constexpr uint8_t kPixelWhite = 255;

constexpr uint8_t DesignPixel(int entry) {
    return static_cast<uint8_t>(kDesignPixelBase + entry);
}
constexpr bool IsDesignPixel(uint8_t pixel) {
    return pixel >= kDesignPixelBase && pixel < kDesignPixelBase + kDesignEntries;
}
constexpr int DesignEntryOfPixel(uint8_t pixel) {
    return pixel - kDesignPixelBase;
}
constexpr bool IsFixedPixel(uint8_t pixel) {
    return !IsDesignPixel(pixel);
}

// A 24-bit colour. (The palette layer has its own TRgb with the same members;
// the raster layer sits below it and cannot use that one.)
struct TDeviceRgb {
    uint8_t Red = 0;
    uint8_t Green = 0;
    uint8_t Blue = 0;
    bool operator==(const TDeviceRgb&) const = default;
};

// 0xFFRRGGBB: the layout of QImage::Format_RGB32 / Format_ARGB32 pixels.
constexpr uint32_t PackArgb(TDeviceRgb c) {
    return 0xFF000000u | (uint32_t(c.Red) << 16) | (uint32_t(c.Green) << 8) | c.Blue;
}
constexpr TDeviceRgb UnpackArgb(uint32_t argb) {
    return {uint8_t(argb >> 16), uint8_t(argb >> 8), uint8_t(argb)};
}

// The 18 low fixed colours, pixels 0..17; pixel 255 - p holds the complement
// of pixel p:
//   0 black        (0,0,0)       255 white        (255,255,255)
//   1 maroon       (128,0,0)     254 light cyan   (127,255,255)
//   2 dark green   (0,128,0)     253 light magenta(255,127,255)
//   3 olive        (128,128,0)   252 light blue   (127,127,255)
//   4 navy         (0,0,128)     251 light yellow (255,255,127)
//   5 purple       (128,0,128)   250 light green  (127,255,127)
//   6 teal         (0,128,128)   249 light red    (255,127,127)
//   7 dark grey    (63,63,63)    248 silver       (192,192,192)
//   8 red          (255,0,0)     247 cyan         (0,255,255)
//   9 lime         (0,255,0)     246 magenta      (255,0,255)
//  10 blue         (0,0,255)     245 yellow       (255,255,0)
//  11 orange       (255,128,0)   244 azure        (0,127,255)
//  12 brown        (128,64,0)    243 sky blue     (127,191,255)
//  13 near black   (32,32,32)    242 near white   (223,223,223)
//  14 grey         (96,96,96)    241 grey         (159,159,159)
//  15 grey         (128,128,128) 240 grey         (127,127,127)
//  16 rose         (255,0,128)   239 spring green (0,255,127)
//  17 violet       (128,0,255)   238 chartreuse   (127,255,0)
inline constexpr std::array<TDeviceRgb, kFixedLow> kFixedLowColours = {{
    {0, 0, 0},
    {128, 0, 0},
    {0, 128, 0},
    {128, 128, 0},
    {0, 0, 128},
    {128, 0, 128},
    {0, 128, 128},
    {63, 63, 63},
    {255, 0, 0},
    {0, 255, 0},
    {0, 0, 255},
    {255, 128, 0},
    {128, 64, 0},
    {32, 32, 32},
    {96, 96, 96},
    {128, 128, 128},
    {255, 0, 128},
    {128, 0, 255},
}};
// Named fixed pixels used by the drawing code.
inline constexpr uint8_t kPixelSilver = 248; // (192,192,192)
inline constexpr uint8_t kPixelDarkGrey = 7; // (63,63,63)
inline constexpr uint8_t kPixelGrey = 15;    // (128,128,128)

// A colour for pens, brushes and pixels, resolved through the colour table when
// it is drawn:
//  - palette-relative (PALETTEINDEX(i)): design entry i, i.e. pixel 18 + i;
//    entries outside 0..219 resolve to entry 0;
//  - plain RGB: the nearest fixed or design entry at the time of drawing (see
//    TDeviceColourTable::NearestPixel);
//  - a raw device pixel value (for monochrome 0/1 bitmaps and fixed pixels).
class TColour {
public:
    enum class EKind : uint8_t { Rgb, PaletteIndex, Pixel };

    constexpr TColour() = default; // RGB black
    static constexpr TColour Rgb(uint8_t r, uint8_t g, uint8_t b) {
        return TColour(EKind::Rgb, {r, g, b}, 0);
    }
    static constexpr TColour Rgb(TDeviceRgb c) { return TColour(EKind::Rgb, c, 0); }
    static constexpr TColour PaletteIndex(int entry) {
        return TColour(EKind::PaletteIndex, {}, entry);
    }
    static constexpr TColour Pixel(uint8_t pixel) { return TColour(EKind::Pixel, {}, pixel); }

    constexpr EKind Kind() const { return kind_; }
    constexpr TDeviceRgb RgbValue() const { return rgb_; }           // Rgb kind only
    constexpr int Entry() const { return value_; }                   // PaletteIndex kind only
    constexpr uint8_t PixelValue() const { return uint8_t(value_); } // Pixel kind only
    constexpr bool operator==(const TColour&) const = default;

private:
    constexpr TColour(EKind kind, TDeviceRgb rgb, int value)
        : kind_(kind), rgb_(rgb), value_(value) {}
    EKind kind_ = EKind::Rgb;
    TDeviceRgb rgb_{};
    int value_ = 0;
};

// PALETTEINDEX(i) and RGB(r, g, b).
constexpr TColour PaletteIndex(int entry) {
    return TColour::PaletteIndex(entry);
}
constexpr TColour RgbColour(uint8_t r, uint8_t g, uint8_t b) {
    return TColour::Rgb(r, g, b);
}

class TDeviceColourTable {
public:
    // Fixed colours as above; all 220 design entries white.
    TDeviceColourTable();

    TDeviceRgb Rgb(uint8_t pixel) const { return UnpackArgb(argb_[pixel]); }
    uint32_t Argb(uint8_t pixel) const { return argb_[pixel]; }
    // The whole table as 0xFFRRGGBB values, indexed by pixel.
    const std::array<uint32_t, 256>& ArgbTable() const { return argb_; }

    TDeviceRgb DesignEntry(int entry) const { return Rgb(DesignPixel(entry)); }
    // Entries outside 0..219 are ignored.
    void SetDesignEntry(int entry, TDeviceRgb rgb);
    // Sets entries first, first + 1, ... from `colours` (those beyond 219 are
    // ignored).
    void SetDesignEntries(std::span<const TDeviceRgb> colours, int first = 0);
    // The same from any range of records with Red, Green and Blue members (the
    // palette layer's TRgb or TPaletteEntry).
    template <typename Range> void SetDesignEntriesFrom(const Range& colours, int first = 0) {
        int entry = first;
        for (const auto& c : colours)
            SetDesignEntry(entry++, {c.Red, c.Green, c.Blue});
    }

    // The pixel a plain RGB colour draws: the entry at the least squared RGB
    // distance, searching the fixed colours first (0..17, then 238..255) and
    // then the design entries (18..237); of equal distances the first found
    // wins. So an exact match always wins, and black and white always draw
    // the fixed pixels 0 and 255 (which keeps inverting them meaningful) even
    // when a design entry has the same colour.
    uint8_t NearestPixel(TDeviceRgb rgb) const;
    // The design entry (0..219) nearest to rgb, ties to the lowest entry: the
    // nearest-palette-index lookup over the design palette.
    int NearestDesignEntry(TDeviceRgb rgb) const;
    // The pixel value a colour draws now.
    uint8_t Resolve(TColour colour) const;

    // Increases with every change of an entry; a host compares it to know when
    // to convert its whole picture again.
    uint64_t Version() const { return version_; }

private:
    std::array<uint32_t, 256> argb_{};
    uint64_t version_ = 0;
};

// Converts the pixels of `area` (clipped to the bitmap) through the table into
// a 32-bit image of the bitmap's size: dst points at its pixel (0, 0) and
// strideBytes is its bytes per line. Pixels outside `area` are not written.
// One table lookup per pixel.
void ConvertToArgb32(const TBitmap& bitmap, const TDeviceColourTable& table, uint32_t* dst,
                     size_t strideBytes, TRect area);
// The whole bitmap.
void ConvertToArgb32(const TBitmap& bitmap, const TDeviceColourTable& table, uint32_t* dst,
                     size_t strideBytes);
// The whole bitmap as a tightly packed Width() x Height() array, top row first.
std::vector<uint32_t> ToArgb32(const TBitmap& bitmap, const TDeviceColourTable& table);

} // namespace lw
