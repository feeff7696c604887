// The Block menu on its largest block: every cell of a 1200 x 800 design,
// filled with a pattern of half stitches and back stitches. Copy, Paste (with
// its undo records), Rotate 90 and Reflect (each with its undo group) are
// timed against one plain pass that reads every cell and mask of the block
// once, in the same row order, side by side in this process; the median ratio
// over the rounds is printed. The memory figure is what the block buffer holds
// after the Copy (its items' pool slabs and both pointer arrays) per cell of
// the block; the heap figure is the same seen by malloc.
#include <benchmark/benchmark.h>

#include <malloc.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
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

size_t HeapInUse() {
    const struct mallinfo2 m = mallinfo2();
    return m.uordblks + m.hblkhd;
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

    lw::TBlockBuffer buffer;
    std::vector<double> copy, paste, rotate, reflect;
    for (int round = 0; round <= kRounds; ++round) {
        uint32_t sum = 0;
        const double base = Seconds([&] { sum = PlainPass(design, block); });
        benchmark::DoNotOptimize(sum);
        lw::TBlockResult done[4];
        const double c = Seconds([&] { done[0] = buffer.Copy(design, block); });
        // Each command starts with an empty history, so that it does not pay
        // for discarding the groups undone before it.
        const double p =
            Seconds([&] { done[1] = lw::PasteBlock(buffer, design, undo.get(), 0, 0); });
        undo->OnDesignReplaced();
        const double r = Seconds([&] { done[2] = lw::RotateBlock(design, undo.get(), block); });
        undo->Undo(design);
        undo->OnDesignReplaced();
        const double f =
            Seconds([&] { done[3] = lw::ReflectBlock(design, undo.get(), block, true); });
        undo->Undo(design);
        undo->OnDesignReplaced();
        for (lw::TBlockResult d : done)
            if (d != lw::TBlockResult::Done) {
                std::printf("a block command failed\n");
                return 1;
            }
        if (PlainPass(design, block) != sum) {
            std::printf("undo did not restore the design\n");
            return 1;
        }
        if (round == 1)
            std::printf("round 1: plain pass %.2f ms, copy %.2f, paste %.2f, rotate %.2f, "
                        "reflect %.2f\n",
                        base * 1e3, c * 1e3, p * 1e3, r * 1e3, f * 1e3);
        if (round == 0) continue; // the first round brings the pools and lists into memory
        copy.push_back(c / base);
        paste.push_back(p / base);
        rotate.push_back(r / base);
        reflect.push_back(f / base);
    }
    Report("blocks.copy_ratio", Median(copy));
    Report("blocks.paste_ratio", Median(paste));
    Report("blocks.rotate_ratio", Median(rotate));
    Report("blocks.reflect_ratio", Median(reflect));
    Report("blocks.buffer_bytes_per_cell", bytesPerCell, "bytes", 2);
    Report("blocks.buffer_heap_bytes_per_cell", heapPerCell, "bytes", 2);
    return 0;
}
