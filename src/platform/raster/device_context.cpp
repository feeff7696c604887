/*
 * Draws lines, shapes, fills and bit copies into an 8-bit bitmap. Logical coordinates have the
 * origin subtracted, mostly in 64 bits, and are then cut to the clip, which is kept inside the
 * bitmap because rows are written without further checks. Colours are resolved to pixel values
 * through the colour table at the time of drawing. Shapes come down to horizontal spans in
 * ApplySpan, while thin sloping lines set single pixels. Bit copies share Blit, except for the
 * plain copy between two bitmaps, which BitBlt does itself.
 */
#include "platform/raster/device_context.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace lw {

namespace {

// Built on first use and kept until the program ends, so contexts can hold its address.
const TDeviceColourTable& BuiltInTable() {
    static const TDeviceColourTable table;
    return table;
}

// The one-pixel counterpart of the modes in ApplySpan; both must give the same result, since a
// line may be drawn by either depending on its direction.
inline uint8_t Combine(uint8_t d, uint8_t c, EDrawMode mode) {
    switch (mode) {
    case EDrawMode::Copy:
        return c;
    case EDrawMode::Invert:
        return uint8_t(~d);
    case EDrawMode::Xor:
        return uint8_t(d ^ c);
    case EDrawMode::White:
        return 255;
    case EDrawMode::Black:
        return 0;
    }
    return c;
}

// d[i] = rop(d[i], s[i]) for n pixels; the switch stays outside the loops so
// each loop is a plain (vectorisable) pass.
void BlendRow(uint8_t* d, const uint8_t* s, int32_t n, ERop rop) {
    switch (rop) {
    case ERop::SrcCopy:
        // memcpy needs separate memory; StretchBlt sees to that by copying a source that is also
        // the target.
        std::memcpy(d, s, size_t(n));
        return;
    case ERop::SrcPaint:
        for (int32_t i = 0; i < n; ++i)
            d[i] |= s[i];
        return;
    case ERop::SrcAnd:
        for (int32_t i = 0; i < n; ++i)
            d[i] &= s[i];
        return;
    case ERop::SrcInvert:
        for (int32_t i = 0; i < n; ++i)
            d[i] ^= s[i];
        return;
    case ERop::NotSrcCopy:
        for (int32_t i = 0; i < n; ++i)
            d[i] = uint8_t(~s[i]);
        return;
    // This case and the two below never read s, and Blit passes null for it.
    case ERop::DstInvert:
        for (int32_t i = 0; i < n; ++i)
            d[i] = uint8_t(~d[i]);
        return;
    case ERop::Whiteness:
        std::memset(d, 255, size_t(n));
        return;
    case ERop::Blackness:
        std::memset(d, 0, size_t(n));
        return;
    }
}

// Must agree with BlendRow. It serves the mono modes that skip some pixels and so cannot blend a
// whole row at once.
inline uint8_t BlendPixel(uint8_t d, uint8_t s, ERop rop) {
    switch (rop) {
    case ERop::SrcCopy:
        return s;
    case ERop::SrcPaint:
        return uint8_t(d | s);
    case ERop::SrcAnd:
        return uint8_t(d & s);
    case ERop::SrcInvert:
        return uint8_t(d ^ s);
    case ERop::NotSrcCopy:
        return uint8_t(~s);
    case ERop::DstInvert:
        return uint8_t(~d);
    case ERop::Whiteness:
        return 255;
    case ERop::Blackness:
        return 0;
    }
    return s;
}

// False for the operations that depend on the destination alone. For these, Blit paints even where
// the source has no pixels, and StretchBlt needs no snapshot.
bool RopNeedsSource(ERop rop) {
    return rop != ERop::DstInvert && rop != ERop::Whiteness && rop != ERop::Blackness;
}

// Bounds how far a pen reaches beyond its line, so adding it to a clamped coordinate stays within
// 32 bits.
constexpr int32_t kMaxPenWidth = 4096;

int32_t Clamp32(int64_t v) {
    // Half the 32-bit range, so that differences fit too: 1073741823 - (-1073741824) is
    // 2147483647, the largest int32_t.
    return int32_t(std::clamp<int64_t>(v, INT32_MIN / 2, INT32_MAX / 2));
}

// The points of the 1-pixel line from a to b (b excluded) whose major
// coordinate lies in [majorLo, majorHi], in order, with their index k.
template <typename F>
void ForLinePoints(int64_t ax, int64_t ay, int64_t bx, int64_t by, int64_t majorLo, int64_t majorHi,
                   F&& visit) {
    const int64_t dx = bx - ax;
    const int64_t dy = by - ay;
    const int64_t adx = std::llabs(dx);
    const int64_t ady = std::llabs(dy);
    const int64_t n = std::max(adx, ady);
    if (n == 0) return;
    // The major axis is the longer one and moves one pixel per step; a 45 degree line counts as
    // x-major.
    const bool xMajor = adx >= ady;
    const int64_t sMajor = xMajor ? (dx < 0 ? -1 : 1) : (dy < 0 ? -1 : 1);
    const int64_t sMinor = xMajor ? (dy < 0 ? -1 : 1) : (dx < 0 ? -1 : 1);
    const int64_t aMajor = xMajor ? ax : ay;
    const int64_t aMinor = xMajor ? ay : ax;
    const int64_t dMinor = xMajor ? ady : adx;
    // k range whose major coordinate aMajor + k * sMajor lies in the window.
    int64_t k0 = 0, k1 = n - 1;
    if (sMajor > 0) {
        k0 = std::max(k0, majorLo - aMajor);
        k1 = std::min(k1, majorHi - aMajor);
    } else {
        // Going down the axis, k grows as the coordinate falls: from 10 with the window 0..4, the
        // first visible k is 10 - 4 = 6.
        k0 = std::max(k0, aMajor - majorHi);
        k1 = std::min(k1, aMajor - majorLo);
    }
    if (k0 > k1) return;
    // minor offset of point k: floor((2 k dMinor + n) / (2 n)), kept
    // incrementally as quotient m and remainder r.
    const int64_t den = 2 * n;
    // Starting at k0 by division skips the hidden part of a long line and still lands on the
    // pixels an unclipped line would have. From (0,0) to (5,2), den is 10 and step 4, so r starts
    // at 5 and the minor offsets for k = 0..4 are 0, 0, 1, 1, 2.
    const __int128 num = __int128(2 * k0) * dMinor + n; // beyond 64 bits for huge lines
    int64_t m = int64_t(num / den);
    int64_t r = int64_t(num % den);
    const int64_t step = 2 * dMinor;
    for (int64_t k = k0; k <= k1; ++k) {
        const int64_t major = aMajor + k * sMajor;
        const int64_t minor = aMinor + m * sMinor;
        if (xMajor)
            visit(k, major, minor);
        else
            visit(k, minor, major);
        r += step;
        // dMinor is at most n, so step is at most den and this runs at most once: the minor
        // coordinate never jumps over a pixel. The wide pen in DrawLine relies on that.
        while (r >= den) {
            r -= den;
            ++m;
        }
    }
}

bool DashDotOn(int64_t k) {
    // A period of 24 pixels: 9 on, 6 off, 3 on, 6 off. As k counts from the start of the line and
    // not from the clip edge, a partial repaint continues the same pattern.
    const int64_t phase = k % 24;
    return phase < 9 || (phase >= 15 && phase < 18);
}

} // namespace

// Keeps the addresses of both arguments, so they must outlive the context. The initial pen and
// brush are raw pixel values and do not depend on the table's contents.
TDeviceContext::TDeviceContext(TBitmap& target, const TDeviceColourTable& table)
    : target_(&target), table_(&table) {
    state_.Pen = TPen::Solid(TColour::Pixel(kPixelBlack));
    state_.Brush = TBrush::Solid(TColour::Pixel(kPixelWhite));
    ResetClip();
}

// The design entries of the built-in table are white and lose the tie against pixel 255, so plain
// RGB colours draw fixed pixels here.
TDeviceContext::TDeviceContext(TBitmap& target) : TDeviceContext(target, BuiltInTable()) {}

// The clip is in device coordinates, so the origin does not shift it. It replaces the former clip
// and does not narrow it.
void TDeviceContext::SetClipRect(TRect clip) {
    state_.Clip = clip.Intersect({0, 0, target_->Width(), target_->Height()});
}

void TDeviceContext::ResetClip() {
    state_.Clip = {0, 0, target_->Width(), target_->Height()};
}

void TDeviceContext::SetState(const TDcState& state) {
    state_ = state;
    // The state may come from a context on a larger bitmap, so its clip is cut to this one.
    SetClipRect(state.Clip);
}

TRect TDeviceContext::ToDevice(const TRect& logical) const {
    // The logical point at the origin lands on device pixel (0, 0): with Origin.X = 4, a Left of
    // 10 becomes 6. The subtraction is done in 64 bits and clamped afterwards, so extreme
    // coordinates cannot wrap round.
    return {Clamp32(int64_t(logical.Left) - state_.Origin.X),
            Clamp32(int64_t(logical.Top) - state_.Origin.Y),
            Clamp32(int64_t(logical.Right) - state_.Origin.X),
            Clamp32(int64_t(logical.Bottom) - state_.Origin.Y)};
}

// Paints device pixels x0 up to but not including x1 of row y. Callers may pass spans outside the
// clip or with x0 >= x1; such spans draw nothing. The colour counts for Copy and Xor and is
// ignored by the other modes.
void TDeviceContext::ApplySpan(int32_t y, int32_t x0, int32_t x1, uint8_t colour, EDrawMode mode) {
    const TRect& c = state_.Clip;
    if (y < c.Top || y >= c.Bottom) return;
    x0 = std::max(x0, c.Left);
    x1 = std::min(x1, c.Right);
    if (x0 >= x1) return;
    uint8_t* row = target_->Row(y);
    const size_t n = size_t(x1 - x0);
    switch (mode) {
    case EDrawMode::Copy:
        std::memset(row + x0, colour, n);
        return;
    case EDrawMode::White:
        std::memset(row + x0, 255, n);
        return;
    case EDrawMode::Black:
        std::memset(row + x0, 0, n);
        return;
    case EDrawMode::Invert:
        for (int32_t x = x0; x < x1; ++x)
            row[x] = uint8_t(~row[x]);
        return;
    case EDrawMode::Xor:
        for (int32_t x = x0; x < x1; ++x)
            row[x] ^= colour;
        return;
    }
}

// ---------------------------------------------------------------------------
// Lines

void TDeviceContext::DrawLine(TPoint a, TPoint b) {
    // Leaves out the end point b, so joined thin lines draw a shared corner once; in Invert and
    // Xor mode a second pass would undo the first. A line from a point to itself therefore draws
    // nothing, whatever the pen width.
    const TPen& pen = state_.Pen;
    if (pen.Style == EPenStyle::Null) return;
    const EDrawMode mode = state_.Mode;
    const uint8_t colour = table_->Resolve(pen.Colour);
    const TRect& c = state_.Clip;
    if (c.IsEmpty()) return;
    const int64_t ax = int64_t(a.X) - state_.Origin.X, ay = int64_t(a.Y) - state_.Origin.Y;
    const int64_t bx = int64_t(b.X) - state_.Origin.X, by = int64_t(b.Y) - state_.Origin.Y;
    if (ax == bx && ay == by) return;
    // Widths of 0 and below draw as 1.
    const int32_t width = std::clamp<int32_t>(pen.Width, 1, kMaxPenWidth);
    const bool xMajor = std::llabs(bx - ax) >= std::llabs(by - ay);

    if (width == 1) {
        // The dash pattern exists for 1-pixel pens; wider DashDot pens draw solid.
        const bool dashed = pen.Style == EPenStyle::DashDot;
        // Horizontal solid lines are one span, vertical ones one column.
        if (!dashed && ay == by) {
            // Going left, the span is shifted by one to keep a and drop b: from 5 to 2 it is 3..6
            // exclusive, that is pixels 3, 4 and 5.
            const int64_t x0 = ax < bx ? ax : bx + 1;
            const int64_t x1 = ax < bx ? bx : ax + 1;
            ApplySpan(int32_t(ay), Clamp32(x0), Clamp32(x1), colour, mode);
            return;
        }
        if (!dashed && ax == bx) {
            // Tested before the pixel pointer is formed, because this loop bypasses the clipping
            // of ApplySpan.
            if (ax < c.Left || ax >= c.Right) return;
            const int64_t y0 = std::max<int64_t>(ay < by ? ay : by + 1, c.Top);
            const int64_t y1 = std::min<int64_t>(ay < by ? by : ay + 1, c.Bottom);
            if (y0 >= y1) return;
            const ptrdiff_t stride = target_->Width();
            uint8_t* px = target_->Row(int32_t(y0)) + ax;
            for (int64_t y = y0; y < y1; ++y, px += stride)
                *px = Combine(*px, colour, mode);
            return;
        }
        const uint8_t background = table_->Resolve(state_.Background);
        const bool opaque = state_.OpaqueBackground;
        // Limits the walk along the major axis, with hi inclusive; the other axis is tested per
        // point below.
        const int64_t lo = xMajor ? c.Left : c.Top;
        const int64_t hi = (xMajor ? c.Right : c.Bottom) - 1;
        ForLinePoints(ax, ay, bx, by, lo, hi, [&](int64_t k, int64_t x, int64_t y) {
            if (!c.Contains(int32_t(x), int32_t(y))) return;
            uint8_t& px = target_->Row(int32_t(y))[x];
            if (!dashed || DashDotOn(k))
                px = Combine(px, colour, mode);
            else if (opaque)
                px = Combine(px, background, mode);
        });
        return;
    }

    // Wide pen: per row, the union of the squares on the points of that row's
    // neighbourhood; the points' rows form one unbroken run, and so do their
    // x values within any run of rows, so each row's union is one span.
    const int32_t lo = -(width - 1) / 2; // square offsets lo..hi
    // A pen of 3 covers -1..1 and one of 4 covers -1..2, so an even pen has its extra pixel on the
    // right and below.
    const int32_t hi = width / 2;
    // Wider than the clip, because a point outside it can still reach in with its square: one at
    // Left - hi just touches column Left.
    const int64_t majorLo = (xMajor ? c.Left : c.Top) - hi;
    const int64_t majorHi = (xMajor ? c.Right : c.Bottom) - 1 - lo;
    struct TRowRange {
        int64_t Min, Max;
    };
    // Rows in the order the line visits them (y changes monotonically).
    std::vector<TRowRange> rows;
    int64_t firstY = 0;
    int64_t lastY = 0;
    ForLinePoints(ax, ay, bx, by, majorLo, majorHi, [&](int64_t, int64_t x, int64_t y) {
        // An x-major line has runs of points with the same y, which widen one entry; a y-major
        // line starts a new entry per point.
        if (rows.empty() || y != lastY) {
            if (rows.empty()) firstY = y;
            rows.push_back({x, x});
            lastY = y;
            return;
        }
        TRowRange& r = rows.back();
        r.Min = std::min(r.Min, x);
        r.Max = std::max(r.Max, x);
    });
    if (rows.empty()) return;
    // Rows follow each other without gaps, so after the reversal rows[i] belongs to y = firstY + i
    // in both directions.
    if (lastY < firstY) { // going up: store from the top
        std::reverse(rows.begin(), rows.end());
        firstY = lastY;
    }
    const int64_t rowCount = int64_t(rows.size());
    // The covered rows reach beyond the point rows by the pen's offsets, then are cut to the clip;
    // yEnd is inclusive.
    const int64_t yBegin = std::max<int64_t>(firstY + lo, c.Top);
    const int64_t yEnd = std::min<int64_t>(firstY + rowCount - 1 + hi, c.Bottom - 1);
    for (int64_t y = yBegin; y <= yEnd; ++y) {
        // point rows py with py + lo <= y <= py + hi
        const int64_t p0 = std::max<int64_t>(y - hi - firstY, 0);
        const int64_t p1 = std::min<int64_t>(y - lo - firstY, rowCount - 1);
        if (p0 > p1) continue;
        int64_t mn = rows[size_t(p0)].Min, mx = rows[size_t(p0)].Max;
        for (int64_t p = p0 + 1; p <= p1; ++p) {
            mn = std::min(mn, rows[size_t(p)].Min);
            mx = std::max(mx, rows[size_t(p)].Max);
        }
        // One span per row touches a pixel once, where painting square after square would flip it
        // repeatedly in Invert and Xor mode. A pen of 3 from (10,20) to (15,20) has points 10..14
        // and paints columns 9..15 in rows 19 to 21.
        ApplySpan(int32_t(y), Clamp32(mn + lo), Clamp32(mx + hi + 1), colour, mode);
    }
}

// The position is kept in logical coordinates and moves even when the pen is Null or the line is
// clipped away.
void TDeviceContext::LineTo(int32_t x, int32_t y) {
    DrawLine(state_.Position, {x, y});
    state_.Position = {x, y};
}

// Leaves the current position at b.
void TDeviceContext::Line(TPoint a, TPoint b) {
    MoveTo(a);
    LineTo(b);
}

// Does not use or move the current position. The last point stays unpainted by a thin pen, and
// fewer than two points draw nothing.
void TDeviceContext::Polyline(std::span<const TPoint> points) {
    for (size_t i = 1; i < points.size(); ++i)
        DrawLine(points[i - 1], points[i]);
}

// ---------------------------------------------------------------------------
// Polygons and rectangles

void TDeviceContext::FillPolygonInterior(std::span<const TPoint> points, uint8_t colour) {
    // For each visible scan line, collects the places where edges cross it, sorts them and fills
    // between pairs. Right and bottom borders are left out: corners (0,0), (4,0), (4,3), (0,3)
    // fill columns 0..3 and rows 0..2.
    const TRect& c = state_.Clip;
    if (points.size() < 3 || c.IsEmpty()) return;
    const int64_t ox = state_.Origin.X, oy = state_.Origin.Y;
    int64_t minY = INT64_MAX, maxY = INT64_MIN;
    for (const TPoint& p : points) {
        minY = std::min<int64_t>(minY, p.Y - oy);
        maxY = std::max<int64_t>(maxY, p.Y - oy);
    }
    const int64_t y0 = std::max<int64_t>(minY, c.Top);
    const int64_t y1 = std::min<int64_t>(maxY, c.Bottom); // scan lines y0 <= y < y1
    std::vector<int64_t> xs;
    const size_t n = points.size();
    for (int64_t y = y0; y < y1; ++y) {
        xs.clear();
        for (size_t i = 0; i < n; ++i) {
            const TPoint& pa = points[i];
            const TPoint& pb = points[(i + 1) % n];
            int64_t xa = pa.X - ox, ya = pa.Y - oy, xb = pb.X - ox, yb = pb.Y - oy;
            // A horizontal edge marks no crossing, and its zero height could not be divided by.
            if (ya == yb) continue;
            if (ya > yb) {
                std::swap(xa, xb);
                std::swap(ya, yb);
            }
            if (y < ya || y >= yb) continue;
            // crossing x = xa + (y - ya)(xb - xa) / (yb - ya); the first pixel
            // at or right of it is its ceiling.
            const __int128 num = __int128(xa) * (yb - ya) + __int128(y - ya) * (xb - xa);
            const int64_t den = yb - ya;
            __int128 q = num / den; // ceiling: den > 0
            // Division truncates towards zero, which already is the ceiling for negative values:
            // -7 / 2 gives -3, while 7 / 2 gives 3 and needs the step to 4.
            if (num % den != 0 && num > 0) ++q;
            xs.push_back(int64_t(q));
        }
        std::sort(xs.begin(), xs.end());
        // Pairing the sorted crossings gives the even-odd rule: an area enclosed twice stays
        // unfilled.
        for (size_t i = 0; i + 1 < xs.size(); i += 2)
            ApplySpan(int32_t(y), Clamp32(xs[i]), Clamp32(xs[i + 1]), colour, state_.Mode);
    }
}

// The outline comes after the interior so that the pen lies on top; in Xor or Invert mode, pixels
// covered by both are combined twice. Two points have no interior, but the line between them is
// drawn there and back.
void TDeviceContext::Polygon(std::span<const TPoint> points) {
    if (points.empty()) return;
    if (state_.Brush.Style != EBrushStyle::Null)
        FillPolygonInterior(points, table_->Resolve(state_.Brush.Colour));
    if (state_.Pen.Style == EPenStyle::Null) return;
    for (size_t i = 0; i < points.size(); ++i)
        DrawLine(points[i], points[(i + 1) % points.size()]);
}

// Right and bottom are exclusive. The brush fills just the part inside the border, so that in Xor
// and Invert mode the solid border and the interior do not affect the same pixel twice.
void TDeviceContext::Rectangle(int32_t left, int32_t top, int32_t right, int32_t bottom) {
    const TRect d = ToDevice(TRect{left, top, right, bottom}.Normalised());
    if (d.IsEmpty()) return;
    const TPen& pen = state_.Pen;
    const EDrawMode mode = state_.Mode;
    const bool brush = state_.Brush.Style != EBrushStyle::Null;
    const uint8_t brushColour = brush ? table_->Resolve(state_.Brush.Colour) : 0;
    auto fill = [&](const TRect& r) {
        if (!brush || r.IsEmpty()) return;
        for (int32_t y = r.Top; y < r.Bottom; ++y)
            ApplySpan(y, r.Left, r.Right, brushColour, mode);
    };
    // Without a pen the brush also takes the place of the border.
    if (pen.Style == EPenStyle::Null) {
        fill(d);
        return;
    }
    const int32_t p = std::clamp<int32_t>(pen.Width, 1, kMaxPenWidth);
    TRect outer = d, inner;
    // The whole border lies within the rectangle; a 1-pixel pen gives the same result in both
    // branches.
    if (pen.Style == EPenStyle::InsideFrame || p == 1) {
        inner = {d.Left + p, d.Top + p, d.Right - p, d.Bottom - p};
    } else {
        outer = {d.Left - (p - 1) / 2, d.Top - (p - 1) / 2, d.Right + p / 2, d.Bottom + p / 2};
        // The border is centred on the edge pixels. With a pen of 3 and columns 10..19, outer is
        // 9..21 and inner 12..18, both exclusive at the right, so the sides cover 9..11 and
        // 18..20.
        inner = {d.Left + 1 + p / 2, d.Top + 1 + p / 2, d.Right - 1 - (p - 1) / 2,
                 d.Bottom - 1 - (p - 1) / 2};
    }
    fill(inner);
    // A rectangle one pixel wide or high has no closed outline to follow, so it falls through to
    // the solid border.
    if (p == 1 && pen.Style == EPenStyle::DashDot && d.Width() >= 2 && d.Height() >= 2) {
        // The styled border as a closed polyline in logical coordinates.
        const TRect l = TRect{left, top, right, bottom}.Normalised();
        // Logical, because DrawLine subtracts the origin itself; the -1 turns exclusive edges into
        // the last pixels. The dash pattern starts again at each corner.
        const TPoint corners[4] = {{l.Left, l.Top},
                                   {l.Right - 1, l.Top},
                                   {l.Right - 1, l.Bottom - 1},
                                   {l.Left, l.Bottom - 1}};
        for (int i = 0; i < 4; ++i)
            DrawLine(corners[i], corners[(i + 1) % 4]);
        return;
    }
    const uint8_t penColour = table_->Resolve(pen.Colour);
    // When the borders meet, inner is empty and its edges may be crossed; two side spans would
    // then overlap, so the rows are painted whole.
    const bool hole = !inner.IsEmpty();
    for (int32_t y = outer.Top; y < outer.Bottom; ++y) {
        if (hole && y >= inner.Top && y < inner.Bottom) {
            ApplySpan(y, outer.Left, inner.Left, penColour, mode);
            ApplySpan(y, inner.Right, outer.Right, penColour, mode);
        } else {
            ApplySpan(y, outer.Left, outer.Right, penColour, mode);
        }
    }
}

// ---------------------------------------------------------------------------
// Fills and pixels

void TDeviceContext::FillRect(const TRect& r, TColour colour) {
    // Ignores the draw mode, pen and brush: the colour is always copied. The intersection with the
    // clip allows the direct row writes.
    const TRect d = ToDevice(r).Intersect(state_.Clip);
    if (d.IsEmpty()) return;
    const uint8_t value = table_->Resolve(colour);
    for (int32_t y = d.Top; y < d.Bottom; ++y)
        std::memset(target_->Row(y) + d.Left, value, size_t(d.Width()));
}

// Supports the four operations that need at most the brush and translates them into draw modes.
// The context's own draw mode is not used.
void TDeviceContext::PatBlt(const TRect& r, ERop rop) {
    const TRect d = ToDevice(r).Intersect(state_.Clip);
    if (d.IsEmpty()) return;
    EDrawMode mode;
    uint8_t colour = 0;
    switch (rop) {
    case ERop::Whiteness:
        mode = EDrawMode::White;
        break;
    case ERop::Blackness:
        mode = EDrawMode::Black;
        break;
    case ERop::DstInvert:
        mode = EDrawMode::Invert;
        break;
    case ERop::SrcCopy:
        // A Null brush stops just this case; the others do not look at the brush.
        if (state_.Brush.Style == EBrushStyle::Null) return;
        mode = EDrawMode::Copy;
        colour = table_->Resolve(state_.Brush.Colour);
        break;
    // Operations that combine with a source draw nothing here.
    default:
        return;
    }
    for (int32_t y = d.Top; y < d.Bottom; ++y)
        ApplySpan(y, d.Left, d.Right, colour, mode);
}

// Returns the raw pixel value 0..255, or -1 outside the clip, even if the bitmap has a pixel
// there. The test is made in 64 bits, before narrowing.
int TDeviceContext::GetPixel(int32_t x, int32_t y) const {
    const int64_t dx = int64_t(x) - state_.Origin.X, dy = int64_t(y) - state_.Origin.Y;
    if (dx < state_.Clip.Left || dx >= state_.Clip.Right || dy < state_.Clip.Top ||
        dy >= state_.Clip.Bottom)
        return -1;
    return target_->Pixel(int32_t(dx), int32_t(dy));
}

TDeviceRgb TDeviceContext::GetPixelRgb(int32_t x, int32_t y) const {
    const int v = GetPixel(x, y);
    // Outside the clip this is black, the same as for a black pixel; GetPixel tells the two apart.
    return v < 0 ? TDeviceRgb{} : table_->Rgb(uint8_t(v));
}

// Overwrites the pixel whatever the draw mode is; points outside the clip are ignored.
void TDeviceContext::SetPixel(int32_t x, int32_t y, TColour colour) {
    const int64_t dx = int64_t(x) - state_.Origin.X, dy = int64_t(y) - state_.Origin.Y;
    if (dx < state_.Clip.Left || dx >= state_.Clip.Right || dy < state_.Clip.Top ||
        dy >= state_.Clip.Bottom)
        return;
    target_->SetPixel(int32_t(dx), int32_t(dy), table_->Resolve(colour));
}

// ---------------------------------------------------------------------------
// Bit copies. All of them go through one nearest-neighbour core; a 1:1 copy is
// the special case whose column map is the identity and needs no gathering.

namespace {

enum class ESourceKind { Colour, Mono };

// What Blit does with the source pixels. The defaults describe a plain colour copy; a keyed copy
// takes no account of Rop when drawing its rows.
struct TBlitSpec {
    ESourceKind Kind = ESourceKind::Colour;
    ERop Rop = ERop::SrcCopy;
    EMonoMode MonoMode = EMonoMode::Opaque;
    uint8_t Zero = 0, One = 255; // mono mapping
    bool Keyed = false;          // colour source: skip pixels equal to Key
    uint8_t Key = 0;
};

// n elements, on the stack when few.
template <typename T> class TBuffer {
public:
    // The contents of the stack part are not initialised, so a user writes before reading. A size
    // of 0 is allowed and costs no allocation.
    explicit TBuffer(size_t n) {
        if (n > kInline) heap_.resize(n);
    }
    // The pointer may lead into the object itself, so it holds only while the buffer stays in
    // place.
    T* Data() { return heap_.empty() ? inline_ : heap_.data(); }

private:
    static constexpr size_t kInline = 128;
    T inline_[kInline];
    std::vector<T> heap_;
};

// d[i] = s[i] unless s[i] == key, eight pixels at a time: a byte of
// x = s ^ key is non-zero exactly when ((x & 0x7F) + 0x7F) | x has its top bit
// set (no carry leaves a byte), which gives a per-byte select mask.
void KeyedCopyRow(uint8_t* d, const uint8_t* s, int32_t n, uint8_t key) {
    constexpr uint64_t kLow7 = 0x7F7F7F7F7F7F7F7Full;
    constexpr uint64_t kHigh = 0x8080808080808080ull;
    // The key repeated in all eight bytes, so one xor compares eight pixels.
    const uint64_t keys = 0x0101010101010101ull * key;
    int32_t i = 0;
    for (; i + 8 <= n; i += 8) {
        uint64_t sw, dw;
        // memcpy because rows need not be aligned to 8 bytes. Byte order does not matter, as the
        // bytes are handled independently.
        std::memcpy(&sw, s + i, 8);
        std::memcpy(&dw, d + i, 8);
        const uint64_t x = sw ^ keys;
        const uint64_t differs = (((x & kLow7) + kLow7) | x) & kHigh;
        // Moves the top bit of each differing byte to its lowest bit and multiplies by 255: 0x80
        // becomes 0x01, then 0xFF. Equal bytes stay 0 and keep the destination.
        const uint64_t mask = (differs >> 7) * 0xFF;
        dw = (dw & ~mask) | (sw & mask);
        std::memcpy(d + i, &dw, 8);
    }
    for (; i < n; ++i)
        if (s[i] != key) d[i] = s[i];
}

// Draws one destination row segment d[0..n) from gathered source pixels s.
void DrawRow(uint8_t* d, const uint8_t* s, int32_t n, const TBlitSpec& desc, uint8_t* scratch) {
    // scratch needs room for n bytes in the Opaque mono mode and is untouched otherwise.
    if (desc.Kind == ESourceKind::Colour) {
        if (!desc.Keyed) {
            BlendRow(d, s, n, desc.Rop);
            return;
        }
        KeyedCopyRow(d, s, n, desc.Key);
        return;
    }
    switch (desc.MonoMode) {
    case EMonoMode::Opaque: {
        const uint8_t one = desc.One, zero = desc.Zero;
        // A non-zero source pixel counts as a one. The bits become pixel values first, so the row
        // operation works as it does for a colour source.
        for (int32_t i = 0; i < n; ++i)
            scratch[i] = s[i] ? one : zero;
        BlendRow(d, scratch, n, desc.Rop);
        return;
    }
    // Where the source is zero the destination is left as it is, whatever the operation.
    case EMonoMode::OnesOnly:
        for (int32_t i = 0; i < n; ++i)
            if (s[i]) d[i] = BlendPixel(d[i], desc.One, desc.Rop);
        return;
    case EMonoMode::ZerosOnly:
        for (int32_t i = 0; i < n; ++i)
            if (!s[i]) d[i] = BlendPixel(d[i], desc.Zero, desc.Rop);
        return;
    }
}

// Source index of destination offset i for a stretch of s onto w.
inline int64_t MapIndex(int64_t i, int64_t s, int64_t w) {
    // Samples at the middle of the destination pixel. Stretching 3 onto 6 gives 0, 0, 1, 1, 2, 2,
    // and shrinking 4 onto 2 gives 1, 3. Equal sizes give i itself.
    return int64_t((__int128(2 * i + 1) * s) / (2 * w));
}

// floor((2i + 1) s / (2w)) for i = i0, i0 + 1, ... without a division per step.
class TNearestStepper {
public:
    // i0 >= 0, s > 0, w > 0; the first product may exceed 64 bits for
    // absurd sizes, hence the wide type.
    TNearestStepper(int64_t i0, int64_t s, int64_t w)
        : den_(2 * w), q_(int64_t((__int128(2 * i0 + 1) * s) / den_)),
          r_(int64_t((__int128(2 * i0 + 1) * s) % den_)), qStep_((2 * s) / den_),
          rStep_((2 * s) % den_) {}
    int64_t Index() const { return q_; }
    // Adds quotient and remainder separately. Both remainders are below den_, so one carry is
    // enough. For 4 onto 6, den_ is 12 and rStep_ 8: from index 0 with remainder 4 the next sum is
    // 12, which gives index 1 with remainder 0.
    void Next() {
        q_ += qStep_;
        r_ += rStep_;
        if (r_ >= den_) {
            r_ -= den_;
            ++q_;
        }
    }

private:
    int64_t den_, q_, r_, qStep_, rStep_;
};

// The first i in [lo, hi) where the monotone predicate holds, else hi.
template <typename P> int64_t FirstTrue(int64_t lo, int64_t hi, P&& pred) {
    // Below lo the predicate is false and from hi on it is true; the range halves until they meet.
    // An empty range returns lo.
    while (lo < hi) {
        const int64_t m = lo + (hi - lo) / 2;
        if (pred(m))
            hi = m;
        else
            lo = m + 1;
    }
    return lo;
}

// Narrows the destination offsets [i0, i1) to those whose source index
// so + map(i) lies in [0, limit); the map is non-decreasing, so they are one run.
void ValidRange(int64_t so, int64_t s, int64_t w, int64_t limit, int64_t& i0, int64_t& i1) {
    if (so >= 0 && so + s <= limit) return; // the whole source range exists
    if (s == w) {                           // 1:1, source index so + i
        // With the source starting at -3, the first three offsets have no source pixel and i0
        // becomes 3.
        i0 = std::max(i0, -so);
        i1 = std::min(i1, limit - so);
        return;
    }
    // The second search starts at first, so the resulting range may be empty but is never
    // reversed.
    const int64_t first = FirstTrue(i0, i1, [&](int64_t i) { return so + MapIndex(i, s, w) >= 0; });
    const int64_t end =
        FirstTrue(first, i1, [&](int64_t i) { return so + MapIndex(i, s, w) >= limit; });
    i0 = first;
    i1 = end;
}

// The core of the copies, with dx and dy in device coordinates. It cuts the destination offsets to
// the clip, then to the offsets that have a source pixel, and draws the rest row by row.
// Destination pixels without a source pixel keep their value.
void Blit(TBitmap& target, const TRect& clip, int64_t dx, int64_t dy, int64_t w, int64_t h,
          const TBitmap& src, int64_t sx, int64_t sy, int64_t sw, int64_t sh,
          const TBlitSpec& desc) {
    if (w <= 0 || h <= 0 || clip.IsEmpty()) return;
    // Destination offsets inside the clip.
    int64_t i0 = std::max<int64_t>(0, clip.Left - dx), i1 = std::min<int64_t>(w, clip.Right - dx);
    int64_t j0 = std::max<int64_t>(0, clip.Top - dy), j1 = std::min<int64_t>(h, clip.Bottom - dy);
    if (i0 >= i1 || j0 >= j1) return;

    // Comes before the source checks, so these operations paint the whole clipped area even with
    // an empty source.
    if (desc.Kind == ESourceKind::Colour && !RopNeedsSource(desc.Rop)) {
        for (int64_t j = j0; j < j1; ++j)
            BlendRow(target.Row(int32_t(dy + j)) + (dx + i0), nullptr, int32_t(i1 - i0), desc.Rop);
        return;
    }
    // Negative sizes do not mirror the picture; they draw nothing.
    if (sw <= 0 || sh <= 0 || src.Empty()) return;
    ValidRange(sx, sw, w, src.Width(), i0, i1);
    ValidRange(sy, sh, h, src.Height(), j0, j1);
    if (i0 >= i1 || j0 >= j1) return;
    const int32_t n = int32_t(i1 - i0);

    const bool identityColumns = sw == w;
    // Row buffers on the stack for the usual cell-sized copies.
    TBuffer<int32_t> columnBuffer(identityColumns ? 0 : size_t(n));
    // Unscaled rows are read straight from the source and need neither buffer.
    TBuffer<uint8_t> gatheredBuffer(identityColumns ? 0 : size_t(n));
    TBuffer<uint8_t> scratchBuffer(desc.Kind == ESourceKind::Mono ? size_t(n) : 0);
    int32_t* columns = columnBuffer.Data();
    uint8_t* gathered = gatheredBuffer.Data();
    if (!identityColumns) {
        // Starts at i0 and not at 0, so a clipped stretch picks the same source columns as a full
        // one.
        TNearestStepper step(i0, sw, w);
        for (int32_t i = 0; i < n; ++i, step.Next())
            columns[i] = int32_t(sx + step.Index());
    }
    // No source row has this number, so the first row is always gathered.
    int64_t gatheredRow = -1;
    TNearestStepper rowStep(j0, sh, h);
    for (int64_t j = j0; j < j1; ++j, rowStep.Next()) {
        const int64_t srow = sy + rowStep.Index();
        const uint8_t* s = src.Row(int32_t(srow));
        if (identityColumns) {
            s += sx + i0;
        } else {
            // When enlarging, neighbouring destination rows often share a source row, which is
            // then gathered once. DrawRow does not change its source, so the buffer can be used
            // again.
            if (srow != gatheredRow) {
                for (int32_t i = 0; i < n; ++i)
                    gathered[i] = s[columns[i]];
                gatheredRow = srow;
            }
            s = gathered;
        }
        DrawRow(target.Row(int32_t(dy + j)) + (dx + i0), s, n, desc, scratchBuffer.Data());
    }
}

} // namespace

void TDeviceContext::BitBlt(int32_t x, int32_t y, int32_t w, int32_t h, const TBitmap& src,
                            int32_t sx, int32_t sy, ERop rop) {
    // Other operations take the general way, and so does a copy within one bitmap, which needs the
    // snapshot made in StretchBlt.
    if (rop != ERop::SrcCopy || &src == target_) {
        StretchBlt(x, y, w, h, src, sx, sy, w, h, rop);
        return;
    }
    // The plain copy of cell faces dominates a repaint: clip once, then copy
    // rows directly.
    const TRect& c = state_.Clip;
    const int64_t dx = int64_t(x) - state_.Origin.X, dy = int64_t(y) - state_.Origin.Y;
    // dx - sx is where source column 0 lands. With dx = 10, sx = -2, w = 8 and a source 5 wide,
    // that is column 12, so columns 12..16 are copied.
    const int64_t x0 = std::max({dx, int64_t(c.Left), dx - sx});
    const int64_t x1 = std::min({dx + w, int64_t(c.Right), dx - sx + src.Width()});
    const int64_t y0 = std::max({dy, int64_t(c.Top), dy - sy});
    const int64_t y1 = std::min({dy + h, int64_t(c.Bottom), dy - sy + src.Height()});
    // Also catches negative sizes and an empty source, before row pointers are formed.
    if (x0 >= x1 || y0 >= y1) return;
    const size_t n = size_t(x1 - x0);
    const uint8_t* s = src.Row(int32_t(y0 - dy + sy)) + (x0 - dx + sx);
    uint8_t* d = target_->Row(int32_t(y0)) + x0;
    const ptrdiff_t sStride = src.Width(), dStride = target_->Width();
    // Both branches copy the same pixels; the limit of 16 affects speed alone.
    if (n <= 16) {
        for (int64_t row = y0; row < y1; ++row, s += sStride, d += dStride)
            for (size_t i = 0; i < n; ++i)
                d[i] = s[i];
    } else {
        for (int64_t row = y0; row < y1; ++row, s += sStride, d += dStride)
            std::memcpy(d, s, n);
    }
}

void TDeviceContext::TransparentBlt(int32_t x, int32_t y, int32_t w, int32_t h, const TBitmap& src,
                                    int32_t sx, int32_t sy, uint8_t transparent) {
    TBlitSpec desc;
    desc.Keyed = true;
    // A raw pixel value, compared with the source pixels without going through the colour table.
    desc.Key = transparent;
    // Copied when source and target are one bitmap, so that rows already written are not read
    // again.
    const TBitmap copy = &src == target_ ? src : TBitmap();
    Blit(*target_, state_.Clip, int64_t(x) - state_.Origin.X, int64_t(y) - state_.Origin.Y, w, h,
         &src == target_ ? copy : src, sx, sy, w, h, desc);
}

void TDeviceContext::StretchBlt(int32_t x, int32_t y, int32_t w, int32_t h, const TBitmap& src,
                                int32_t sx, int32_t sy, int32_t sw, int32_t sh, ERop rop) {
    TBlitSpec desc;
    desc.Rop = rop;
    // Reading and writing one bitmap: read from a snapshot so overlapping
    // areas copy correctly.
    const TBitmap copy = (&src == target_ && RopNeedsSource(rop)) ? src : TBitmap();
    // For a target that is its own source and an operation without source, the empty copy is
    // passed; Blit finishes such operations before looking at it.
    Blit(*target_, state_.Clip, int64_t(x) - state_.Origin.X, int64_t(y) - state_.Origin.Y, w, h,
         &src == target_ ? copy : src, sx, sy, sw, sh, desc);
}

void TDeviceContext::MonoBlt(int32_t x, int32_t y, int32_t w, int32_t h, const TBitmap& mono,
                             int32_t sx, int32_t sy, TMonoColours colours, EMonoMode mode,
                             ERop rop) {
    StretchMonoBlt(x, y, w, h, mono, sx, sy, w, h, colours, mode, rop);
}

void TDeviceContext::StretchMonoBlt(int32_t x, int32_t y, int32_t w, int32_t h, const TBitmap& mono,
                                    int32_t sx, int32_t sy, int32_t sw, int32_t sh,
                                    TMonoColours colours, EMonoMode mode, ERop rop) {
    TBlitSpec desc;
    desc.Kind = ESourceKind::Mono;
    desc.Rop = rop;
    desc.MonoMode = mode;
    desc.Zero = table_->Resolve(colours.Zero);
    desc.One = table_->Resolve(colours.One);
    // Taken whatever the operation is, because in the OnesOnly and ZerosOnly modes even an
    // inversion reads the source to choose its pixels.
    const TBitmap copy = &mono == target_ ? mono : TBitmap();
    Blit(*target_, state_.Clip, int64_t(x) - state_.Origin.X, int64_t(y) - state_.Origin.Y, w, h,
         &mono == target_ ? copy : mono, sx, sy, sw, sh, desc);
}

void TDeviceContext::DrawMonoBitmap(int32_t x, int32_t y, const TBitmap& mono, TColour ink,
                                    std::optional<TColour> background) {
    // Without a background, OnesOnly leaves the zero pixels alone and the Zero colour filled in
    // here has no effect.
    TMonoColours colours{background.value_or(ink), ink};
    MonoBlt(x, y, mono.Width(), mono.Height(), mono, 0, 0, colours,
            background ? EMonoMode::Opaque : EMonoMode::OnesOnly);
}

// ---------------------------------------------------------------------------

TBitmap StretchedBitmap(const TBitmap& src, int32_t w, int32_t h) {
    if (w <= 0 || h <= 0 || src.Empty()) return {};
    TBitmap out(w, h);
    // The built-in table will do, since StretchBlt moves pixel values and resolves no colour.
    TDeviceContext dc(out);
    dc.StretchBlt(0, 0, w, h, src, 0, 0, src.Width(), src.Height());
    return out;
}

// Gives a bitmap of 0 and 1 that the mono copies accept as a source; an empty source gives an
// empty mask.
TBitmap MaskOfPixel(const TBitmap& src, uint8_t pixel) {
    TBitmap out(src.Width(), src.Height());
    for (int32_t y = 0; y < src.Height(); ++y) {
        const uint8_t* s = src.Row(y);
        uint8_t* d = out.Row(y);
        for (int32_t x = 0; x < src.Width(); ++x)
            d[x] = s[x] == pixel ? 1 : 0;
    }
    return out;
}

} // namespace lw
