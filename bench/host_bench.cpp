// The Qt host showing a full 1920 x 1080 screen, each figure a ratio against
// a plain memory copy of the screen's pixels measured in the same run:
// the check made after every handler (one pixel changed), and a full
// conversion through the colour table (a palette change).
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>

#include "bench_util.h"
#include "platform/application.h"
#include "platform/display.h"
#include "platform/qt_window_host.h"
#include "platform/window.h"

namespace {

using namespace lw::bench;

using namespace lw;

constexpr int kWidth = 1920;
constexpr int kHeight = 1080;

volatile uint8_t sink;

} // namespace

int main() {
    if (!EnsureGuiApplication()) return 1;
    TWindow window;
    window.Attr.Kind = TWindowKind::TopLevel;
    window.Attr.Bounds = TRect::FromSize(0, 0, kWidth, kHeight);
    window.Attr.Visible = false;
    if (!window.Create()) return 1;
    ProcessPendingEvents();
    TScreenView* view = window.Host()->Client();
    TBitmap& screen = window.Screen();
    TBitmap source(kWidth, kHeight, DesignPixel(3));
    view->RefreshAll();

    const double copy = Best([&] {
        for (int y = 0; y < kHeight; ++y)
            std::memcpy(screen.Row(y), source.Row(y), kWidth);
        sink = screen.Pixel(5, 5);
    });
    view->RefreshAll();
    int n = 0;
    const double sync = Best([&] {
        screen.SetPixel(n % kWidth, (n * 7) % kHeight, uint8_t(n));
        ++n;
        view->Sync();
    });
    const double full = Best([&] {
        DisplayColourTable().SetDesignEntry(3, {uint8_t(n), 0, 0});
        ++n;
        view->Sync();
    });
    Report("host.sync_one_pixel_ratio", sync / copy);
    Report("host.palette_change_ratio", full / copy);
    return 0;
}
