// Grid rendering speed, as ratios against baselines measured in the same run:
//  paint.full_ratio.zoomN       a full paint of a 1920 x 1080 view of a 1200 x 800
//                               design stitched everywhere, against one memset of
//                               the same screen bitmap;
//  paint.reference_ratio.zoomN  the same paint against the plainly written
//                               cell-by-cell reference (reference_painter.h);
//  palette.change_ratio_large_vs_small
//                               one palette entry changed and the view converted
//                               through the colour table, 1200 x 800 against
//                               150 x 100 (only the table changes, so the design
//                               size should not matter);
//  view.zoom_change_ratio       a zoom change (cache rebuild plus full paint)
//                               against the full paint alone.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "bench_util.h"
#include "model/design.h"
#include "model/design_ops.h"
#include "palette/design_palette.h"
#include "platform/raster/device_context.h"
#include "render/cell_images.h"
#include "render/grid_painter.h"
#include "render/reference_painter.h"

using namespace lw;

namespace {

using namespace lw::bench;

constexpr int32_t kViewWidth = 1920, kViewHeight = 1080;

// Full crosses of random colours (70%), half stitches of either triangle on
// either diagonal (30%), and back stitches of random masks on every seventh
// cell: every cell stitched.
void StitchEverywhere(TDesign& d, unsigned seed) {
    std::mt19937 rng(seed);
    for (int32_t y = 0; y < d.DesignHeight; ++y)
        for (int32_t x = 0; x < d.DesignWidth; ++x) {
            const uint8_t c = uint8_t(1 + rng() % 219);
            const unsigned kind = rng() % 20;
            if (kind < 14)
                d.Stitch(x, y) = {c, c, 1, 0};
            else if (kind < 17)
                d.Stitch(x, y) = {c, 0, uint8_t(rng() % 2), 0};
            else
                d.Stitch(x, y) = {0, c, uint8_t(rng() % 2), 0};
            if (rng() % 7 == 0) d.Back(x, y) = uint8_t(1 + rng() % 15);
        }
}

struct TScene {
    explicit TScene(int preset) {
        SetDesignSize(design, preset);
        StitchEverywhere(design, 1);
        colours.SetDesignEntriesFrom(palette.Colours);
        cells.RebuildCellCache(&design);
    }
    void Paint() {
        TDeviceContext dc(screen, colours);
        TGridPainter::EraseBackground(dc);
        painter.Paint(dc, {0, 0, kViewWidth, kViewHeight});
    }
    void PaintReference() {
        TDeviceContext dc(screen, colours);
        TGridPainter::EraseBackground(dc);
        lw::PaintReference(painter, dc, {0, 0, kViewWidth, kViewHeight});
    }
    TDesign design;
    TDesignPalette palette;
    TDeviceColourTable colours;
    TViewState view;
    TCellImages cells{view, colours};
    TGridPainter painter{design, palette, view, cells};
    TBitmap screen{kViewWidth, kViewHeight};
};

} // namespace

int main() {
    TScene large(6); // 1200 x 800

    // BENCH_PROFILE=level: only paint at that zoom, for a profiler.
    if (const char* only = std::getenv("BENCH_PROFILE")) {
        large.view.SetZoom(std::atoi(only));
        large.cells.RebuildCellCache(&large.design);
        for (int i = 0; i < 200; ++i)
            large.Paint();
        return 0;
    }

    // Baseline: filling the screen bitmap once.
    const double fill = Time(
        [&] {
            std::memset(large.screen.Data(), int(large.screen.Pixel(7, 7)) ^ 1,
                        size_t(kViewWidth) * kViewHeight);
        },
        31, 20);

    std::vector<double> paint(kZoomLevels);
    for (int level = 0; level < kZoomLevels; ++level) {
        large.view.SetZoom(level);
        large.cells.RebuildCellCache(&large.design);
        large.Paint(); // the first paint at a zoom makes the images it meets
        paint[level] = Time([&] { large.Paint(); }, 11);
        const double reference = Time([&] { large.PaintReference(); }, 3);
        const std::string zoom = ".zoom" + std::to_string(level);
        Report(("paint.full_ratio" + zoom).c_str(), paint[level] / fill);
        Report(("paint.reference_ratio" + zoom).c_str(), paint[level] / reference, "x", 4);
        if (Verbose())
            std::printf("  paint %.3f ms, reference %.2f ms, fill %.3f ms\n", paint[level] * 1e3,
                        reference * 1e3, fill * 1e3);
    }

    // Palette change: the table entry and the conversion of the whole view.
    {
        TScene small(0); // 150 x 100
        large.view.SetZoom(kStartZoomLevel);
        large.cells.RebuildCellCache(&large.design);
        large.Paint();
        small.Paint();
        std::vector<uint32_t> argb(size_t(kViewWidth) * kViewHeight);
        auto change = [&argb](TScene& s) {
            static uint8_t shade = 0;
            ++shade;
            s.colours.SetDesignEntry(5, {shade, uint8_t(255 - shade), 40});
            ConvertToArgb32(s.screen, s.colours, argb.data(), size_t(kViewWidth) * 4);
        };
        const double tLarge = Time([&] { change(large); }, 31, 5);
        const double tSmall = Time([&] { change(small); }, 31, 5);
        Report("palette.change_ratio_large_vs_small", tLarge / tSmall);
    }

    // Zoom change 300% <-> 400%: rebuild and paint, against the paint alone.
    {
        int level = 2;
        const double zoomChange = Time(
            [&] {
                level = level == 2 ? 3 : 2;
                large.view.SetZoom(level);
                large.cells.RebuildCellCache(&large.design);
                large.Paint();
            },
            11);
        const double paintAlone = (paint[2] + paint[3]) / 2;
        Report("view.zoom_change_ratio", zoomChange / paintAlone);
    }
    return 0;
}
