// The undo history under its heaviest load: a flood fill of an empty
// 1200 x 800 design, one group of 960,000 cell records, recorded here by a
// loop of its own (the real fill, through the tools, is timed by
// tools_bench as undo.fill_ratio; these figures are undo.record_*). Recording (RecordCell
// then the write, cell by cell), Undo and Redo are each timed against one
// plain loop that writes every cell once in the same order, side by side in
// this process; the median ratio over the rounds is printed, and the ratios
// of the first round on its own (the history's first use, where every record
// and slot lands in memory fresh from the system). The memory figure counts
// what the history holds after the fill: the record pool's slabs plus both
// lists' slot storage, divided by the records; the heap figure is the same
// seen by malloc.
#include <benchmark/benchmark.h>

#include <malloc.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include "bench_util.h"
#include "editing/undo_manager.h"
#include "model/design.h"
#include "model/design_ops.h"

namespace {

using namespace lw::bench;

constexpr int kRounds = 11;

// The baseline: every design cell written once, column by column (the order
// of the grid in memory), through the same accessor the fill uses.
void PlainFill(lw::TDesign& d, uint8_t colour) {
    for (int32_t x = 0; x < d.DesignWidth; ++x)
        for (int32_t y = 0; y < d.DesignHeight; ++y)
            d.Stitch(x, y) = {colour, colour, 1, 0};
}

// The fill's apply pass with its undo records: one group, each cell recorded
// before it is written.
void RecordedFill(lw::TDesign& d, lw::TUndoManager& undo, uint8_t colour) {
    undo.BeginGroup();
    for (int32_t x = 0; x < d.DesignWidth; ++x)
        for (int32_t y = 0; y < d.DesignHeight; ++y) {
            lw::TStitchCell& cell = d.Stitch(x, y);
            undo.RecordCell(cell, x, y);
            cell = {colour, colour, 1, 0};
        }
}

size_t HeapInUse() {
    const struct mallinfo2 m = mallinfo2();
    return m.uordblks + m.hblkhd;
}

struct TRound {
    double fill, undo, redo; // each as a ratio to the plain loop
};

// One round: the plain loop, then fill, Undo and Redo with `manager`, whose
// history is cleared afterwards. False when Undo or Redo did not restore the
// design.
bool Round(lw::TDesign& design, lw::TUndoManager& manager, uint8_t colour, TRound& out) {
    lw::ClearDesign(design);
    const double base = Seconds([&] { PlainFill(design, colour); });
    lw::ClearDesign(design);
    const double fill = Seconds([&] { RecordedFill(design, manager, colour); });
    const double undo = Seconds([&] { manager.Undo(design); });
    const bool undone = design.Stitch(600, 400).IsEmpty() && design.Stitch(1199, 799).IsEmpty();
    const double redo = Seconds([&] { manager.Redo(design); });
    const bool redone =
        design.Stitch(0, 0).UpperColour == colour && design.Stitch(1199, 799).UpperColour == colour;
    manager.OnDesignReplaced();
    out = {fill / base, undo / base, redo / base};
    return undone && redone;
}

} // namespace

int main() {
    lw::TDesign design;
    if (!lw::SetDesignSize(design, 6)) return 1;
    const int64_t cells = int64_t{design.DesignWidth} * design.DesignHeight;

    // The memory figure: what the history holds after the fill.
    double bytesPerRecord = 0, heapPerRecord = 0;
    {
        lw::ClearDesign(design);
        const size_t heapBefore = HeapInUse();
        auto manager = lw::TUndoManager::Init();
        if (!manager) return 1;
        RecordedFill(design, *manager, 1);
        const lw::TUndoList& u = manager->UndoList();
        const lw::TUndoList& r = manager->RedoList();
        const size_t bytes =
            lw::UndoRecordPoolBytes() + sizeof(void*) * size_t(u.Limit() + r.Limit());
        bytesPerRecord = double(bytes) / double(cells);
        heapPerRecord = double(HeapInUse() - heapBefore) / double(cells);
        std::printf("after the fill: %d records in the undo list (limit %d), pool %zu bytes "
                    "for %lld records\n",
                    u.Count(), u.Limit(), lw::UndoRecordPoolBytes(),
                    static_cast<long long>(lw::UndoRecordCount()));
    }

    auto manager = lw::TUndoManager::Init();
    if (!manager) return 1;
    // Round 0 is the history's first use: its records, slots and redo records
    // all land in memory fresh from the system. Later rounds reuse what the
    // manager keeps, as later fills of a session do.
    TRound cold;
    if (!Round(design, *manager, 1, cold)) return 1;
    std::vector<double> fill, undo, redo;
    for (int round = 1; round <= kRounds; ++round) {
        TRound r;
        if (!Round(design, *manager, uint8_t(1 + round), r)) {
            std::printf("undo/redo did not restore the design\n");
            return 1;
        }
        fill.push_back(r.fill);
        undo.push_back(r.undo);
        redo.push_back(r.redo);
    }
    Report("undo.record_fill_ratio", Median(fill));
    Report("undo.record_undo_ratio", Median(undo));
    Report("undo.record_redo_ratio", Median(redo));
    Report("undo.record_fill_first_use_ratio", cold.fill);
    Report("undo.record_undo_first_use_ratio", cold.undo);
    Report("undo.record_redo_first_use_ratio", cold.redo);
    Report("undo.bytes_per_record", bytesPerRecord, "bytes", 2);
    Report("undo.heap_bytes_per_record", heapPerRecord, "bytes", 2);
    return 0;
}
