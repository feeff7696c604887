// The largest OXS file a design can give, through the files: a 1200 x 800
// design with every cell a two-colour cell, all four mask strokes in every
// cell and the most back lines a design holds, with the longest numbers.
//
//   oxs.largest_bytes        the exported file's size
//   oxs.largest_of_limit     that size over the importer's file limit (< 1)
//   oxs.largest_import_ratio ReadOxsFile / LoadDesignFile of the same design
//   oxs.largest_import_mib   the import's peak memory beyond what was in use
//                            before it (VmHWM after a reset of it), in MiB
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "bench_util.h"
#include "model/design_file.h"
#include "model/design_ops.h"
#include "oxs/oxs_export.h"
#include "oxs/oxs_format.h"
#include "oxs/oxs_import.h"
#include "platform/core/text_rasteriser.h"

namespace {

using namespace lw;

void Fail(const std::string& what) {
    std::fprintf(stderr, "oxs_largest_bench: %s\n", what.c_str());
    std::exit(1);
}

void MakeLargestDesign(TDesign& d) {
    if (!SetDesignSize(d, 6)) Fail("no memory for 1200 x 800");
    for (int32_t x = 0; x < d.DesignWidth; ++x)
        for (int32_t y = 0; y < d.DesignHeight; ++y) {
            d.Stitch(x, y) = {uint8_t(200 + x % 19), uint8_t(100 + y % 19), uint8_t(x & 1), 0};
            d.Back(x, y) = bsTop | bsLeft | bsFall | bsRise;
        }
    for (int32_t i = 0; i < kMaxBackLines; ++i)
        d.BackLines->Insert(new TBackLine(int16_t(1000 + i % 200), int16_t(700 + i % 100),
                                          int16_t(1199 - i % 200), int16_t(799 - i % 100),
                                          uint8_t(100 + i % 119)));
}

// The peak resident size so far, in bytes (Linux: VmHWM).
double PeakBytes() {
    std::ifstream status("/proc/self/status");
    std::string key;
    while (status >> key)
        if (key == "VmHWM:") {
            double kib = 0;
            status >> kib;
            return kib * 1024;
        }
    return 0;
}

void ResetPeak() {
    std::ofstream("/proc/self/clear_refs") << "5";
}

} // namespace

int main() {
    const std::string dir = "/tmp/oxs-largest-" + std::to_string(::getpid());
    const std::string oxs = dir + ".oxs", tpz = dir + ".tpz";
    double bytes = 0;
    {
        TDesign design;
        TDesignPalette palette;
        MakeLargestDesign(design);
        TSafeWriteOptions options;
        options.Sync = false;
        const TOxsExportResult r =
            ExportOxs(design, palette, PlatformTextSource(), oxs, options, 14);
        if (!r.Ok) Fail(r.Message);
        if (!WriteDesignFile(design, palette, tpz, options).Ok) Fail("design file not written");
        std::ifstream in(oxs, std::ios::binary | std::ios::ate);
        bytes = double(in.tellg());
    }
    ResetPeak();
    const double base = PeakBytes();
    auto importOxs = [&] {
        TDesign d;
        TDesignPalette p;
        if (!LoadOxs(d, p, oxs).Ok) Fail("the importer refused its own export");
    };
    importOxs();
    const double peak = PeakBytes() - base;
    const double ratio = bench::Ratio(
        importOxs,
        [&] {
            TDesign d;
            TDesignPalette p;
            if (!LoadDesignFile(d, p, tpz, {}).Ok) Fail("design file refused");
        },
        3);
    bench::Report("oxs.largest_bytes", bytes, "bytes", 0);
    bench::Report("oxs.largest_of_limit", bytes / double(kMaxOxsFileBytes), "x", 3);
    bench::Report("oxs.largest_import_ratio", ratio, "x", 1);
    bench::Report("oxs.largest_import_mib", peak / (1 << 20), "MiB", 0);
    std::remove(oxs.c_str());
    std::remove(tpz.c_str());
    return 0;
}
