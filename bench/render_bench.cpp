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
//                               against the full paint alone;
//  paint.full_ratio_objects.zoomN
//                               the same full paint with 20 text objects and 5
//                               picture objects of 200 x 150 cells over the
//                               stitches, against the paint without them (the
//                               objects' screen images made by a first paint);
//  paint.full_ratio_extras.zoomN
//                               the same full paint with a tenth of the cells
//                               holding a quarter or petite stitch, a French
//                               knot or a bead (a third each), against the
//                               paint without them.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "bench_designs.h"
#include "bench_util.h"
#include "model/design.h"
#include "model/design_ops.h"
#include "palette/design_palette.h"
#include "platform/core/text_rasteriser.h"
#include "platform/raster/device_context.h"
#include "render/cell_images.h"
#include "render/grid_painter.h"
#include "render/object_drawing.h"
#include "render/object_font.h"
#include "render/reference_painter.h"

using namespace lw;

namespace {

using namespace lw::bench;

constexpr int32_t kViewWidth = 1920, kViewHeight = 1080;

// 20 texts in the default font and 5 pictures of 200 x 150 cells with white
// holes, spread over the design as a stitcher would place them: a title at
// the top-left (in view at every zoom), four rows of texts, the pictures
// between them.
void AddObjects(TDesign& d) {
    std::mt19937 rng(7);
    for (int i = 0; i < 20; ++i) {
        auto o = std::make_unique<TDesignObject>();
        o->Kind = kObjectText;
        o->Font = DefaultTextFont();
        std::snprintf(o->Text, sizeof o->Text, "Cross stitch %d", i);
        const TSize e = PlatformTextSource().TextExtent(FontSpecOf(o->Font), o->Text);
        o->X = i == 0 ? 2 : (i % 5) * 230 + 20;
        o->Y = i == 0 ? 2 : (i / 5) * 190 + 170;
        o->W = std::max(1, e.Width);
        o->H = std::max(1, e.Height);
        o->Colour = uint8_t(1 + i * 9);
        d.DesignObjects->Append(std::move(o));
    }
    for (int i = 0; i < 5; ++i) {
        auto o = std::make_unique<TDesignObject>();
        o->Kind = kObjectBitmap;
        o->X = 60 + i * 220;
        o->Y = 40 + (i % 2) * 380;
        o->W = 200;
        o->H = 150;
        o->Image = std::make_unique<TBitmap>(100, 75);
        for (int32_t y = 0; y < 75; ++y)
            for (int32_t x = 0; x < 100; ++x)
                o->Image->SetPixel(
                    x, y, rng() % 5 == 0 ? kPixelWhite : DesignPixel(int(1 + rng() % 219)));
        d.DesignObjects->Append(std::move(o));
    }
}

// A tenth of the cells, at random, each with one of: a quarter stitch (a
// petite one time in four), a knot on the cell's top-left corner, the
// middle of its top or left edge or its centre, or a bead of random size (0
// a time in two) at its centre.
void AddExtras(TDesign& d) {
    std::mt19937 rng(11);
    if (!d.EnsurePartGrid()) std::abort();
    TPointStitches::TItems knots, beads;
    for (int32_t x = 0; x < d.DesignWidth; ++x)
        for (int32_t y = 0; y < d.DesignHeight; ++y) {
            if (rng() % 10 != 0) continue;
            const auto colour = uint8_t(1 + rng() % 219);
            const unsigned kind = rng() % 3, place = rng() % 4;
            if (kind == 0)
                d.PartColumn(x)[y].SetSlot(int(place), colour, rng() % 4 == 0);
            else if (kind == 1)
                knots.push_back(
                    {int16_t(2 * x + (place & 1)), int16_t(2 * y + (place >> 1)), colour, 0});
            else
                beads.push_back({int16_t(2 * x + 1), int16_t(2 * y + 1), colour,
                                 uint8_t(place < 2 ? 0 : 15 + rng() % 20)});
        }
    const auto byPoint = [](const TPointStitch& a, const TPointStitch& b) {
        return a.X != b.X ? a.X < b.X : a.Y < b.Y;
    };
    std::sort(knots.begin(), knots.end(), byPoint);
    std::sort(beads.begin(), beads.end(), byPoint);
    d.Knots.Assign(std::move(knots));
    d.Beads.Assign(std::move(beads));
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

    // BENCH_PROFILE=level: only paint at that zoom, for a profiler; with
    // BENCH_EXTRAS set the design with quarters, knots and beads.
    if (const char* only = std::getenv("BENCH_PROFILE")) {
        if (std::getenv("BENCH_EXTRAS")) AddExtras(large.design);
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

    // The same paints with objects over the stitches.
    {
        AddObjects(large.design);
        TObjectDrawing objects(PlatformTextSource());
        InstallObjectDrawing(large.painter, objects, large.design);
        const auto draw = large.painter.Hooks.DrawObjects;
        for (int level = 0; level < kZoomLevels; ++level) {
            large.view.SetZoom(level);
            large.cells.RebuildCellCache(&large.design);
            large.Paint(); // makes the objects' screen images
            // Side by side: each run times both paints.
            std::vector<double> ratios;
            for (int run = 0; run < 15; ++run) {
                large.painter.Hooks.DrawObjects = {};
                const double without = Time([&] { large.Paint(); }, 1);
                large.painter.Hooks.DrawObjects = draw;
                const double with = Time([&] { large.Paint(); }, 1);
                ratios.push_back(with / without);
            }
            Report(("paint.full_ratio_objects.zoom" + std::to_string(level)).c_str(),
                   Median(ratios));
        }
        large.painter.Hooks.DrawObjects = {};
        large.design.DesignObjects->FreeAll();
    }

    // The same paints with quarters, knots and beads, side by side with the
    // design without them.
    {
        AddExtras(large.design);
        std::unique_ptr<TCellArray> parts = std::move(large.design.PartGrid);
        TPointStitches knots = std::move(large.design.Knots), beads = std::move(large.design.Beads);
        large.design.Knots.Clear();
        large.design.Beads.Clear();
        const auto swap = [&] {
            std::swap(parts, large.design.PartGrid);
            std::swap(knots, large.design.Knots);
            std::swap(beads, large.design.Beads);
        };
        for (int level = 0; level < kZoomLevels; ++level) {
            large.view.SetZoom(level);
            large.cells.RebuildCellCache(&large.design);
            large.Paint();
            swap();
            large.Paint(); // the stamps of this zoom
            swap();
            std::vector<double> ratios;
            for (int run = 0; run < 15; ++run) {
                const double without = Time([&] { large.Paint(); }, 1);
                swap();
                const double with = Time([&] { large.Paint(); }, 1);
                swap();
                ratios.push_back(with / without);
            }
            Report(("paint.full_ratio_extras.zoom" + std::to_string(level)).c_str(),
                   Median(ratios));
        }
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
