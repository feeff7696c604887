// What a user waits for in the design window, from the command to the screen
// showing the result (the window's paint and the host's refresh of the
// screen included), each a ratio against one full repaint of the same view
// measured in the same run; the milliseconds are printed beside them:
//  view.open_to_screen_ratio  opening a 3.8 MB design of 1200 x 800 cells,
//                             every one stitched, as File/Open does after its
//                             dialog (load, 300 %, paint), against a full
//                             repaint at 300 %;
//  view.zoom_to_screen_ratio  zooming that design from 300 % to 100 %
//                             (cell images, paint), against a full repaint
//                             at 100 %.
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <random>
#include <string>
#include <unistd.h>

#include "bench_util.h"
#include "model/design.h"
#include "model/design_file.h"
#include "model/design_ops.h"
#include "palette/design_palette.h"
#include "platform/application.h"
#include "platform/modal.h"
#include "platform/modal_script.h"
#include "resources/menu_100.h"
#include "tools/design_tools.h"
#include "view/design_window.h"
#include "view/file_commands.h"
#include "view/view_commands.h"

using namespace lw;
using namespace lw::bench;

namespace {

// Full crosses, half stitches and back stitches everywhere.
void StitchEverywhere(TDesign& d) {
    std::mt19937 rng(3);
    for (int32_t x = 0; x < d.DesignWidth; ++x)
        for (int32_t y = 0; y < d.DesignHeight; ++y) {
            const uint8_t c = uint8_t(1 + rng() % 219);
            const unsigned kind = rng() % 20;
            d.Stitch(x, y) = kind < 14   ? TStitchCell{c, c, 1, 0}
                             : kind < 17 ? TStitchCell{c, 0, uint8_t(rng() % 2), 0}
                                         : TStitchCell{0, c, uint8_t(rng() % 2), 0};
            if (rng() % 7 == 0) d.Back(x, y) = uint8_t(1 + rng() % 15);
        }
}

// The window's full repaint, until the screen shows it.
double Repaint(TDesignWindow& w) {
    return Time(
        [&] {
            w.Invalidate(true);
            ProcessPendingEvents();
        },
        11);
}

} // namespace

int main() {
    if (!EnsureGuiApplication()) return 1;
    TModalScript script;
    script.Dialog("ABOUTBOXB", IDOK);
    TModalRunnerScope scope(script);
    // The program's own window, tools and tool window included.
    std::unique_ptr<TDesignWindow> window = MakeDesignWindow();
    if (!window->Create()) return 1;
    window->UpdateWindow();
    ProcessPendingEvents();

    const std::string path = "/tmp/lindwell_view_bench_" + std::to_string(getpid()) + ".tpz";
    {
        TDesign design;
        TDesignPalette palette;
        if (!SetDesignSize(design, 6)) return 1;
        StitchEverywhere(design);
        if (!SaveDesign(design, palette, path).Ok) return 1;
    }

    auto open = [&] {
        if (!LoadDesignInto(*window, path)) std::exit(1);
        Zoom(*window, kStartZoomLevel);
        ProcessPendingEvents();
    };
    const double firstOpen = Seconds(open);
    const double opened = Time(open, 7);
    const double repaint300 = Repaint(*window);

    // BENCH_PROFILE: only zoom back and forth, for a profiler.
    if (std::getenv("BENCH_PROFILE")) {
        for (int i = 0; i < 100; ++i) {
            Zoom(*window, i % 2 == 0 ? 0 : kStartZoomLevel);
            ProcessPendingEvents();
        }
        unlink(path.c_str());
        window->Design().Modified = false;
        return 0;
    }
    const double firstZoom = Seconds([&] {
        Zoom(*window, 0);
        ProcessPendingEvents();
    });
    std::vector<double> zooms;
    for (int i = 0; i < 7; ++i) {
        Zoom(*window, kStartZoomLevel);
        ProcessPendingEvents();
        zooms.push_back(Seconds([&] {
            Zoom(*window, 0);
            ProcessPendingEvents();
        }));
    }
    const double zoom = Median(zooms);
    const double repaint100 = Repaint(*window);
    unlink(path.c_str());
    window->Design().Modified = false;
    if (!script.Failures().empty()) return 1;

    std::printf("  client area %d x %d\n", window->ClientRect().Width(),
                window->ClientRect().Height());
    std::printf("  first open %.1f ms, first zoom to 100%% %.1f ms\n", firstOpen * 1e3,
                firstZoom * 1e3);
    Report("view.open_to_screen_ratio", opened / repaint300);
    std::printf("  open %.1f ms, full repaint at 300%% %.2f ms\n", opened * 1e3, repaint300 * 1e3);
    Report("view.zoom_to_screen_ratio", zoom / repaint100);
    std::printf("  zoom %.1f ms, full repaint at 100%% %.2f ms\n", zoom * 1e3, repaint100 * 1e3);
    return 0;
}
