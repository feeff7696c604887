// OXS export and import of a full 1200 x 800 design against the design file
// of the same design, both in memory, measured side by side in one run:
//
//   oxs.export_ratio   OxsDocument / DesignFileBytes
//   oxs.import_ratio   ParseOxsBytes / ParseDesignBytes
//
// Each ratio is of the medians of interleaved runs; BENCH_VERBOSE adds the
// times of export and import in milliseconds.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench_util.h"
#include "model/design_file.h"
#include "model/design_ops.h"
#include "oxs/oxs_export.h"
#include "oxs/oxs_import.h"

namespace {

using namespace lw;

void Fail(const std::string& what) {
    std::fprintf(stderr, "oxs_bench: %s\n", what.c_str());
    std::exit(1);
}

// Every cell stitched but one in ten: full crosses, half stitches and
// two-colour cells in 40 colours; masks in one cell of ten; 2000 back lines.
void MakeBigDesign(TDesign& d) {
    if (!SetDesignSize(d, 6)) Fail("no memory for 1200 x 800");
    uint32_t seed = 11;
    auto next = [&] { return seed = seed * 1664525u + 1013904223u; };
    for (int32_t x = 0; x < d.DesignWidth; ++x)
        for (int32_t y = 0; y < d.DesignHeight; ++y) {
            const uint32_t v = next();
            const auto a = uint8_t(1 + v % 40), b = uint8_t(1 + (v >> 8) % 40);
            switch ((v >> 16) % 10) {
            case 0:
                break;
            case 1:
            case 2:
                d.Stitch(x, y) = {a, 0, uint8_t((v >> 20) & 1), 0};
                break;
            case 3:
                d.Stitch(x, y) = {a, b, uint8_t((v >> 20) & 1), 0};
                break;
            default:
                d.Stitch(x, y) = {a, a, 1, 0};
            }
            if ((v >> 24) % 10 == 0) d.Back(x, y) = uint8_t(1 + (v >> 28) % 15);
        }
    for (int i = 0; i < 2000; ++i)
        d.BackLines->Insert(new TBackLine(int16_t(next() % 1201), int16_t(next() % 801),
                                          int16_t(next() % 1201), int16_t(next() % 801),
                                          uint8_t(1 + next() % 40)));
}

} // namespace

int main() {
    TDesign design;
    TDesignPalette palette;
    MakeBigDesign(design);
    std::vector<std::string> notes;
    const std::vector<uint8_t> oxs = OxsDocument(design, palette, notes);
    const std::vector<uint8_t> tpz = DesignFileBytes(design, palette);
    if (oxs.empty() || tpz.empty()) Fail("nothing written");

    auto exportOxs = [&] {
        std::vector<std::string> n;
        if (OxsDocument(design, palette, n).size() != oxs.size()) Fail("export changed");
    };
    auto importOxs = [&] {
        TDesignFileImage image;
        if (!ParseOxsBytes(oxs, image).Ok) Fail("import refused its own export");
    };
    const double exportRatio = bench::Ratio(
        exportOxs,
        [&] {
            if (DesignFileBytes(design, palette).size() != tpz.size()) Fail("save changed");
        },
        5);
    const double importRatio = bench::Ratio(
        importOxs,
        [&] {
            TDesignFileImage image;
            if (!ParseDesignBytes(tpz, image, {}).Ok) Fail("design file refused");
        },
        5);
    bench::Report("oxs.bytes", double(oxs.size()), "bytes", 0);
    bench::Report("oxs.export_ratio", exportRatio, "x", 1);
    bench::Report("oxs.import_ratio", importRatio, "x", 1);
    if (bench::Verbose()) {
        bench::Report("oxs.export_ms", 1000 * bench::Time(exportOxs, 3), "ms", 0);
        bench::Report("oxs.import_ms", 1000 * bench::Time(importOxs, 3), "ms", 0);
    }
    return 0;
}
