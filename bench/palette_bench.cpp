// The palette commands and live colour editing, each a ratio measured in this
// process:
//  - palette.remove_duplicates_ratio: Remove Duplicates on a 1200 x 800
//    design whose 220 entries all have one colour (219 merges, 24 090
//    comparisons) against one pass over all cells that replaces one colour
//    (what each merge would cost if applied on its own);
//  - palette.slider_ratio_large_vs_small: dragging the red slider of the
//    Colour Change window across 256 positions while the design window shows
//    a 1200 x 800 design at 100%, against the same drag over a 150 x 100
//    design. Each position runs everything a real drag runs: the slider
//    handler, the announcement to the palette and design windows, the colour
//    table and the conversion of every screen for display.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include "bench_util.h"
#include "model/design.h"
#include "model/design_ops.h"
#include "palette/design_palette.h"
#include "palette/ui/palette_commands.h"
#include "palette/ui/palette_window.h"
#include "platform/application.h"
#include "platform/modal_script.h"
#include "resources/menu_100.h"
#include "view/design_window.h"

namespace {

using namespace lw::bench;

using namespace lw;

void FillCells(TDesign& d) {
    uint32_t seed = 12345;
    for (int32_t x = 0; x < d.DesignWidth; ++x)
        for (int32_t y = 0; y < d.DesignHeight; ++y) {
            seed = seed * 1664525u + 1013904223u;
            const uint8_t upper = uint8_t((seed >> 8) % 220), lower = uint8_t((seed >> 16) % 220);
            d.Stitch(x, y) = {upper, lower, uint8_t(seed >> 31), 0};
        }
}

double RemoveDuplicatesRatio() {
    TDesign d;
    if (!SetDesignSize(d, 6)) return -1;
    FillCells(d);
    const size_t bytes = d.StitchGrid->ByteSize();
    std::vector<uint8_t> saved(d.StitchGrid->Data(), d.StitchGrid->Data() + bytes);
    TDesignPalette palette;
    std::vector<double> ratios;
    for (int round = 0; round < 15; ++round) {
        std::memcpy(d.StitchGrid->Data(), saved.data(), bytes);
        auto t0 = Clock::now();
        ReplaceColourInCells(d, 7, 9);
        benchmark::ClobberMemory();
        const double pass = SecondsSince(t0);

        std::memcpy(d.StitchGrid->Data(), saved.data(), bytes);
        for (int e = 0; e < kPaletteEntries; ++e)
            palette.SetColour(e, {10, 20, 30});
        t0 = Clock::now();
        const bool merged = RemoveDuplicateEntries(d, palette);
        benchmark::ClobberMemory();
        const double remove = SecondsSince(t0);
        if (!merged || d.Stitch(5, 5).UpperColour != 0) return -1;
        ratios.push_back(remove / pass);
    }
    return Median(ratios);
}

// Seconds per slider position with the design window showing a design of
// SizePresets[preset] at 100%, the median of several drags.
double SliderSecondsPerPosition(int preset) {
    TModalScript script;
    script.Dialog("ABOUTBOXB", IDOK);
    TModalRunnerScope scope(script);
    auto window = std::make_unique<TDesignWindow>();
    if (!window->Create()) return -1;
    window->UpdateWindow();
    ProcessPendingEvents();
    if (!window->ResizeDesign(preset)) return -1;
    window->Command(cmZoomFirst); // 100%
    FillCells(window->Design());
    window->Invalidate(true);
    ProcessPendingEvents();

    TPaletteWindow strip(window.get(), window->Palette());
    if (!strip.Create()) return -1;
    strip.Layout(false, window->View().GridMargin);
    strip.ToggleColourChange();
    ProcessPendingEvents();
    TColourChangeWindow& ccw = strip.ColourChange();

    std::vector<double> drags;
    for (int drag = 0; drag < 7; ++drag) {
        const auto t0 = Clock::now();
        for (int pos = 0; pos < 256; ++pos) {
            ccw.UserScroll(idRedSlider, SB_THUMBTRACK, drag % 2 == 0 ? pos : 255 - pos);
            ProcessPendingEvents();
        }
        drags.push_back(SecondsSince(t0) / 256);
    }
    if (window->PaintPending() || !script.Failures().empty()) return -1;
    window->Design().Modified = false;
    return Median(drags);
}

} // namespace

int main() {
    if (!EnsureGuiApplication()) return 1;
    const double remove = RemoveDuplicatesRatio();
    Report("palette.remove_duplicates_ratio", remove, "x", 3);

    const double small = SliderSecondsPerPosition(0);
    const double large = SliderSecondsPerPosition(6);
    std::printf("slider: %.1f us per position at 150 x 100, %.1f us at 1200 x 800\n", small * 1e6,
                large * 1e6);
    Report("palette.slider_ratio_large_vs_small", small > 0 && large > 0 ? large / small : -1.0,
           "x", 3);
    return remove > 0 && small > 0 && large > 0 ? 0 : 1;
}
