// Picture import against ImageMagick, side by side in one run, on the large
// test photos and a small one, each to 300 x 200 with 40 colours and to
// 1200 x 800 with 219 colours, and on a small photo and a graphic to
// 300 x 200 with 40 colours:
//
//   import.ratio_vs_imagemagick.PICTURE.SIZE
//       our import (decode to finished design: fit, resize, reduction, cells,
//       chart matching) over `convert IN -resize WxH\> +dither -colors N
//       +dither -remap DMC.png OUT.png`, DMC.png holding every DMC colour of
//       the thread catalogue; the ratio of the medians of interleaved runs.
//   import.delta_e.PICTURE.SIZE, import.delta_e_imagemagick.PICTURE.SIZE
//       the mean CIEDE2000 difference, stitch by stitch, between the result
//       and the picture resized to the same grid without colour reduction
//       (our area-averaging resize), for us and for ImageMagick;
//   import.delta_e_floor.PICTURE.SIZE
//       the same for the nearest catalogue DMC colour of every stitch, with no
//       limit on the number of colours: the best an undithered pattern can do.
//   Every colour figure is in the catalogue's colours: our stitches show the
//   catalogue colours of the threads chosen, and ImageMagick remaps onto them.
//   import.isolated_per_1000.PICTURE (and _no_cleanup)
//       stitches whose colour none of their 8 neighbours has, per 1,000, at
//       300 x 200 with 40 colours, with the default normal cleanup and off;
//   import.cleanup_delta_e_cost.PICTURE
//       the mean CIEDE2000 difference with cleanup over that without it;
//   import.delta_e_over_floor.PICTURE
//       the mean difference with cleanup over the floor below;
//   import.preview_redraw_ms.PICTURE (and import.preview_redraw_ratio.PICTURE)
//       what the preview does after a change of its options, from the
//       decoded picture: the pattern, its figures and its picture; the ratio
//       is to one full import (decode to finished design);
//   import.peak_rss_mb (and import.peak_rss_mb_imagemagick)
//       peak resident memory of one import of the largest picture to
//       1200 x 800, 219 colours, in a child process.
//
// Without `convert` on the PATH the ImageMagick figures are skipped with a
// note; the others are still measured.
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <limits>
#include <string>
#include <unordered_map>
#include <vector>

#include "bench_util.h"
#include "images/colour_difference.h"
#include "images/picture_import.h"
#include "model/design_ops.h"
#include "palette/design_palette.h"
#include "platform/core/png_io.h"

extern char** environ;

namespace {

using namespace lw::bench;

using namespace lw;
namespace fs = std::filesystem;

void Fail(const std::string& what) {
    std::fprintf(stderr, "import_bench: %s\n", what.c_str());
    std::exit(1);
}

struct TCase {
    const char* Picture;
    int Preset;
    int Colours;
    const char* SizeName;
};

const TCase kCases[] = {
    {"elephants_3840x2160.jpg", 2, 40, "300x200"},
    {"elephants_3840x2160.jpg", 6, 219, "1200x800"},
    {"ladybird_2560x1600.jpg", 2, 40, "300x200"},
    {"ladybird_2560x1600.jpg", 6, 219, "1200x800"},
    {"astronaut_512x512.png", 2, 40, "300x200"},
    {"astronaut_512x512.png", 6, 219, "1200x800"},
    // A small photo and a flat-coloured graphic, at the usual import size.
    {"chelsea_200x133.png", 2, 40, "300x200"},
    {"im_logo_640x480.png", 2, 40, "300x200"},
};

std::string PictureDir() {
    if (const char* d = std::getenv("LINDWELL_SHARED_TESTDATA")) return std::string(d) + "/images";
    return LINDWELL_SHARED_TESTDATA "/images";
}

// Decode to finished design, as File / Import does after its dialogs.
bool Import(const std::string& path, int preset, int colours, TDesign& design,
            TDesignPalette& palette) {
    const TDecodedPicture decoded = DecodePictureFile(path);
    if (!decoded.Ok()) return false;
    if (!SetDesignSize(design, preset)) return false;
    ClearDesign(design);
    const TImportPattern pattern = MakeImportPattern(
        decoded.Picture, design.DesignWidth, design.DesignHeight, colours, TImportOptions{});
    return !pattern.Empty() && ApplyImportPattern(pattern, colours, design, palette, nullptr);
}

struct TChild {
    bool Ok = false;
    double Seconds = 0;
    long PeakKb = 0;
};

TChild RunProgram(const std::vector<std::string>& argv) {
    std::vector<char*> args;
    for (const std::string& a : argv)
        args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    TChild child;
    const auto start = Clock::now();
    pid_t pid = 0;
    if (posix_spawnp(&pid, args[0], nullptr, nullptr, args.data(), environ) != 0) return child;
    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) != pid) return child;
    child.Seconds = std::chrono::duration<double>(Clock::now() - start).count();
    child.Ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    child.PeakKb = usage.ru_maxrss;
    return child;
}

bool HaveConvert() {
    const char* path = std::getenv("PATH");
    if (!path) return false;
    std::string p = path;
    size_t start = 0;
    while (start <= p.size()) {
        const size_t end = std::min(p.find(':', start), p.size());
        const std::string dir = p.substr(start, end - start);
        if (!dir.empty() && access((dir + "/convert").c_str(), X_OK) == 0) return true;
        start = end + 1;
    }
    return false;
}

std::vector<std::string> ConvertArgs(const std::string& in, const TCase& c, const std::string& dmc,
                                     const std::string& out) {
    const auto size = SizePresets[size_t(c.Preset)];
    return {"convert",
            in,
            "-resize",
            std::to_string(size.Width) + "x" + std::to_string(size.Height) + ">",
            "+dither",
            "-colors",
            std::to_string(c.Colours),
            "+dither",
            "-remap",
            dmc,
            out};
}

TRgb RgbOf(uint32_t p) {
    return {uint8_t(p >> 16), uint8_t(p >> 8), uint8_t(p)};
}

// CIELAB of a colour, worked out once per colour.
class TLabCache {
public:
    const TLab& Of(TRgb c) {
        const uint32_t key = uint32_t(c.Red) << 16 | c.Green << 8 | c.Blue;
        auto it = cache_.find(key);
        if (it == cache_.end()) it = cache_.emplace(key, RgbToLab(c)).first;
        return it->second;
    }

private:
    std::unordered_map<uint32_t, TLab> cache_;
};

double MeanDeltaE(const TRgbPicture& reference, const std::function<TRgb(int32_t, int32_t)>& result,
                  TLabCache& labs) {
    double sum = 0;
    for (int32_t y = 0; y < reference.Height; ++y)
        for (int32_t x = 0; x < reference.Width; ++x)
            sum += Ciede2000(labs.Of(RgbOf(reference.At(x, y))), labs.Of(result(x, y)));
    return sum / (double(reference.Width) * reference.Height);
}

// The nearest catalogue DMC colour by CIEDE2000 of every stitch: the best of
// the 16 nearest by CIELAB distance (CIEDE2000's nearest is always among them
// for the catalogue's spacing).
double FloorDeltaE(const TRgbPicture& reference, TLabCache& labs) {
    const auto dmc = DmcColours();
    std::vector<TLab> dmcLab;
    for (const TRgb& c : dmc)
        dmcLab.push_back(RgbToLab(c));
    std::unordered_map<uint32_t, double> best;
    double sum = 0;
    for (const uint32_t p : reference.Pixels) {
        auto it = best.find(p);
        if (it == best.end()) {
            const TLab& lab = labs.Of(RgbOf(p));
            std::array<std::pair<double, int>, 16> near;
            near.fill({std::numeric_limits<double>::max(), 0});
            for (size_t i = 0; i < dmcLab.size(); ++i) {
                const double dl = lab.L - dmcLab[i].L, da = lab.A - dmcLab[i].A,
                             db = lab.B - dmcLab[i].B;
                const double d = dl * dl + da * da + db * db;
                if (d < near.back().first) {
                    near.back() = {d, int(i)};
                    std::sort(near.begin(), near.end());
                }
            }
            double e = std::numeric_limits<double>::max();
            for (const auto& n : near)
                e = std::min(e, Ciede2000(lab, dmcLab[n.second]));
            it = best.emplace(p, e).first;
        }
        sum += it->second;
    }
    return sum / double(reference.Pixels.size());
}

void Print(const std::string& name, double value, const char* unit) {
    Report(name.c_str(), value, unit, 4);
    std::fflush(stdout); // before the child processes write
}

// One import of the largest picture in a child process, for its peak memory.
long ChildImportPeakKb(const std::string& path) {
    const pid_t pid = fork();
    if (pid < 0) Fail("fork failed");
    if (pid == 0) {
        TDesign design;
        TDesignPalette palette;
        _exit(Import(path, 6, 219, design, palette) ? 0 : 1);
    }
    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        Fail("the import of " + path + " failed");
    return usage.ru_maxrss;
}

// The cleanup's figures and the preview's redraw time at 300 x 200, 40 colours.
void ReportCleanup(const TRgbPicture& picture, const TRgbPicture& reference, double floor,
                   double importSeconds, TLabCache& labs, const std::string& tag) {
    const std::string name = tag.substr(0, tag.find('.'));
    TImportOptions off;
    off.Cleanup = TCleanup::Off;
    const TImportOptions normal;
    const TImportPattern raw = MakeImportPattern(picture, 300, 200, 40, off);
    const TImportPattern clean = MakeImportPattern(picture, 300, 200, 40, normal);
    if (raw.Empty() || clean.Empty()) Fail("cannot make the pattern of " + name);
    Print("import.isolated_per_1000_no_cleanup." + name, PatternFigures(raw, 14).IsolatedPer1000,
          "per1000");
    Print("import.isolated_per_1000." + name, PatternFigures(clean, 14).IsolatedPer1000, "per1000");
    auto deltaE = [&](const TImportPattern& p) {
        return MeanDeltaE(
            reference,
            [&](int32_t x, int32_t y) {
                return p.Cells.Table[p.Cells.Pixels[size_t(y) * p.Cells.Width + x]];
            },
            labs);
    };
    const double cleanDeltaE = deltaE(clean);
    Print("import.cleanup_delta_e_cost." + name, cleanDeltaE / deltaE(raw), "ratio");
    Print("import.delta_e_over_floor." + name, cleanDeltaE / floor, "ratio");
    const double redraw = Time(
        [&] {
            const TImportPattern p = MakeImportPattern(picture, 300, 200, 40, normal);
            benchmark::DoNotOptimize(PatternFigures(p, 14));
            benchmark::DoNotOptimize(PatternPicture(p, {255, 255, 255}));
        },
        7);
    Print("import.preview_redraw_ms." + name, redraw * 1000, "ms");
    Print("import.preview_redraw_ratio." + name, redraw / importSeconds, "ratio");
}

} // namespace

int main() {
    const std::string dir = PictureDir();
    const bool convert = HaveConvert();
    const fs::path work = fs::temp_directory_path() / ("import_bench." + std::to_string(getpid()));
    fs::create_directories(work);
    const std::string dmcPng = (work / "DMC.png").string();
    {
        std::vector<uint32_t> row;
        for (const TRgb& c : DmcColours())
            row.push_back(uint32_t(c.Red) << 16 | c.Green << 8 | c.Blue);
        std::string error;
        if (!WritePng(dmcPng, int(row.size()), 1, row.data(), &error)) Fail(error);
    }

    const std::string largest = dir + "/elephants_3840x2160.jpg";
    // Memory first, while this process has not been busy yet.
    Print("import.peak_rss_mb", ChildImportPeakKb(largest) / 1024.0, "MB");
    if (convert) {
        const TChild im =
            RunProgram(ConvertArgs(largest, kCases[1], dmcPng, (work / "rss.png").string()));
        if (im.Ok) Print("import.peak_rss_mb_imagemagick", im.PeakKb / 1024.0, "MB");
    } else {
        std::printf("import_bench: convert (ImageMagick) is not on the PATH: the ImageMagick "
                    "comparison is skipped\n");
    }

    constexpr int kRuns = 5;
    for (const TCase& c : kCases) {
        const std::string in = dir + "/" + c.Picture;
        const std::string tag =
            std::string(c.Picture).substr(0, std::string(c.Picture).rfind('_')) + "." + c.SizeName;
        const std::string imOut = (work / "out.png").string();
        std::vector<double> ours, theirs;
        TDesign design;
        TDesignPalette palette;
        for (int run = 0; run < kRuns; ++run) {
            const auto start = Clock::now();
            if (!Import(in, c.Preset, c.Colours, design, palette)) Fail("cannot import " + in);
            ours.push_back(std::chrono::duration<double>(Clock::now() - start).count());
            if (convert) {
                const TChild im = RunProgram(ConvertArgs(in, c, dmcPng, imOut));
                if (!im.Ok) Fail("convert failed on " + in);
                theirs.push_back(im.Seconds);
            }
        }
        Print("import.seconds." + tag, Median(ours), "s");
        if (convert)
            Print("import.ratio_vs_imagemagick." + tag, Median(ours) / Median(theirs), "ratio");

        // Colour differences against the picture resized without reduction.
        const TDecodedPicture decoded = DecodePictureFile(in);
        const TPictureSize fit = FitPicture(decoded.Picture.Width, decoded.Picture.Height,
                                            design.DesignWidth, design.DesignHeight);
        const TRgbPicture reference = ResizePicture(decoded.Picture, fit.Width, fit.Height);
        TLabCache labs;
        Print("import.delta_e." + tag,
              MeanDeltaE(
                  reference,
                  [&](int32_t x, int32_t y) {
                      return palette.ColourOf(design.Stitch(x, y).UpperColour);
                  },
                  labs),
              "dE00");
        if (convert) {
            int w = 0, h = 0;
            std::vector<uint32_t> im;
            std::string error;
            if (!ReadPng(imOut, &w, &h, &im, &error)) Fail(error);
            // ImageMagick rounds the fitted size its own way: compare at its size.
            const TRgbPicture imReference = ResizePicture(decoded.Picture, w, h);
            Print("import.delta_e_imagemagick." + tag,
                  MeanDeltaE(
                      imReference,
                      [&](int32_t x, int32_t y) { return RgbOf(im[size_t(y) * w + x]); }, labs),
                  "dE00");
        }
        const double floor = FloorDeltaE(reference, labs);
        Print("import.delta_e_floor." + tag, floor, "dE00");
        if (c.Preset == 2)
            ReportCleanup(decoded.Picture, reference, floor, Median(ours), labs, tag);
    }
    fs::remove_all(work);
    return 0;
}
