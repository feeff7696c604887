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
#include <string>
#include <unistd.h>

#include "bench_designs.h"
#include "bench_util.h"
#include "bench_window.h"
#include "model/design.h"
#include "model/design_file.h"
#include "model/design_ops.h"
#include "palette/design_palette.h"
#include "platform/application.h"
#include "platform/modal.h"
#include "resources/menu_100.h"
#include "tools/design_tools.h"
#include "view/design_window.h"
#include "view/file_commands.h"
#include "view/view_commands.h"

using namespace lw;
using namespace lw::bench;

namespace {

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
    TBenchWindow bench;
    if (!bench.Open()) return 1;
    TDesignWindow& window = bench.Window();

    const std::string path = "/tmp/lindwell_view_bench_" + std::to_string(getpid()) + ".tpz";
    {
        TDesign design;
        TDesignPalette palette;
        if (!SetDesignSize(design, 6)) return 1;
        StitchEverywhere(design, 3);
        if (!SaveDesign(design, palette, path).Ok) return 1;
    }

    auto open = [&] {
        if (!LoadDesignInto(window, path)) std::exit(1);
        Zoom(window, kStartZoomLevel);
        ProcessPendingEvents();
    };
    const double firstOpen = Seconds(open);
    const double opened = Time(open, 7);
    const double repaint300 = Repaint(window);

    // BENCH_PROFILE: only zoom back and forth, for a profiler.
    if (std::getenv("BENCH_PROFILE")) {
        for (int i = 0; i < 100; ++i) {
            Zoom(window, i % 2 == 0 ? 0 : kStartZoomLevel);
            ProcessPendingEvents();
        }
        unlink(path.c_str());
        window.Design().Modified = false;
        return 0;
    }
    const double firstZoom = Seconds([&] {
        Zoom(window, 0);
        ProcessPendingEvents();
    });
    std::vector<double> zooms;
    for (int i = 0; i < 7; ++i) {
        Zoom(window, kStartZoomLevel);
        ProcessPendingEvents();
        zooms.push_back(Seconds([&] {
            Zoom(window, 0);
            ProcessPendingEvents();
        }));
    }
    const double zoom = Median(zooms);
    const double repaint100 = Repaint(window);
    unlink(path.c_str());
    window.Design().Modified = false;
    if (!bench.Script().Failures().empty()) return 1;

    std::printf("  client area %d x %d\n", window.ClientRect().Width(),
                window.ClientRect().Height());
    std::printf("  first open %.1f ms, first zoom to 100%% %.1f ms\n", firstOpen * 1e3,
                firstZoom * 1e3);
    Report("view.open_to_screen_ratio", opened / repaint300);
    std::printf("  open %.1f ms, full repaint at 300%% %.2f ms\n", opened * 1e3, repaint300 * 1e3);
    Report("view.zoom_to_screen_ratio", zoom / repaint100);
    std::printf("  zoom %.1f ms, full repaint at 100%% %.2f ms\n", zoom * 1e3, repaint100 * 1e3);
    return 0;
}
