// Printing, measured through lindwell-tool as a user runs it:
//  print.pdf_ratio        the whole chart of a 1200 x 800 design stitched
//                         everywhere, as PDF (lindwell-tool chart), against
//                         one picture of the whole design at 100 %
//                         (lindwell-tool render) in the same run;
//  print.pdf_kb_per_sheet the size of that PDF divided by its sheets.
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "bench_designs.h"
#include "bench_util.h"
#include "model/design.h"
#include "model/design_file.h"
#include "model/design_ops.h"
#include "palette/design_palette.h"

using namespace lw;
namespace fs = std::filesystem;

namespace {

using namespace lw::bench;

// Median seconds of `runs` runs of the command.
double TimeCommand(const std::string& command, int runs) {
    return Time(
        [&] {
            if (std::system(command.c_str()) != 0) {
                std::fprintf(stderr, "print_bench: failed: %s\n", command.c_str());
                std::exit(1);
            }
        },
        runs);
}

} // namespace

int main(int, char** argv) {
    const fs::path self = fs::canonical("/proc/self/exe");
    (void)argv;
    const fs::path tool = self.parent_path().parent_path() / "src" / "cli" / "lindwell-tool";
    if (!fs::exists(tool)) {
        std::fprintf(stderr, "print_bench: %s is not built\n", tool.c_str());
        return 1;
    }
    std::string pattern = (fs::temp_directory_path() / "lw-print-bench-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) return 1;
    const fs::path dir = pattern;
    const std::string design = (dir / "full.tpz").string();
    {
        TDesign d;
        TDesignPalette palette;
        SetDesignSize(d, 6); // 1200 x 800
        StitchEverywhere(d, 1);
        if (!WriteDesignFile(d, palette, design, {false}).Ok) return 1;
    }
    const std::string quiet = " > /dev/null 2>&1";
    // 100 %: two pixels a cell; the view holds the whole design.
    const std::string render = tool.string() + " render " + design + " -o " +
                               (dir / "full.png").string() + " --zoom 0 --view 3000x2000" + quiet;
    const std::string pdf = (dir / "full.pdf").string();
    const std::string chart =
        tool.string() + " chart " + design + " -o " + pdf + " > " + (dir / "out.txt").string();
    const int runs = std::getenv("BENCH_RUNS") ? std::atoi(std::getenv("BENCH_RUNS")) : 3;
    const double tRender = TimeCommand(render, runs);
    const double tChart = TimeCommand(chart, runs);
    int sheets = 0;
    if (FILE* f = std::fopen((dir / "out.txt").c_str(), "r")) {
        char line[512] = {};
        if (std::fgets(line, sizeof line, f)) {
            const char* colon = std::strrchr(line, ':');
            if (colon) sheets = std::atoi(colon + 1);
        }
        std::fclose(f);
    }
    const double kb = double(fs::file_size(pdf)) / 1024;
    Report("print.pdf_ratio", tChart / tRender);
    Report("print.pdf_kb_per_sheet", sheets > 0 ? kb / sheets : kb, "KB", 1);
    if (std::getenv("BENCH_VERBOSE"))
        std::printf("  render %.3f s, chart %.3f s, %d sheets, %.0f KB\n", tRender, tChart, sheets,
                    kb);
    std::error_code ec;
    if (!std::getenv("BENCH_KEEP"))
        fs::remove_all(dir, ec);
    else
        std::printf("  kept %s\n", dir.c_str());
    return 0;
}
