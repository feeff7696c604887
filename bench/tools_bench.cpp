// The tools at work in a real design window (offscreen), each figure a
// ratio to a baseline timed side by side in this process:
//  - undo.fill_ratio, undo.undo_ratio, undo.redo_ratio: the flood fill of an
//    empty 1200 x 800 design (960,000 cells, one undo group) by a left press
//    of the flood tool, then Undo and Redo by the Undo tool's left and right
//    presses, each against one plain loop that writes every cell once. The
//    fill is the whole press: region search, the records, the writes and the
//    faces copied onto the visible part of the screen. Undo and Redo are the
//    presses without the repaint they ask for. Median over the rounds; the
//    first round (the history's first use) is printed on its own too, not
//    as a figure. (bench/undo_bench.cpp times the history alone.)
//  - tools.stroke_cell_ratio: a drag of the cross tool at 300 % across 2,000
//    empty cells, per cell, against copying one cell face onto the screen.
//    Each step is a pointer move sent to the window as the host sends it:
//    the info window's update, the record, the write, the face and the
//    back stitches, and the host's screen check after the handler.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include "bench_util.h"
#include "bench_window.h"
#include "editing/undo_manager.h"
#include "model/design.h"
#include "model/design_ops.h"
#include "platform/application.h"
#include "platform/display.h"
#include "platform/raster/device_context.h"
#include "resources/menu_100.h"
#include "tools/design_tools.h"
#include "tools/tool_handler.h"
#include "view/design_window.h"

namespace {

using namespace lw::bench;

using namespace lw;

void PlainFill(TDesign& d, uint8_t colour) {
    for (int32_t x = 0; x < d.DesignWidth; ++x)
        for (int32_t y = 0; y < d.DesignHeight; ++y)
            d.Stitch(x, y) = {colour, colour, 1, 0};
}

TPoint CellPoint(TDesignWindow& w, int32_t x, int32_t y) {
    const TViewState& v = w.View();
    return {v.WindowX(x) + v.CellWidth / 2, v.WindowY(y) + v.CellHeight / 2};
}

void Press(TDesignWindow& w, bool left, TPoint p) {
    w.SendMouseMessage(left ? TMouseMessage::LButtonDown : TMouseMessage::RButtonDown, p,
                       left ? MK_LBUTTON : MK_RBUTTON);
}
void Release(TDesignWindow& w, bool left, TPoint p) {
    w.SendMouseMessage(left ? TMouseMessage::LButtonUp : TMouseMessage::RButtonUp, p, 0);
}

struct TRound {
    double fill, undo, redo;
};

// One round on an empty design; false when the tools did not do their work.
bool FillRound(TDesignWindow& w, uint8_t colour, TRound& out) {
    TDesign& d = w.Design();
    ClearDesign(d);
    const double base = Seconds([&] { PlainFill(d, colour); });
    ClearDesign(d);
    w.UndoManager()->OnDesignReplaced();
    w.Palette().CurrentColour = colour;
    const TPoint p = CellPoint(w, 10, 10);
    w.Command(cmToolFirst + toolFlood);
    const double fill = Seconds([&] { Press(w, true, p); });
    Release(w, true, p);
    const bool filled =
        d.Stitch(0, 0).UpperColour == colour && d.Stitch(1199, 799).LowerColour == colour;
    w.Command(cmToolFirst + toolUndo);
    const double undo = Seconds([&] { Press(w, true, p); });
    Release(w, true, p);
    const bool undone = d.Stitch(600, 400).IsEmpty() && d.Stitch(1199, 799).IsEmpty();
    const double redo = Seconds([&] { Press(w, false, p); });
    Release(w, false, p);
    const bool redone =
        d.Stitch(0, 0).UpperColour == colour && d.Stitch(1199, 799).UpperColour == colour;
    // The repaints the presses asked for are not part of the figures.
    w.Validate();
    out = {fill / base, undo / base, redo / base};
    return filled && undone && redone;
}

// The serpentine of 2,000 cells: rows of 100 cells, left to right, then back.
std::vector<TPoint> StrokeCells() {
    std::vector<TPoint> cells;
    for (int32_t row = 0; row < 20; ++row)
        for (int32_t i = 0; i < 100; ++i)
            cells.push_back({row % 2 ? 99 - i : i, row});
    return cells;
}

// Seconds per cell of the stroke and of the plain face copies.
bool StrokeRound(TDesignWindow& w, const std::vector<TPoint>& cells, double& stroke, double& copy) {
    TDesign& d = w.Design();
    ClearDesign(d);
    w.UndoManager()->OnDesignReplaced();
    w.Command(cmToolFirst + toolCross);
    w.Palette().CurrentColour = 5;
    std::vector<TPoint> points;
    for (const TPoint& c : cells)
        points.push_back(CellPoint(w, c.X, c.Y));

    const TBitmap* face = w.CellImages().CachedImage(5);
    if (!face) return false;
    TDeviceContext dc(w.Screen(), DisplayColourTable());
    const TViewState& v = w.View();
    copy = Seconds([&] {
               for (const TPoint& c : cells)
                   dc.BitBlt(v.WindowX(c.X) + 1, v.WindowY(c.Y) + 1, v.CellWidth - 1,
                             v.CellHeight - 1, *face, 0, 0);
           }) /
           double(cells.size());

    Press(w, true, points.front());
    stroke = Seconds([&] {
                 for (size_t i = 1; i < points.size(); ++i)
                     w.SendMouseMessage(TMouseMessage::MouseMove, points[i], MK_LBUTTON);
             }) /
             double(points.size() - 1);
    Release(w, true, points.back());
    w.Validate();
    for (const TPoint& c : cells)
        if (d.Stitch(c.X, c.Y).UpperColour != 5) return false;
    return !w.PaintPending();
}

} // namespace

int main() {
    TBenchWindow bench;
    if (!bench.Open()) return 1;
    TDesignWindow& w = bench.Window();
    if (!w.ResizeDesign(6)) return 1;
    w.Invalidate(true);
    ProcessPendingEvents();

    TRound cold;
    if (!FillRound(w, 1, cold)) {
        std::printf("the fill, Undo or Redo did not do its work\n");
        return 1;
    }
    std::vector<double> fill, undo, redo;
    for (int round = 1; round <= 9; ++round) {
        TRound r;
        if (!FillRound(w, uint8_t(1 + round), r)) {
            std::printf("the fill, Undo or Redo did not do its work\n");
            return 1;
        }
        fill.push_back(r.fill);
        undo.push_back(r.undo);
        redo.push_back(r.redo);
    }

    const std::vector<TPoint> cells = StrokeCells();
    std::vector<double> ratios, perCell;
    for (int round = 0; round < 15; ++round) {
        double stroke = 0, copy = 0;
        if (!StrokeRound(w, cells, stroke, copy)) {
            std::printf("the stroke did not paint its cells\n");
            return 1;
        }
        ratios.push_back(stroke / copy);
        perCell.push_back(stroke);
    }
    w.Design().Modified = false;
    ProcessPendingEvents();
    if (!bench.Script().Failures().empty()) return 1;

    std::printf("first use of the history: fill %.2f x, undo %.2f x, redo %.2f x\n", cold.fill,
                cold.undo, cold.redo);
    std::printf("stroke: %.2f us per cell\n", Median(perCell) * 1e6);
    Report("undo.fill_ratio", Median(fill));
    Report("undo.undo_ratio", Median(undo));
    Report("undo.redo_ratio", Median(redo));
    Report("tools.stroke_cell_ratio", Median(ratios));
    return 0;
}
