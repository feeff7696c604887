// The Block menu on its largest block: every cell of a 1200 x 800 design,
// filled with a pattern of half stitches and back stitches. Copy, Paste (with
// its undo records), Rotate 90 and Reflect (each with its undo group) are
// timed against one plain pass that reads every cell and mask of the block
// once, in the same row order, side by side in this process; the median ratio
// over the rounds is printed; then the same (blocks.extras.*) once quarter,
// petite and tent stitches, knots and beads are added, against the same
// plain pass of the cells. The memory figure is what the block buffer holds
// after the Copy (its items' pool slabs and both pointer arrays) per cell of
// the block; the heap figure is the same seen by malloc.
#include <benchmark/benchmark.h>

#include <malloc.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "bench_util.h"
#include "editing/block_buffer.h"
#include "editing/block_commands.h"
#include "editing/undo_manager.h"
#include "model/design.h"
#include "model/design_ops.h"

namespace {

using namespace lw::bench;

constexpr int kRounds = 9;

void Pattern(lw::TDesign& d) {
    for (int32_t x = 0; x < d.DesignWidth; ++x)
        for (int32_t y = 0; y < d.DesignHeight; ++y) {
            d.Stitch(x, y) = {uint8_t(1 + (x + y) % 200), uint8_t((x * 3 + y) % 7 ? 5 : 0),
                              uint8_t((x ^ y) & 1), 0};
            d.Back(x, y) = uint8_t((x * 5 + y * 3) % 11 == 0 ? (x + y) % 16 : 0);
        }
}

// The baseline: every cell and mask of the block read once, rows outer.
uint32_t PlainPass(const lw::TDesign& d, const lw::TBlockRange& r) {
    uint32_t sum = 0;
    for (int32_t y = r.Y1; y <= r.Y2; ++y)
        for (int32_t x = r.X1; x <= r.X2; ++x) {
            const lw::TStitchCell& c = d.Stitch(x, y);
            sum += c.UpperColour + c.LowerColour + c.Diagonal + d.Back(x, y);
        }
    return sum;
}

// Quarter, petite and tent stitches in a tenth of the cells, French knots
// and beads each in about a thirtieth, as a heavily embellished design.
bool AddExtras(lw::TDesign& d) {
    if (!d.EnsurePartGrid()) return false;
    for (int32_t x = 0; x < d.DesignWidth; ++x)
        for (int32_t y = 0; y < d.DesignHeight; ++y) {
            if ((x * 7 + y * 13) % 10 == 0)
                d.PartColumn(x)[y].SetSlot((x + y) % lw::kPartSlots, uint8_t(1 + (x + y) % 200),
                                           x % 2 != 0);
            if ((x * 3 + y * 5) % 30 == 0 &&
                !d.Knots.Set({int16_t(2 * x + 1), int16_t(2 * y), uint8_t(1 + x % 200), 0}))
                return false;
            if ((x * 5 + y * 3) % 30 == 0 &&
                !d.Beads.Set({int16_t(2 * x), int16_t(2 * y), uint8_t(1 + y % 200), 25}))
                return false;
        }
    return true;
}

// A fingerprint of the part stitches, knots and beads.
uint64_t ExtrasSum(const lw::TDesign& d) {
    uint64_t sum = 0;
    if (d.PartGrid)
        for (int32_t x = 0; x < d.DesignWidth; ++x)
            for (int32_t y = 0; y < d.DesignHeight; ++y) {
                const lw::TPartCell c = d.Part(x, y);
                for (int slot = 0; slot < lw::kPartSlots; ++slot)
                    sum += uint64_t(c.SlotColour(slot)) * uint64_t(x * 31 + y + slot);
            }
    for (const lw::TPointStitches* set : {&d.Knots, &d.Beads})
        for (const lw::TPointStitch& p : set->All())
            sum += uint64_t(p.Colour) * uint64_t(p.X * 7 + p.Y);
    return sum;
}

size_t HeapInUse() {
    const struct mallinfo2 m = mallinfo2();
    return m.uordblks + m.hblkhd;
}

// Copy, Paste, Rotate 90 and Reflect of `block` against the plain pass, over
// the rounds; the medians are reported as PREFIX.copy_ratio and so on. False
// when a command failed or its Undo did not restore the design.
bool TimeCommands(lw::TDesign& design, const lw::TBlockRange& block, lw::TUndoManager& undo,
                  const std::string& prefix) {
    lw::TBlockBuffer buffer;
    std::vector<double> copy, paste, rotate, reflect;
    const uint64_t extras = ExtrasSum(design);
    for (int round = 0; round <= kRounds; ++round) {
        uint32_t sum = 0;
        const double base = Seconds([&] { sum = PlainPass(design, block); });
        benchmark::DoNotOptimize(sum);
        lw::TBlockResult done[4];
        const double c = Seconds([&] { done[0] = buffer.Copy(design, block); });
        // Each command starts with an empty history, so that it does not pay
        // for discarding the groups undone before it.
        const double p = Seconds([&] { done[1] = lw::PasteBlock(buffer, design, &undo, 0, 0); });
        undo.OnDesignReplaced();
        const double r = Seconds([&] { done[2] = lw::RotateBlock(design, &undo, block); });
        undo.Undo(design);
        undo.OnDesignReplaced();
        const double f = Seconds([&] { done[3] = lw::ReflectBlock(design, &undo, block, true); });
        undo.Undo(design);
        undo.OnDesignReplaced();
        for (lw::TBlockResult d : done)
            if (d != lw::TBlockResult::Done) {
                std::printf("a block command failed\n");
                return false;
            }
        if (PlainPass(design, block) != sum || ExtrasSum(design) != extras) {
            std::printf("undo did not restore the design\n");
            return false;
        }
        if (round == 1)
            std::printf("%s, round 1: plain pass %.2f ms, copy %.2f, paste %.2f, rotate %.2f, "
                        "reflect %.2f\n",
                        prefix.c_str(), base * 1e3, c * 1e3, p * 1e3, r * 1e3, f * 1e3);
        if (round == 0) continue; // the first round brings the pools and lists into memory
        copy.push_back(c / base);
        paste.push_back(p / base);
        rotate.push_back(r / base);
        reflect.push_back(f / base);
    }
    Report((prefix + ".copy_ratio").c_str(), Median(copy));
    Report((prefix + ".paste_ratio").c_str(), Median(paste));
    Report((prefix + ".rotate_ratio").c_str(), Median(rotate));
    Report((prefix + ".reflect_ratio").c_str(), Median(reflect));
    return true;
}

} // namespace

int main() {
    lw::TDesign design;
    if (!lw::SetDesignSize(design, 6)) return 1;
    Pattern(design);
    const lw::TBlockRange block{0, 0, design.DesignWidth - 1, design.DesignHeight - 1};
    const double cells = double(block.Columns()) * double(block.Rows());
    auto undo = lw::TUndoManager::Init();
    if (!undo) return 1;

    // The memory figure.
    double bytesPerCell = 0, heapPerCell = 0;
    {
        const size_t heapBefore = HeapInUse();
        lw::TBlockBuffer buffer;
        if (buffer.Copy(design, block) != lw::TBlockResult::Done) return 1;
        const size_t bytes =
            lw::BlockItemPoolBytes() +
            sizeof(void*) * size_t(buffer.Cells()->Limit() + buffer.Masks()->Limit());
        bytesPerCell = double(bytes) / cells;
        heapPerCell = double(HeapInUse() - heapBefore) / cells;
        std::printf("buffer: %d cells (limit %d), %d masks (limit %d), pool %zu bytes\n",
                    buffer.CellCount(), buffer.Cells()->Limit(), buffer.MaskCount(),
                    buffer.Masks()->Limit(), lw::BlockItemPoolBytes());
    }

    if (!TimeCommands(design, block, *undo, "blocks")) return 1;
    // The same with part stitches in a tenth of the cells and knots and beads
    // in a thirtieth each.
    if (!AddExtras(design)) return 1;
    if (!TimeCommands(design, block, *undo, "blocks.extras")) return 1;
    Report("blocks.buffer_bytes_per_cell", bytesPerCell, "bytes", 2);
    Report("blocks.buffer_heap_bytes_per_cell", heapPerCell, "bytes", 2);
    return 0;
}
