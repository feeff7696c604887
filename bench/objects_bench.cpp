// Dragging an object in a real design window (offscreen):
//  objects.drag_frame_ratio  one pointer move of a drag that moves a picture
//                            object of 200 x 150 cells at 300 % by a cell,
//                            against one full paint of the window's view
//                            (erase and paint of the whole client area), on
//                            a design stitched everywhere. Both are timed
//                            side by side, one of each per round.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <random>
#include <vector>

#include "bench_util.h"
#include "bench_window.h"
#include "model/design.h"
#include "platform/application.h"
#include "resources/menu_100.h"
#include "tools/design_tools.h"
#include "tools/tool_handler.h"
#include "view/design_window.h"

namespace {

using namespace lw;
using namespace lw::bench;

TPoint CellPoint(TDesignWindow& w, int32_t x, int32_t y) {
    const TViewState& v = w.View();
    return {v.WindowX(x) + v.CellWidth / 2, v.WindowY(y) + v.CellHeight / 2};
}

} // namespace

int main() {
    TBenchWindow bench;
    if (!bench.Open()) return 1;
    TDesignWindow& w = bench.Window();
    if (!w.ResizeDesign(6)) return 1;
    TDesign& d = w.Design();
    std::mt19937 rng(3);
    for (int32_t y = 0; y < d.DesignHeight; ++y)
        for (int32_t x = 0; x < d.DesignWidth; ++x) {
            const uint8_t c = uint8_t(1 + rng() % 219);
            d.Stitch(x, y) = {c, c, 1, 0};
        }
    auto o = std::make_unique<TDesignObject>();
    o->Kind = kObjectBitmap;
    o->X = 4, o->Y = 4, o->W = 200, o->H = 150;
    o->Image = std::make_unique<TBitmap>(200, 150);
    for (int32_t y = 0; y < 150; ++y)
        for (int32_t x = 0; x < 200; ++x)
            o->Image->SetPixel(x, y,
                               rng() % 6 == 0 ? kPixelWhite : DesignPixel(int(1 + rng() % 219)));
    TDesignObject* object = d.DesignObjects->Append(std::move(o));
    w.Invalidate(true);
    w.UpdateWindow();
    ProcessPendingEvents();

    w.Command(cmToolFirst + toolSelect);
    const TPoint grab = CellPoint(w, 10, 10);
    w.SendMouseMessage(TMouseMessage::LButtonDown, grab, MK_LBUTTON);
    w.SendMouseMessage(TMouseMessage::LButtonUp, grab, 0);
    w.SendMouseMessage(TMouseMessage::LButtonDown, grab, MK_LBUTTON);
    // The first step repaints under the object; it is not part of the figure.
    w.SendMouseMessage(TMouseMessage::MouseMove, CellPoint(w, 11, 10), MK_LBUTTON);
    std::vector<double> ratios, steps, paints;
    for (int round = 0; round < 41; ++round) {
        const TPoint to = CellPoint(w, round % 2 ? 11 : 12, 10);
        const double step =
            Seconds([&] { w.SendMouseMessage(TMouseMessage::MouseMove, to, MK_LBUTTON); });
        const double paint = Seconds([&] {
            w.Invalidate(true);
            w.UpdateWindow();
        });
        ratios.push_back(step / paint);
        steps.push_back(step);
        paints.push_back(paint);
    }
    const bool moved = object->X == 4 + 1 || object->X == 4 + 2;
    w.SendMouseMessage(TMouseMessage::LButtonUp, CellPoint(w, 11, 10), 0);
    ProcessPendingEvents();
    w.Design().Modified = false;
    if (!moved || !bench.Script().Failures().empty()) {
        std::printf("the drag did not move the object\n");
        return 1;
    }
    const TRect client = w.ClientRect();
    std::printf("view %d x %d: drag step %.3f ms, full paint %.3f ms\n", client.Width(),
                client.Height(), Median(steps) * 1e3, Median(paints) * 1e3);
    Report("objects.drag_frame_ratio", Median(ratios));
    return 0;
}
