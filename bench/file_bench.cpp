// Design-file speed against raw I/O of the same number of bytes, measured
// side by side in one run: a full 1200 x 800 design with back lines, text
// and bitmap objects.
//
//   file.load_ratio    LoadDesignFile / (open, one read() of the whole file
//                      into a buffer allocated once outside the timing, close)
//   file.save_ratio    SaveDesign with fsync / (open a new file, one write(),
//                      fsync, close, rename over the old file)
//   file.save_nosync_ratio   the same two without fsync
//   file.save_inplace_ratio  SaveDesign with fsync over a file with a second
//                      hard link (written in place: made in memory, written
//                      over the old content, cut, fsynced) / the raw save
//   file.autosave_ratio  one autosave's write of the design to its recovery
//                      file (with the original name beside it) / SaveDesign
//   file.load_extras_ratio   LoadDesignFile of the same design with a quarter
//                      or petite, a French knot and a bead in a tenth of its
//                      cells / LoadDesignFile of the design without them
//   file.save_extras_ratio   SaveDesign without fsync of the two likewise
//
// Each figure is the ratio of the medians of interleaved runs.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "autosave/recovery_store.h"
#include "bench_util.h"
#include "model/design_file.h"
#include "model/design_ops.h"
#include "palette/design_palette.h"
#include "platform/raster/colour_table.h"

namespace {

using namespace lw::bench;

using namespace lw;

void Fail(const std::string& what) {
    std::fprintf(stderr, "file_bench: %s\n", what.c_str());
    std::exit(1);
}

void MakeBigDesign(TDesign& d) {
    if (!SetDesignSize(d, 6)) Fail("no memory for 1200 x 800");
    uint32_t seed = 7;
    auto next = [&] { return seed = seed * 1664525u + 1013904223u; };
    for (int32_t x = 0; x < d.DesignWidth; ++x)
        for (int32_t y = 0; y < d.DesignHeight; ++y) {
            const uint32_t v = next();
            d.Stitch(x, y) = {uint8_t(v % 220), uint8_t((v >> 8) % 220), uint8_t((v >> 16) & 1), 0};
            d.Back(x, y) = uint8_t((v >> 24) & 0x0F);
        }
    for (int i = 0; i < 5000; ++i)
        d.BackLines->Insert(new TBackLine(int16_t(next() % 1201), int16_t(next() % 801),
                                          int16_t(next() % 1201), int16_t(next() % 801),
                                          uint8_t(next() % 220)));
    for (int i = 0; i < 20; ++i) {
        auto* o = new TDesignObject;
        o->Kind = kObjectText;
        o->X = i * 10, o->Y = i * 5, o->W = 30, o->H = 8;
        std::snprintf(o->Text, sizeof o->Text, "Text object %d", i);
        std::snprintf(o->Font.lfFaceName, sizeof o->Font.lfFaceName, "Liberation Serif");
        o->Colour = uint8_t(i + 1);
        d.DesignObjects->Insert(o);
    }
    for (int i = 0; i < 5; ++i) {
        auto* o = new TDesignObject;
        o->Kind = kObjectBitmap;
        o->X = i * 100, o->Y = 100, o->W = 50, o->H = 40;
        o->Image = std::make_unique<TBitmap>(200, 150);
        for (int32_t y = 0; y < 150; ++y)
            for (int32_t x = 0; x < 200; ++x)
                o->Image->SetPixel(x, y, DesignPixel(int((x + y + i) % 220)));
        d.DesignObjects->Insert(o);
    }
}

// A quarter or petite in a tenth of the cells, a knot on each such cell's
// top-left corner and a bead on its centre.
void AddExtras(TDesign& d) {
    if (!d.EnsurePartGrid()) Fail("no memory for part stitches");
    uint32_t seed = 11;
    auto next = [&] { return seed = seed * 1664525u + 1013904223u; };
    TPointStitches::TItems knots, beads;
    for (int32_t x = 0; x < d.DesignWidth; ++x)
        for (int32_t y = 0; y < d.DesignHeight; ++y) {
            const uint32_t v = next();
            if (v % 10 != 0) continue;
            const auto colour = uint8_t(1 + (v >> 8) % 219);
            d.PartColumn(x)[y].SetSlot(uint8_t((v >> 16) & 3), colour, (v >> 18) & 1);
            knots.push_back({int16_t(2 * x), int16_t(2 * y), colour, 0});
            beads.push_back(
                {int16_t(2 * x + 1), int16_t(2 * y + 1), colour, uint8_t((v >> 20) % 40)});
        }
    d.Knots.Assign(std::move(knots));
    d.Beads.Assign(std::move(beads));
}

void RawRead(const std::string& path, uint8_t* buffer, size_t size) {
    const int fd = ::open(path.c_str(), O_RDONLY);
    if (fd < 0) Fail("cannot open " + path);
    if (::read(fd, buffer, size) != ssize_t(size)) Fail("short read");
    ::close(fd);
}

void RawSave(const std::string& path, const std::vector<uint8_t>& bytes, bool sync) {
    const std::string temp = path + ".raw-tmp";
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
    if (fd < 0) Fail("cannot create " + temp);
    if (::write(fd, bytes.data(), bytes.size()) != ssize_t(bytes.size())) Fail("short write");
    if (sync && ::fsync(fd) != 0) Fail("fsync failed");
    ::close(fd);
    if (std::rename(temp.c_str(), path.c_str()) != 0) Fail("rename failed");
}

} // namespace

int main() {
    std::string folder = (std::filesystem::temp_directory_path() / "lw-file-bench-XXXXXX").string();
    if (!::mkdtemp(folder.data())) Fail("no temporary folder");
    const std::string path = folder + "/big.tpz";
    const std::string rawPath = folder + "/raw.tpz";

    TDesign design;
    TDesignPalette palette;
    MakeBigDesign(design);
    TFileResult r = SaveDesign(design, palette, path);
    if (!r.Ok) Fail(r.Message);
    const std::vector<uint8_t> bytes = DesignFileBytes(design, palette);
    RawSave(rawPath, bytes, false);

    TDesign loaded;
    TDesignPalette loadedPalette;
    std::vector<uint8_t> buffer(bytes.size());
    const double load = Ratio(
        [&] {
            if (!LoadDesignFile(loaded, loadedPalette, path, {}).Ok) Fail("load failed");
        },
        [&] { RawRead(rawPath, buffer.data(), buffer.size()); }, 51);

    const double save = Ratio(
        [&] {
            if (!SaveDesign(design, palette, path).Ok) Fail("save failed");
        },
        [&] { RawSave(rawPath, bytes, true); }, 15);
    const double saveNoSync = Ratio(
        [&] {
            if (!SaveDesign(design, palette, path, {.Sync = false}).Ok) Fail("save failed");
        },
        [&] { RawSave(rawPath, bytes, false); }, 51);

    const std::string linked = folder + "/linked.tpz";
    if (!SaveDesign(design, palette, linked).Ok) Fail("save failed");
    std::filesystem::create_hard_link(linked, folder + "/second-link.tpz");
    const double inPlace = Ratio(
        [&] {
            if (!SaveDesign(design, palette, linked).Ok) Fail("save in place failed");
        },
        [&] { RawSave(rawPath, bytes, true); }, 15);
    TRecoveryStore recovery(folder + "/recovery");
    std::vector<double> autosaveSeconds;
    const double autosave = Ratio(
        [&] {
            autosaveSeconds.push_back(Seconds([&] {
                if (!recovery.Write(design, palette, path).Ok) Fail("autosave failed");
            }));
        },
        [&] {
            if (!SaveDesign(design, palette, path).Ok) Fail("save failed");
        },
        15);
    recovery.Close();

    TDesign extras;
    MakeBigDesign(extras);
    AddExtras(extras);
    const std::string extrasPath = folder + "/extras.tpz";
    if (!SaveDesign(extras, palette, extrasPath).Ok) Fail("save failed");
    const double extrasBytes = double(DesignFileSize(extras));
    // Each run's time is kept too, for the absolute figures.
    std::vector<double> loadSeconds[2], saveSeconds[2];
    auto loadOf = [&](const std::string& file, std::vector<double>& seconds) {
        return [&] {
            seconds.push_back(Seconds([&] {
                if (!LoadDesignFile(loaded, loadedPalette, file, {}).Ok) Fail("load failed");
            }));
        };
    };
    auto saveOf = [&](TDesign& d, const std::string& file, std::vector<double>& seconds) {
        return [&] {
            seconds.push_back(Seconds([&] {
                if (!SaveDesign(d, palette, file, {.Sync = false}).Ok) Fail("save failed");
            }));
        };
    };
    const double loadExtras =
        Ratio(loadOf(extrasPath, loadSeconds[1]), loadOf(path, loadSeconds[0]), 51);
    const double saveExtras =
        Ratio(saveOf(extras, extrasPath, saveSeconds[1]), saveOf(design, path, saveSeconds[0]), 51);

    Report("file.bytes", double(bytes.size()), "bytes", 0);
    Report("file.load_ratio", load);
    Report("file.save_ratio", save);
    Report("file.save_nosync_ratio", saveNoSync);
    Report("file.save_inplace_ratio", inPlace);
    Report("file.autosave_ratio", autosave);
    Report("file.autosave_ms", 1000 * Median(autosaveSeconds), "ms", 1);
    Report("file.bytes_extras", extrasBytes, "bytes", 0);
    Report("file.load_extras_ratio", loadExtras);
    Report("file.save_extras_ratio", saveExtras);
    if (Verbose())
        std::printf("  load %.2f ms, with extras %.2f ms; save %.2f ms, with extras %.2f ms\n",
                    1000 * Median(loadSeconds[0]), 1000 * Median(loadSeconds[1]),
                    1000 * Median(saveSeconds[0]), 1000 * Median(saveSeconds[1]));
    std::filesystem::remove_all(folder);
    return 0;
}
