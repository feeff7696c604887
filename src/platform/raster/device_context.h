#pragma once
// TDeviceContext: drawing onto a TBitmap, modelled on a GDI device context.
//
// Coordinates. Drawing operations take logical coordinates; logical point p
// lands on bitmap pixel p - Origin() (SetWindowOrg semantics: with the origin
// at the scroll position in pixels, document pixels are drawn where the window
// shows them). The clip rectangle is in bitmap coordinates and is always
// intersected with the bitmap; nothing is ever written outside it. Every
// target is treated as 8-bit: a 0/1 monochrome bitmap is drawn on with
// TColour::Pixel(0) / Pixel(1); invert modes flip all 8 bits (v -> 255 - v).
//
// PIXEL RULES (the model is Windows GDI; tests/platform/raster_*_test.cpp hold
// them as tables):
//
// Lines, 1-pixel pen. LineTo from A to B sets the pixels of a Bresenham line
// from A up to but NOT including B: n = max(|dx|, |dy|) points, k = 0..n-1,
// along the major axis (x when |dx| >= |dy|) at A + k steps, and on the minor
// axis at A + sign(d) * floor((2 * k * |d_minor| + n) / (2 * n)), i.e. the
// exact position rounded with halves going away from A. A line from A to A
// draws nothing. Each pixel of one line is touched once (invert is exact).
//
// Lines, wide pen (width p > 1). The union of the p x p squares placed on each
// pixel of the 1-pixel line (same points, B still excluded): the square on
// (x, y) covers x - (p-1)/2 .. x + p/2 and the same in y (integer division),
// i.e. centred for odd p and with the extra pixel to the right/bottom for even
// p. The union is applied once per pixel, so invert mode flips each covered
// pixel exactly once per line. Styles are ignored for wide pens (solid).
//
// Dash-dot (1-pixel pens only). Point k of a line (k counted from 0 at its
// start point, restarting at every segment) is drawn when k mod 24 is in
// 0..8 (a dash of 9) or 15..17 (a dot of 3); the gaps (9..14, 18..23) are left
// untouched with a transparent background, or set to the background colour
// with an opaque one (SetBackground).
//
// Polygons. Pixel (x, y) is the unit square centred on the integer point
// (x, y); it belongs to the interior when that point lies inside the polygon by
// the even-odd rule, with the top-left rule on boundaries: a scan line at y
// crosses an edge when min(ya, yb) <= y < max(ya, yb), and between crossings
// xl and xr it covers the pixels xl <= x < xr. The interior is filled with the
// brush (unless it is null), then the outline is drawn with the pen as a closed
// polyline (each edge from its start vertex to the next, excluding the next,
// so with a 1-pixel pen every vertex once; wide joins overlap as in Polyline).
// For the two triangles of a cell image of w x h,
// (-1,-1),(w-1,-1),(w-1,h-1) then (-1,-1),(w,h),(-1,h), each filled and
// outlined with its own colour, every pixel of the image is covered and the
// falling diagonal belongs to the second triangle.
//
// Rectangle(l, t, r, b) (GDI semantics, reversed corners are normalised): it
// covers the pixels l <= x < r, t <= y < b. A 1-pixel pen draws the border
// (columns l and r - 1, rows t and b - 1), the brush fills the rest. A wider
// solid pen of width p draws what the wide-pen rule covers along that border,
// the band between the rectangles (l - (p-1)/2, t - (p-1)/2, r + p/2,
// b + p/2) and (l + 1 + p/2, t + 1 + p/2, r - 1 - (p-1)/2, b - 1 - (p-1)/2),
// each pixel once; an inside-frame pen of width p draws the band of the outer
// p pixels of the rectangle instead. A null pen leaves the whole
// rectangle to the brush. The interior not covered by the pen is drawn with
// the brush in the drawing mode; a null brush leaves it untouched.
//
// Polyline draws its segments one after another, each excluding its end
// point; points covered by two segments (crossings, wide joins) are drawn
// twice, which matters only in invert mode.
//
// Stretching (nearest neighbour, pixels dropped or repeated, never blended).
// Copying the source rectangle (sx, sy, sw, sh) onto the destination (x, y, w,
// h), destination column x + i (0 <= i < w) takes source column
// sx + floor((2 * i + 1) * sw / (2 * w)), i.e. the source pixel under the
// destination pixel's centre; rows alike. Clipping never changes which source
// pixel a destination pixel takes. Non-positive sizes draw nothing.
//
// Raster operations act on the 8-bit pixel values. Monochrome sources (any
// value 0 or non-zero) are first mapped to two pixels by TMonoColours
// (default 0 -> black, non-zero -> white, as a GDI mono-to-colour copy with
// black text and white background colours), and may be drawn transparently
// (only their 1s, or only their 0s).
#include <cstdint>
#include <optional>
#include <span>

#include "platform/raster/bitmap.h"
#include "platform/raster/colour_table.h"
#include "platform/raster/geometry.h"

namespace lw {

enum class EPenStyle : uint8_t {
    Solid,
    DashDot,     // 1-pixel pens only; wider dash-dot pens draw solid
    InsideFrame, // solid; in Rectangle the outline lies inside the rectangle
    Null,        // draws nothing
};

struct TPen {
    EPenStyle Style = EPenStyle::Solid;
    int32_t Width = 1; // values below 1 count as 1, above 4096 as 4096
    TColour Colour{};

    static constexpr TPen Solid(TColour c, int32_t width = 1) {
        return {EPenStyle::Solid, width, c};
    }
    static constexpr TPen DashDot(TColour c) { return {EPenStyle::DashDot, 1, c}; }
    static constexpr TPen InsideFrame(TColour c, int32_t width) {
        return {EPenStyle::InsideFrame, width, c};
    }
    static constexpr TPen None() { return {EPenStyle::Null, 1, {}}; }
    bool operator==(const TPen&) const = default;
};

enum class EBrushStyle : uint8_t { Solid, Null };

struct TBrush {
    EBrushStyle Style = EBrushStyle::Solid;
    TColour Colour = TColour::Pixel(kPixelWhite);

    static constexpr TBrush Solid(TColour c) { return {EBrushStyle::Solid, c}; }
    static constexpr TBrush None() { return {EBrushStyle::Null, {}}; }
    bool operator==(const TBrush&) const = default;
};

// How lines, polygons and rectangles combine their colour c with a pixel d
// (the binary raster operations R2_*).
enum class EDrawMode : uint8_t {
    Copy,   // R2_COPYPEN: c
    Invert, // R2_NOT: 255 - d (the pen's colour is ignored)
    Xor,    // R2_XORPEN: d ^ c
    White,  // R2_WHITE: 255
    Black,  // R2_BLACK: 0
};

// Raster operations of bit copies, source s, destination d.
enum class ERop : uint8_t {
    SrcCopy,    // s
    SrcPaint,   // d | s
    SrcAnd,     // d & s
    SrcInvert,  // d ^ s
    NotSrcCopy, // 255 - s
    DstInvert,  // 255 - d (no source needed)
    Whiteness,  // 255 (no source needed)
    Blackness,  // 0 (no source needed)
};

// Which pixels of a monochrome source are drawn.
enum class EMonoMode : uint8_t {
    Opaque,    // all: 0 as Zero, non-zero as One
    OnesOnly,  // the non-zero pixels, as One; the 0s leave the target untouched
    ZerosOnly, // the 0 pixels, as Zero; the rest leave the target untouched
};

struct TMonoColours {
    TColour Zero = TColour::Pixel(kPixelBlack);
    TColour One = TColour::Pixel(kPixelWhite);
};

// Everything a caller may set, to save and restore around its drawing.
struct TDcState {
    TPoint Origin{};
    TRect Clip{};
    TPen Pen{};
    TBrush Brush{};
    EDrawMode Mode = EDrawMode::Copy;
    TColour Background = TColour::Pixel(kPixelWhite);
    bool OpaqueBackground = false;
    TPoint Position{};
};

class TDeviceContext {
public:
    // Draws on `target`, resolving colours through `table` (both must outlive
    // the context). The clip starts as the whole bitmap, the origin at (0, 0),
    // the pen 1-pixel solid black, the brush solid white, mode Copy,
    // background white and transparent, current position (0, 0).
    TDeviceContext(TBitmap& target, const TDeviceColourTable& table);
    // The same with a built-in table of the fixed colours and white design
    // entries, for off-screen work that names colours by pixel value.
    explicit TDeviceContext(TBitmap& target);

    TBitmap& Target() { return *target_; }
    const TDeviceColourTable& Table() const { return *table_; }

    // --- state -----------------------------------------------------------
    void SetOrigin(TPoint origin) { state_.Origin = origin; }
    TPoint Origin() const { return state_.Origin; }
    // In bitmap coordinates; intersected with the bitmap.
    void SetClipRect(TRect clip);
    void ResetClip(); // the whole bitmap
    TRect ClipRect() const { return state_.Clip; }
    void SetPen(const TPen& pen) { state_.Pen = pen; }
    const TPen& Pen() const { return state_.Pen; }
    void SetBrush(const TBrush& brush) { state_.Brush = brush; }
    const TBrush& Brush() const { return state_.Brush; }
    void SetDrawMode(EDrawMode mode) { state_.Mode = mode; }
    EDrawMode DrawMode() const { return state_.Mode; }
    // Colour of dash-dot gaps when opaque (GDI's background mode and colour).
    void SetBackground(TColour colour, bool opaque) {
        state_.Background = colour;
        state_.OpaqueBackground = opaque;
    }
    const TDcState& State() const { return state_; }
    void SetState(const TDcState& state); // the clip is intersected with the bitmap

    // --- lines and shapes (pen, brush and drawing mode apply) -----------
    void MoveTo(int32_t x, int32_t y) { state_.Position = {x, y}; }
    void MoveTo(TPoint p) { state_.Position = p; }
    TPoint Position() const { return state_.Position; }
    // Draws from the current position to p (excluded); p becomes the position.
    void LineTo(int32_t x, int32_t y);
    void LineTo(TPoint p) { LineTo(p.X, p.Y); }
    // MoveTo(a), LineTo(b).
    void Line(TPoint a, TPoint b);
    void Line(int32_t x1, int32_t y1, int32_t x2, int32_t y2) { Line({x1, y1}, {x2, y2}); }
    // Segments points[0]->points[1]->...; the position is left unchanged.
    void Polyline(std::span<const TPoint> points);
    // Filled with the brush, outlined with the pen (closed).
    void Polygon(std::span<const TPoint> points);
    void Rectangle(int32_t left, int32_t top, int32_t right, int32_t bottom);
    void Rectangle(const TRect& r) { Rectangle(r.Left, r.Top, r.Right, r.Bottom); }

    // --- fills (ignore the drawing mode, as GDI FillRect) ---------------
    void FillRect(const TRect& r, TColour colour);
    // Patterned block operations without a source: Whiteness, Blackness,
    // DstInvert; SrcCopy fills with the brush (PATCOPY; nothing for a null
    // brush). Other operations do nothing.
    void PatBlt(const TRect& r, ERop rop);
    void FillWhite(const TRect& r) { PatBlt(r, ERop::Whiteness); }
    void InvertRect(const TRect& r) { PatBlt(r, ERop::DstInvert); }

    // --- pixels (ignore the drawing mode, as GDI SetPixel) --------------
    // The pixel value at a logical point, or -1 outside the clip rectangle.
    int GetPixel(int32_t x, int32_t y) const;
    // The colour seen at a logical point through the table (black outside).
    TDeviceRgb GetPixelRgb(int32_t x, int32_t y) const;
    void SetPixel(int32_t x, int32_t y, TColour colour);

    // --- bit copies ------------------------------------------------------
    // Copies the w x h pixels of `src` at (sx, sy) to the logical point (x, y)
    // with `rop`; source pixels outside `src` are not drawn. `src` may be the
    // target itself, also with overlapping areas (it is read first).
    void BitBlt(int32_t x, int32_t y, int32_t w, int32_t h, const TBitmap& src, int32_t sx,
                int32_t sy, ERop rop = ERop::SrcCopy);
    // As BitBlt, but source pixels equal to `transparent` leave the target as
    // it is (the mask-and-OR transparent copy, in one pass).
    void TransparentBlt(int32_t x, int32_t y, int32_t w, int32_t h, const TBitmap& src, int32_t sx,
                        int32_t sy, uint8_t transparent);
    // Nearest-neighbour stretch of the source rectangle (sx, sy, sw, sh) onto
    // the logical rectangle (x, y, w, h) with `rop` (see the stretch rule).
    void StretchBlt(int32_t x, int32_t y, int32_t w, int32_t h, const TBitmap& src, int32_t sx,
                    int32_t sy, int32_t sw, int32_t sh, ERop rop = ERop::SrcCopy);
    // Monochrome source copies: source 0 -> colours.Zero, non-zero ->
    // colours.One, then `rop`; `mode` picks which source pixels are drawn.
    void MonoBlt(int32_t x, int32_t y, int32_t w, int32_t h, const TBitmap& mono, int32_t sx,
                 int32_t sy, TMonoColours colours = {}, EMonoMode mode = EMonoMode::Opaque,
                 ERop rop = ERop::SrcCopy);
    void StretchMonoBlt(int32_t x, int32_t y, int32_t w, int32_t h, const TBitmap& mono, int32_t sx,
                        int32_t sy, int32_t sw, int32_t sh, TMonoColours colours = {},
                        EMonoMode mode = EMonoMode::Opaque, ERop rop = ERop::SrcCopy);
    // Text output of an already rasterised text (1 = ink, as RasteriseText
    // makes it) with its top-left at the logical point (x, y): the ink in
    // `ink`; the other pixels in `background` when given, else untouched.
    void DrawMonoBitmap(int32_t x, int32_t y, const TBitmap& mono, TColour ink,
                        std::optional<TColour> background = std::nullopt);

private:
    void ApplySpan(int32_t y, int32_t x0, int32_t x1, uint8_t colour, EDrawMode mode);
    void DrawLine(TPoint a, TPoint b);
    void FillPolygonInterior(std::span<const TPoint> points, uint8_t colour);
    TRect ToDevice(const TRect& logical) const;

    TBitmap* target_;
    const TDeviceColourTable* table_;
    TDcState state_;
};

// A new w x h bitmap holding `src` stretched by the nearest-neighbour rule
// (colour on colour). Empty for non-positive sizes or an empty source.
TBitmap StretchedBitmap(const TBitmap& src, int32_t w, int32_t h);
// A monochrome mask of `src`: 1 where the pixel equals `pixel`, else 0 (the
// GDI colour-to-mono copy with `pixel` as the background colour).
TBitmap MaskOfPixel(const TBitmap& src, uint8_t pixel);

} // namespace lw
