// GetUsedArea against one plain pass that reads every cell of both grids in
// the same column-by-column order, measured side by side in this process.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <vector>

#include "bench_util.h"
#include "model/design.h"
#include "model/design_ops.h"

namespace {

using namespace lw::bench;

// The baseline: one pass that loads every design cell of the stitch grid and
// of the back grid, column by column, and adds them up. It loads 8 bytes at a
// time into independent sums, so it runs at load speed (a byte-by-byte sum
// would be a far slower, flattering baseline).
uint64_t Load64(const uint8_t* p) {
    uint64_t v;
    std::memcpy(&v, p, 8);
    return v;
}

uint64_t SumAllCells(const lw::TDesign& d) {
    uint64_t s0 = 0, s1 = 0, s2 = 0, s3 = 0, s4 = 0;
    const size_t stitchBytes = 4 * size_t(d.DesignHeight);
    const size_t backBytes = size_t(d.DesignHeight);
    for (int32_t x = 0; x < d.DesignWidth; ++x) {
        const uint8_t* stitch = d.StitchGrid->At(x, 0);
        const uint8_t* back = d.BackGrid->At(x, 0);
        size_t i = 0;
        for (; i + 32 <= stitchBytes; i += 32) {
            s0 += Load64(stitch + i);
            s1 += Load64(stitch + i + 8);
            s2 += Load64(stitch + i + 16);
            s3 += Load64(stitch + i + 24);
        }
        for (; i < stitchBytes; ++i)
            s0 += stitch[i];
        for (i = 0; i + 8 <= backBytes; i += 8)
            s4 += Load64(back + i);
        for (; i < backBytes; ++i)
            s4 += back[i];
    }
    return s0 + s1 + s2 + s3 + s4;
}

template <class F> double SecondsFor(int iterations, F&& f) {
    const auto start = Clock::now();
    for (int i = 0; i < iterations; ++i) {
        f();
        benchmark::ClobberMemory();
    }
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// Median over rounds of (GetUsedArea time / baseline time), the two timed
// alternately so that both see the same machine state.
double Ratio(lw::TDesign& d) {
    constexpr int kRounds = 21;
    constexpr int kIterations = 20;
    std::vector<double> ratios;
    for (int r = 0; r < kRounds; ++r) {
        const double base = SecondsFor(kIterations, [&] {
            uint64_t sum = SumAllCells(d);
            benchmark::DoNotOptimize(sum);
        });
        const double used = SecondsFor(kIterations, [&] {
            lw::TUsedArea area = lw::GetUsedArea(d);
            benchmark::DoNotOptimize(area);
        });
        ratios.push_back(used / base);
    }
    std::sort(ratios.begin(), ratios.end());
    return ratios[ratios.size() / 2];
}

void Cross(lw::TDesign& d, int32_t x, int32_t y, uint8_t colour) {
    d.Stitch(x, y) = {colour, colour, 1, 0};
}

} // namespace

int main() {
    // A few stitches scattered so that the used box spans most of the
    // design while almost every cell inside it is empty: the case where the
    // scan has the least to skip.
    lw::TDesign sparse;
    if (!lw::SetDesignSize(sparse, 6)) return 1;
    const int32_t spots[][2] = {{40, 400},  {41, 30},  {300, 770},  {600, 399}, {601, 400},
                                {900, 120}, {1150, 5}, {1160, 790}, {700, 650}, {250, 333}};
    uint8_t colour = 1;
    for (const auto& s : spots)
        Cross(sparse, s[0], s[1], colour++);
    sparse.Back(500, 500) = lw::bsTop | lw::bsLeft;
    sparse.Back(1100, 700) = lw::bsFall;
    sparse.BackLines->Append(std::make_unique<lw::TBackLine>(10, 10, 60, 35, 2));

    // A realistic stitched piece: a filled motif in the middle with a border
    // of back stitches, the rest fabric.
    lw::TDesign dense;
    if (!lw::SetDesignSize(dense, 6)) return 1;
    for (int32_t x = 300; x < 900; ++x)
        for (int32_t y = 200; y < 600; ++y)
            if ((x * 7 + y * 3) % 11 != 0) Cross(dense, x, y, uint8_t(1 + (x + y) % 40));
    for (int32_t x = 290; x < 910; ++x)
        dense.Back(x, 190) = dense.Back(x, 610) = lw::bsTop;

    const lw::TUsedArea a = lw::GetUsedArea(sparse);
    std::printf("sparse used area (%d,%d)-(%d,%d), checksum %llu\n", a.MinX, a.MinY, a.MaxX, a.MaxY,
                static_cast<unsigned long long>(SumAllCells(sparse)));
    Report("model.used_area_ratio", Ratio(sparse), "x", 3);
    Report("model.used_area_dense_ratio", Ratio(dense), "x", 3);
    return 0;
}
