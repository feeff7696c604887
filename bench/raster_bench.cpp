// The raster device on a full 1920 x 1080 screen, each figure a ratio against a
// plain memory copy of the same pixels measured in the same run.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <vector>

#include "bench_util.h"
#include "platform/raster/device_context.h"

namespace {

using namespace lw::bench;

using namespace lw;

constexpr int kWidth = 1920;
constexpr int kHeight = 1080;

volatile uint32_t sink;

} // namespace

int main() {
    TDeviceColourTable table;
    for (int e = 0; e < kDesignEntries; ++e)
        table.SetDesignEntry(e, {uint8_t(e), uint8_t(255 - e), uint8_t(e * 7)});
    TBitmap screen(kWidth, kHeight, kPixelWhite);
    TBitmap source(kWidth, kHeight, DesignPixel(3));

    // Baseline: copying the screen's bytes row by row.
    const double copy = Best([&] {
        for (int y = 0; y < kHeight; ++y)
            std::memcpy(screen.Row(y), source.Row(y), kWidth);
        sink = screen.Pixel(5, 5);
    });

    // A repaint at 6 x 6 pixel cells: grid lines, then every cell's 5 x 5 face
    // copied from a cell image (the paint's inner loop).
    const int cell = 6;
    TBitmap image(cell, cell, DesignPixel(7));
    const double repaint = Best([&] {
        TDeviceContext dc(screen, table);
        dc.SetPen(TPen::Solid(PaletteIndex(219)));
        for (int x = 0; x <= kWidth; x += cell)
            dc.Line(x, 0, x, kHeight);
        for (int y = 0; y <= kHeight; y += cell)
            dc.Line(0, y, kWidth, y);
        for (int y = 0; y + cell <= kHeight; y += cell)
            for (int x = 0; x + cell <= kWidth; x += cell)
                dc.BitBlt(x + 1, y + 1, cell - 1, cell - 1, image, 0, 0);
        sink = screen.Pixel(7, 7);
    });
    Report("raster.repaint_6px_ratio", repaint / copy);

    // The same screen in symbol view: a 40 x 40 monochrome symbol stretched
    // onto every cell.
    TBitmap symbol(40, 40, 1);
    for (int i = 0; i < 40; ++i)
        symbol.SetPixel(i, i, 0);
    const double symbols = Best([&] {
        TDeviceContext dc(screen, table);
        for (int y = 0; y + cell <= kHeight; y += cell)
            for (int x = 0; x + cell <= kWidth; x += cell)
                dc.StretchMonoBlt(x + 1, y + 1, cell - 1, cell - 1, symbol, 0, 0, 40, 40);
        sink = screen.Pixel(7, 7);
    });
    Report("raster.symbols_6px_ratio", symbols / copy);

    // Large faces: 48 x 48 cells, textured crosses drawn transparently.
    const int big = 48;
    TBitmap face(big, big, DesignPixel(9));
    const double faces = Best([&] {
        TDeviceContext dc(screen, table);
        for (int y = 0; y + big <= kHeight; y += big)
            for (int x = 0; x + big <= kWidth; x += big)
                dc.TransparentBlt(x + 1, y + 1, big - 1, big - 1, face, 0, 0, kPixelWhite);
        sink = screen.Pixel(7, 7);
    });
    Report("raster.transparent_48px_ratio", faces / copy);

    // Showing the screen: one colour-table lookup per pixel into 32-bit
    // pixels, against copying the same 4 bytes per pixel.
    std::vector<uint32_t> argb(size_t(kWidth) * kHeight), argbSource(argb.size(), 0xFF00FF00u);
    const double copy32 = Best([&] {
        std::memcpy(argb.data(), argbSource.data(), argb.size() * 4);
        sink = argb[12345];
    });
    const double convert = Best([&] {
        ConvertToArgb32(screen, table, argb.data(), size_t(kWidth) * 4);
        sink = argb[12345];
    });
    Report("raster.convert_argb32_ratio", convert / copy32);
    return 0;
}
