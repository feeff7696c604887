// Tracing the symbol pictures into outlines.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "print/symbol_outlines.h"
#include "resources/bitmaps.h"

namespace lw {
namespace {

// Twice the signed area (positive: clockwise on the page, y downwards).
double Area2(const std::vector<TCanvasPoint>& c) {
    double a = 0;
    for (size_t i = 0; i < c.size(); ++i) {
        const TCanvasPoint& p = c[i];
        const TCanvasPoint& q = c[(i + 1) % c.size()];
        a += p.X * q.Y - q.X * p.Y;
    }
    return a;
}

TBitmap Picture(std::initializer_list<const char*> rows) {
    const int32_t h = int32_t(rows.size()), w = int32_t(std::strlen(*rows.begin()));
    TBitmap b(w, h, 1);
    int32_t y = 0;
    for (const char* r : rows) {
        for (int32_t x = 0; x < w; ++x)
            if (r[x] == '#') b.SetPixel(x, y, 0);
        ++y;
    }
    return b;
}

TEST(TraceOutline, ABlockIsOneRectangle) {
    const TSymbolOutline o = TraceOutline(Picture({"....", ".##.", ".##.", "...."}), 0);
    ASSERT_EQ(o.Contours.size(), 1u);
    EXPECT_EQ(o.Contours[0].size(), 4u); // straight runs are one edge
    EXPECT_DOUBLE_EQ(Area2(o.Contours[0]), 2 * 4);
}

TEST(TraceOutline, AHoleRunsTheOtherWay) {
    const TSymbolOutline o = TraceOutline(Picture({"###", "#.#", "###"}), 0);
    ASSERT_EQ(o.Contours.size(), 2u);
    const double a = Area2(o.Contours[0]), b = Area2(o.Contours[1]);
    EXPECT_DOUBLE_EQ(a + b, 2 * 8); // nine pixels less the hole
    EXPECT_LT(a * b, 0);
}

TEST(TraceOutline, PixelsTouchingAtACornerStaySeparate) {
    const TSymbolOutline o = TraceOutline(Picture({"#.", ".#"}), 0);
    ASSERT_EQ(o.Contours.size(), 2u);
    for (const auto& c : o.Contours) {
        EXPECT_EQ(c.size(), 4u);
        EXPECT_DOUBLE_EQ(Area2(c), 2);
    }
}

TEST(TraceOutline, EverySymbolCoversExactlyItsInk) {
    const std::vector<TSymbolOutline> all = TraceSymbolOutlines();
    ASSERT_EQ(all.size(), 220u);
    for (int n = 1; n <= 220; ++n) {
        const TBitmap& b = SymbolBitmap(n);
        int ink = 0;
        for (int32_t y = 0; y < b.Height(); ++y)
            for (int32_t x = 0; x < b.Width(); ++x)
                ink += b.Pixel(x, y) == kMonoBlack;
        double area = 0;
        for (const auto& c : all[size_t(n - 1)].Contours)
            area += Area2(c) / 2;
        EXPECT_DOUBLE_EQ(area, ink) << "SYMBOL_" << n;
        EXPECT_EQ(all[size_t(n - 1)].Side, 40);
    }
}

} // namespace
} // namespace lw
