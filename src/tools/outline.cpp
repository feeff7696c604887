#include "tools/outline.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <new>

namespace lw {

namespace {

// trunc(sqrt(dx^2 + dy^2)) capped at kMaxOutlinePoints, exactly (no floating
// point near the whole numbers, no overflow for any 32-bit end points).
int32_t StepsOf(int64_t dx, int64_t dy) {
    dx = std::llabs(dx);
    dy = std::llabs(dy);
    if (dx >= kMaxOutlinePoints || dy >= kMaxOutlinePoints) return kMaxOutlinePoints;
    const int64_t square = dx * dx + dy * dy;
    auto root = static_cast<int64_t>(std::sqrt(static_cast<double>(square)));
    while (root * root > square)
        --root;
    while ((root + 1) * (root + 1) <= square)
        ++root;
    return static_cast<int32_t>(std::min<int64_t>(root, kMaxOutlinePoints));
}

// round(n / d) for d > 0, halves away from zero.
int64_t RoundedQuotient(int64_t n, int64_t d) {
    const int64_t q = (2 * std::llabs(n) + d) / (2 * d);
    return n < 0 ? -q : q;
}

} // namespace

TPoint TMarqueeEdge::PointAt(int32_t i) const {
    if (Length <= 0) return {X1, Y1};
    const int64_t dx = int64_t(X2) - X1, dy = int64_t(Y2) - Y1;
    return {static_cast<int32_t>(X1 + RoundedQuotient(i * dx, Length)),
            static_cast<int32_t>(Y1 + RoundedQuotient(i * dy, Length))};
}

void TMarqueeEdge::SaveUnder(TDeviceContext& dc, int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    X1 = x1;
    Y1 = y1;
    X2 = x2;
    Y2 = y2;
    Length = StepsOf(int64_t(x2) - x1, int64_t(y2) - y1);
    for (int32_t i = 1; i <= Length; ++i) {
        const TPoint p = PointAt(i);
        const int pixel = dc.GetPixel(p.X, p.Y);
        if (pixel < 0)
            Saved[i] = kSavedNone;
        else if (IsDesignPixel(uint8_t(pixel)))
            Saved[i] = static_cast<uint16_t>(DesignEntryOfPixel(uint8_t(pixel)));
        else
            Saved[i] = static_cast<uint16_t>(kSavedFixed | pixel);
    }
}

void TMarqueeEdge::DrawOver(TDeviceContext& dc, TColour colour) const {
    for (int32_t i = 1; i <= Length; ++i) {
        const TPoint p = PointAt(i);
        dc.SetPixel(p.X, p.Y, colour);
    }
}

void TMarqueeEdge::RestoreUnder(TDeviceContext& dc) const {
    dc.SetDrawMode(EDrawMode::Copy);
    for (int32_t i = 1; i <= Length; ++i) {
        const uint16_t saved = Saved[i];
        if (saved == kSavedNone) continue;
        const TPoint p = PointAt(i);
        if (saved & kSavedFixed)
            dc.SetPixel(p.X, p.Y, TColour::Pixel(uint8_t(saved & 0xFF)));
        else
            dc.SetPixel(p.X, p.Y, PaletteIndex(saved));
    }
}

void TMarquee::SaveRect(TDeviceContext& dc, const TRect& rect) {
    if (Shown()) RestoreRect(dc);
    std::unique_ptr<TMarqueeEdge> edges[4];
    for (auto& edge : edges) {
        edge.reset(new (std::nothrow) TMarqueeEdge);
        if (!edge) return; // not shown; the screen is untouched
    }
    const int32_t l = rect.Left, t = rect.Top, r = rect.Right, b = rect.Bottom;
    edges[0]->SaveUnder(dc, l, t, r, t);
    edges[1]->SaveUnder(dc, l, b, r, b);
    edges[2]->SaveUnder(dc, l, t, l, b);
    edges[3]->SaveUnder(dc, r, t, r, b);
    TopEdge = std::move(edges[0]);
    BottomEdge = std::move(edges[1]);
    LeftEdge = std::move(edges[2]);
    RightEdge = std::move(edges[3]);
}

void TMarquee::DrawRect(TDeviceContext& dc, TColour colour) const {
    if (!Shown()) return;
    for (const auto* edge : {TopEdge.get(), BottomEdge.get(), LeftEdge.get(), RightEdge.get()})
        edge->DrawOver(dc, colour);
}

void TMarquee::RestoreRect(TDeviceContext& dc) {
    if (!Shown()) return;
    for (const auto* edge : {TopEdge.get(), BottomEdge.get(), LeftEdge.get(), RightEdge.get()})
        edge->RestoreUnder(dc);
    TopEdge.reset();
    BottomEdge.reset();
    LeftEdge.reset();
    RightEdge.reset();
}

} // namespace lw
