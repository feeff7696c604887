#include "model/design_ops.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <limits>

#include "model/memory.h"
#include "model/safe_file.h"
#include "palette/design_palette.h"

namespace lw {
namespace {

// ---- Used area ------------------------------------------------------------

// The two colour bytes of a stitch cell read as one 32-bit word.
constexpr uint32_t kColourBytes =
    std::endian::native == std::endian::little ? 0x0000FFFFu : 0xFFFF0000u;
constexpr uint64_t kColourBytes2 = uint64_t{kColourBytes} | (uint64_t{kColourBytes} << 32);

inline uint32_t Load32(const uint8_t* p) {
    uint32_t v;
    std::memcpy(&v, p, 4);
    return v;
}
inline uint64_t Load64(const uint8_t* p) {
    uint64_t v;
    std::memcpy(&v, p, 8);
    return v;
}

// Cell y of a column: a colour or a back-stitch mask makes it used.
inline bool CellUsed(const uint8_t* stitch, const uint8_t* back, int32_t y) {
    return ((Load32(stitch + 4 * static_cast<size_t>(y)) & kColourBytes) | back[y]) != 0;
}

// Whether any of the 8 cells from y is used; one test for the common empty run.
inline bool AnyUsed8(const uint8_t* stitch, const uint8_t* back, int32_t y) {
    const uint8_t* s = stitch + 4 * static_cast<size_t>(y);
    const uint64_t colours = (Load64(s) | Load64(s + 8) | Load64(s + 16) | Load64(s + 24));
    return ((colours & kColourBytes2) | Load64(back + y)) != 0;
}

// First used y in [lo, hi), or hi.
int32_t FirstUsed(const uint8_t* stitch, const uint8_t* back, int32_t lo, int32_t hi) {
    int32_t y = lo;
    while (y + 8 <= hi && !AnyUsed8(stitch, back, y))
        y += 8;
    for (; y < hi; ++y)
        if (CellUsed(stitch, back, y)) return y;
    return hi;
}

// Last used y in [lo, hi), or lo - 1.
int32_t LastUsed(const uint8_t* stitch, const uint8_t* back, int32_t lo, int32_t hi) {
    int32_t y = hi;
    while (y - 8 >= lo && !AnyUsed8(stitch, back, y - 8))
        y -= 8;
    for (--y; y >= lo; --y)
        if (CellUsed(stitch, back, y)) return y;
    return lo - 1;
}

int32_t Saturate(int64_t v) {
    return static_cast<int32_t>(std::clamp<int64_t>(v, std::numeric_limits<int32_t>::min(),
                                                    std::numeric_limits<int32_t>::max()));
}

// ---- Temporary grid file --------------------------------------------------

constexpr size_t kHeaderBytes = 8;
constexpr int32_t kMaxTempExtent = 32767; // sizes are 16-bit where records store them

void Put32(uint8_t* p, int32_t v) {
    const auto u = static_cast<uint32_t>(v);
    p[0] = static_cast<uint8_t>(u);
    p[1] = static_cast<uint8_t>(u >> 8);
    p[2] = static_cast<uint8_t>(u >> 16);
    p[3] = static_cast<uint8_t>(u >> 24);
}
int32_t Get32(const uint8_t* p) {
    return static_cast<int32_t>(uint32_t{p[0]} | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16 |
                                uint32_t{p[3]} << 24);
}

void SetError(std::string* error, std::string message) {
    if (error) *error = std::move(message);
}

std::string Quoted(const std::string& path) {
    return "\"" + path + "\"";
}

std::string SizeText(const TSizePreset& size) {
    return std::to_string(size.Width) + " x " + std::to_string(size.Height);
}

// The cells of a temporary grid file, read completely.
struct TTempGrid {
    int32_t Width = 0;
    int32_t Height = 0;
    uint8_t* Cells = nullptr; // Width * Height records of 4 bytes
    TTempGrid() = default;
    TTempGrid(const TTempGrid&) = delete;
    TTempGrid& operator=(const TTempGrid&) = delete;
    ~TTempGrid() { Release(Cells); }
};

struct TFdCloser {
    int fd;
    ~TFdCloser() {
        if (fd >= 0) ::close(fd);
    }
};

// Reads exactly n bytes; false at the end of the file or on an error (errno
// set, 0 for the end).
bool ReadExactly(int fd, uint8_t* p, size_t n) {
    while (n > 0) {
        const ssize_t got = ::read(fd, p, n);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) {
            if (got == 0) errno = 0;
            return false;
        }
        p += got;
        n -= static_cast<size_t>(got);
    }
    return true;
}

bool ReadTempGrid(const std::string& path, TTempGrid& grid, std::string* error) {
    const std::string name = "temporary grid file " + Quoted(path);
    const std::string what = "the " + name;
    std::string message;
    struct stat st {};
    TFdCloser file{OpenRegularFile(path, message, &st)};
    if (file.fd < 0) {
        SetError(error, message);
        return false;
    }
    uint8_t header[kHeaderBytes];
    if (!ReadExactly(file.fd, header, kHeaderBytes)) {
        SetError(error, "The " + name + " is too short.");
        return false;
    }
    grid.Width = Get32(header);
    grid.Height = Get32(header + 4);
    if (grid.Width < 0 || grid.Height < 0 || grid.Width > kMaxTempExtent ||
        grid.Height > kMaxTempExtent) {
        SetError(error, "The " + name + " names an impossible size.");
        return false;
    }
    const size_t bytes = 4 * static_cast<size_t>(grid.Width) * static_cast<size_t>(grid.Height);
    if (static_cast<uint64_t>(st.st_size) != kHeaderBytes + bytes) {
        SetError(error, "The " + name + " does not hold " + std::to_string(grid.Width) + " x " +
                            std::to_string(grid.Height) + " cells.");
        return false;
    }
    grid.Cells = static_cast<uint8_t*>(AllocZeroed(bytes));
    if (!grid.Cells) {
        SetError(error, "Not enough memory to read " + what + ".");
        return false;
    }
    if (!ReadExactly(file.fd, grid.Cells, bytes)) {
        SetError(error, "Cannot read " + what + ": " +
                            (errno ? std::strerror(errno) : "it ends early") + ".");
        return false;
    }
    return true;
}

// Stores every record of `grid` that lies inside width x height.
void StoreTempGrid(const TTempGrid& grid, TCellArray& stitchGrid, TCellArray& backGrid,
                   int32_t width, int32_t height) {
    const int32_t w = std::min(grid.Width, width);
    const int32_t h = std::min(grid.Height, height);
    for (int32_t x = 0; x < w; ++x) {
        uint8_t* stitch = stitchGrid.At(x, 0);
        uint8_t* back = backGrid.At(x, 0);
        for (int32_t y = 0; y < h; ++y) {
            const uint8_t* r = grid.Cells + 4 * (static_cast<size_t>(y) * grid.Width + x);
            uint8_t* cell = stitch + 4 * static_cast<size_t>(y);
            cell[0] = r[0];
            cell[1] = r[1];
            cell[2] = r[2];
            cell[3] = 0;
            back[y] = r[3];
        }
    }
}

// Copies the top-left width x height cells of one design's grids into
// another's, column by column (columns are contiguous in a cell array).
void CopyCells(const TCellArray& fromStitch, const TCellArray& fromBack, TCellArray& toStitch,
               TCellArray& toBack, int32_t width, int32_t height) {
    for (int32_t x = 0; x < width; ++x) {
        std::memcpy(toStitch.At(x, 0), fromStitch.At(x, 0),
                    sizeof(TStitchCell) * static_cast<size_t>(height));
        std::memcpy(toBack.At(x, 0), fromBack.At(x, 0), static_cast<size_t>(height));
    }
}

} // namespace

TUsedArea ComputeUsedArea(const TDesign& design) {
    const int32_t width = design.DesignWidth;
    const int32_t height = design.DesignHeight;
    TUsedArea area{width, height, 0, 0};

    // Column by column over the raw memory. Once a column has shown a used
    // cell, a later column can only widen the box below MinY or above MaxY,
    // or (anywhere) move MaxX, so only those parts need a full look.
    bool found = false;
    for (int32_t x = 0; x < width; ++x) {
        const uint8_t* stitch = design.StitchGrid->At(x, 0);
        const uint8_t* back = design.BackGrid->At(x, 0);
        if (!found) {
            const int32_t first = FirstUsed(stitch, back, 0, height);
            if (first == height) continue;
            found = true;
            area.MinX = area.MaxX = x;
            area.MinY = first;
            area.MaxY = LastUsed(stitch, back, first, height);
            continue;
        }
        bool used = false;
        if (area.MinY > 0) {
            const int32_t first = FirstUsed(stitch, back, 0, area.MinY);
            if (first < area.MinY) {
                area.MinY = first;
                used = true;
            }
        }
        if (area.MaxY < height - 1) {
            const int32_t last = LastUsed(stitch, back, area.MaxY + 1, height);
            if (last > area.MaxY) {
                area.MaxY = last;
                used = true;
            }
        }
        if (!used) used = FirstUsed(stitch, back, area.MinY, area.MaxY + 1) <= area.MaxY;
        if (used) area.MaxX = x;
    }
    if (!found) area = {width, height, 0, 0};

    THugeCollection& objects = *design.DesignObjects;
    for (int32_t i = 0; i < objects.Count(); ++i) {
        const auto* o = static_cast<const TDesignObject*>(objects.Item(i));
        if (!o) continue;
        area.MinX = std::min(area.MinX, o->X);
        area.MinY = std::min(area.MinY, o->Y);
        area.MaxX = std::max(area.MaxX, Saturate(int64_t{o->X} + o->W));
        area.MaxY = std::max(area.MaxY, Saturate(int64_t{o->Y} + o->H));
    }
    THugeCollection& lines = *design.BackLines;
    for (int32_t i = 0; i < lines.Count(); ++i) {
        const auto* l = static_cast<const TBackLine*>(lines.Item(i));
        if (!l) continue;
        area.MinX = std::min({area.MinX, int32_t{l->X1}, int32_t{l->X2}});
        area.MaxX = std::max({area.MaxX, int32_t{l->X1}, int32_t{l->X2}});
        area.MinY = std::min({area.MinY, int32_t{l->Y1}, int32_t{l->Y2}});
        area.MaxY = std::max({area.MaxY, int32_t{l->Y1}, int32_t{l->Y2}});
    }
    if (design.PartGrid)
        for (int32_t x = 0; x < width; ++x) {
            const TPartCell* column = design.PartColumn(x);
            for (int32_t y = 0; y < height; ++y)
                if (!column[y].IsEmpty()) {
                    area.MinX = std::min(area.MinX, x);
                    area.MaxX = std::max(area.MaxX, x);
                    area.MinY = std::min(area.MinY, y);
                    area.MaxY = std::max(area.MaxY, y);
                }
        }
    // A point counts by the cell or grid point it lies on or in.
    for (const TPointStitches* points : {&design.Knots, &design.Beads})
        for (const TPointStitch& p : points->All()) {
            area.MinX = std::min(area.MinX, p.X / 2);
            area.MaxX = std::max(area.MaxX, p.X / 2);
            area.MinY = std::min(area.MinY, p.Y / 2);
            area.MaxY = std::max(area.MaxY, p.Y / 2);
        }
    return area;
}

namespace {

// Per colour over cells x0..x1 by y0..y1 of a part grid laid out for a
// design of width x height, and the points on or inside that box.
std::vector<TExtraCounts> ExtrasInBox(const TCellArray* partGrid, int32_t width, int32_t height,
                                      const TPointStitches& knots, const TPointStitches& beads,
                                      int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
    std::vector<TExtraCounts> counts(256);
    x0 = std::max(x0, 0), y0 = std::max(y0, 0);
    x1 = std::min(x1, width - 1), y1 = std::min(y1, height - 1);
    if (partGrid)
        for (int32_t x = x0; x <= x1; ++x) {
            const auto* column = reinterpret_cast<const TPartCell*>(partGrid->At(x, 0));
            for (int32_t y = y0; y <= y1; ++y) {
                const TPartCell& c = column[y];
                if (c.IsEmpty()) continue;
                for (int q = 0; q < 4; ++q)
                    ++(c.IsPetite(q) ? counts[c.Quarter[q]].Petites
                                     : counts[c.Quarter[q]].Quarters);
                ++counts[c.TentFall].Tents;
                ++counts[c.TentRise].Tents;
            }
        }
    if (x0 <= x1 && y0 <= y1) {
        const auto inside = [&](const TPointStitch& p) {
            return p.Y >= 2 * y0 && p.Y <= 2 * y1 + 2;
        };
        for (const TPointStitch& p : knots.Columns(2 * x0, 2 * x1 + 2))
            if (inside(p)) ++counts[p.Colour].Knots;
        for (const TPointStitch& p : beads.Columns(2 * x0, 2 * x1 + 2))
            if (inside(p)) ++counts[p.Colour].Beads;
    }
    counts[0] = {};
    counts.resize(kPaletteEntries);
    return counts;
}

TExtraCounts Total(const std::vector<TExtraCounts>& perColour) {
    TExtraCounts total;
    for (const TExtraCounts& c : perColour) {
        total.Quarters += c.Quarters;
        total.Petites += c.Petites;
        total.Tents += c.Tents;
        total.Knots += c.Knots;
        total.Beads += c.Beads;
    }
    return total;
}

} // namespace

std::vector<TExtraCounts> ExtraStitchesPerColour(const TDesign& design) {
    return ExtraStitchesPerColour(design, 0, 0, design.DesignWidth - 1, design.DesignHeight - 1);
}

std::vector<TExtraCounts> ExtraStitchesPerColour(const TDesign& design, int32_t x0, int32_t y0,
                                                 int32_t x1, int32_t y1) {
    return ExtrasInBox(design.PartGrid.get(), design.DesignWidth, design.DesignHeight, design.Knots,
                       design.Beads, x0, y0, x1, y1);
}

std::vector<TExtraCounts> ExtraStitchesPerColour(const TCellArray* partGrid, int32_t width,
                                                 int32_t height, const TPointStitches& knots,
                                                 const TPointStitches& beads) {
    return ExtrasInBox(partGrid, width, height, knots, beads, 0, 0, width - 1, height - 1);
}

TExtraCounts CountExtraStitches(const TDesign& design) {
    return Total(ExtraStitchesPerColour(design));
}

TExtraCounts CountExtraStitches(const TCellArray* partGrid, int32_t width, int32_t height,
                                const TPointStitches& knots, const TPointStitches& beads) {
    return Total(ExtraStitchesPerColour(partGrid, width, height, knots, beads));
}

std::vector<int64_t> TrianglesPerColour(const TDesign& design) {
    std::vector<int64_t> counts(256, 0);
    for (int32_t x = 0; x < design.DesignWidth; ++x) {
        const TStitchCell* column = design.StitchColumn(x);
        for (int32_t y = 0; y < design.DesignHeight; ++y) {
            ++counts[column[y].UpperColour];
            ++counts[column[y].LowerColour];
        }
    }
    counts[0] = 0;
    counts.resize(kPaletteEntries);
    return counts;
}

TUsedArea GetUsedArea(TDesign& design) {
    const TUsedArea area = ComputeUsedArea(design);
    design.UsedMinX = area.MinX;
    design.UsedMinY = area.MinY;
    design.UsedMaxX = area.MaxX;
    design.UsedMaxY = area.MaxY;
    return area;
}

void ClearDesign(TDesign& design) {
    // The whole blocks: the extra column and row are empty anyway.
    std::memset(design.StitchGrid->Data(), 0, design.StitchGrid->ByteSize());
    std::memset(design.BackGrid->Data(), 0, design.BackGrid->ByteSize());
    design.Modified = false;
    design.Untitled = true;
    design.BackLines->FreeAll();
    design.DesignObjects->FreeAll();
    design.PartGrid.reset();
    design.Knots.Clear();
    design.Beads.Clear();
}

bool SetDesignSize(TDesign& design, int preset, std::string* error) {
    if (preset < 0 || preset >= static_cast<int>(SizePresets.size())) {
        SetError(error, "There is no design size number " + std::to_string(preset) + ".");
        return false;
    }
    const TSizePreset size = SizePresets[static_cast<size_t>(preset)];
    auto stitch = NewCellArray(sizeof(TStitchCell), size.Width + 1, size.Height + 1);
    auto back = stitch ? NewCellArray(1, size.Width + 1, size.Height + 1) : nullptr;
    if (!stitch || !back) {
        SetError(error, "Not enough memory for a design of " + SizeText(size) + " stitches.");
        return false;
    }
    design.StitchGrid = std::move(stitch);
    design.BackGrid = std::move(back);
    design.PartGrid.reset();
    design.Knots.Clear();
    design.Beads.Clear();
    design.DesignWidth = size.Width;
    design.DesignHeight = size.Height;
    design.Preset = preset;
    return true;
}

std::string TempGridPath(const std::string& folder) {
    if (!folder.empty()) return (std::filesystem::path(folder) / kTempGridFileName).string();
    const std::string own = PrivateTempFolder();
    if (own.empty()) return {};
    // One name per process: two running programs never share the file.
    return own + "/~~lindwell-" + std::to_string(::getpid()) + ".tmp";
}

bool SaveTempGrid(const TDesign& design, const std::string& path, std::string* error) {
    if (path.empty()) {
        SetError(error, "Cannot create the temporary grid file: there is no private folder for "
                        "temporary files.");
        return false;
    }
    const std::string what = "the temporary grid file " + Quoted(path);
    // An old file of the name goes first (a link is removed, not followed);
    // then the file is made anew, and a name that reappeared in between fails.
    ::unlink(path.c_str());
    std::string message;
    const int fd = CreateFileExclusively(path, message);
    if (fd < 0) {
        SetError(error, message);
        return false;
    }
    const int32_t width = design.DesignWidth;
    const int32_t height = design.DesignHeight;
    // Rows go out through a fixed buffer: writing needs no heap memory.
    uint8_t buffer[16384];
    size_t used = 0;
    int failure = 0;
    auto flush = [&] {
        const uint8_t* p = buffer;
        while (!failure && used > 0) {
            const ssize_t done = ::write(fd, p, used);
            if (done < 0 && errno == EINTR) continue;
            if (done <= 0) {
                failure = done < 0 ? errno : EIO;
                break;
            }
            p += done;
            used -= static_cast<size_t>(done);
        }
        used = 0;
    };
    Put32(buffer, width);
    Put32(buffer + 4, height);
    used = kHeaderBytes;
    for (int32_t y = 0; y < height && !failure; ++y) {
        for (int32_t x = 0; x < width; ++x) {
            if (used + 4 > sizeof buffer) flush();
            const TStitchCell& cell = design.Stitch(x, y);
            buffer[used++] = cell.UpperColour;
            buffer[used++] = cell.LowerColour;
            buffer[used++] = cell.Diagonal;
            buffer[used++] = design.Back(x, y);
        }
    }
    flush();
    if (::close(fd) != 0 && !failure) failure = errno;
    if (failure) {
        ::unlink(path.c_str());
        SetError(error, "Cannot write " + what + ": " + std::strerror(failure) + ".");
        return false;
    }
    return true;
}

bool LoadTempGrid(TDesign& design, const std::string& path, std::string* error) {
    TTempGrid grid;
    if (!ReadTempGrid(path, grid, error)) return false;
    StoreTempGrid(grid, *design.StitchGrid, *design.BackGrid, design.DesignWidth,
                  design.DesignHeight);
    ::unlink(path.c_str());
    return true;
}

bool SaveTempGrid(const TDesign& design, std::string* error) {
    return SaveTempGrid(design, TempGridPath(), error);
}

bool LoadTempGrid(TDesign& design, std::string* error) {
    return LoadTempGrid(design, TempGridPath(), error);
}

bool ResizeDesign(TDesign& design, int preset, std::string* error) {
    if (preset < 0 || preset >= static_cast<int>(SizePresets.size())) {
        SetError(error, "there is no design size number " + std::to_string(preset) + ".");
        return false;
    }
    const TSizePreset size = SizePresets[static_cast<size_t>(preset)];
    // The old grids stay in the design until the new ones are complete.
    auto stitch = NewCellArray(sizeof(TStitchCell), size.Width + 1, size.Height + 1);
    auto back = stitch ? NewCellArray(1, size.Width + 1, size.Height + 1) : nullptr;
    if (!stitch || !back) {
        SetError(error,
                 "there is not enough memory for a design of " + SizeText(size) + " stitches.");
        return false;
    }
    std::unique_ptr<TCellArray> parts;
    if (design.PartGrid) {
        parts = NewCellArray(sizeof(TPartCell), size.Width + 1, size.Height + 1);
        if (!parts) {
            SetError(error,
                     "there is not enough memory for a design of " + SizeText(size) + " stitches.");
            return false;
        }
    }
    const int32_t keptWidth = std::min(design.DesignWidth, size.Width);
    const int32_t keptHeight = std::min(design.DesignHeight, size.Height);
    CopyCells(*design.StitchGrid, *design.BackGrid, *stitch, *back, keptWidth, keptHeight);
    if (parts)
        for (int32_t x = 0; x < keptWidth; ++x)
            std::memcpy(parts->At(x, 0), design.PartGrid->At(x, 0),
                        sizeof(TPartCell) * static_cast<size_t>(keptHeight));

    design.StitchGrid = std::move(stitch);
    design.BackGrid = std::move(back);
    design.PartGrid = std::move(parts);
    // Points on the new right and bottom edges stay, like back lines there.
    const auto outside = [&](const TPointStitch& p) {
        return p.X > 2 * size.Width || p.Y > 2 * size.Height;
    };
    design.Knots.RemoveIf(outside);
    design.Beads.RemoveIf(outside);
    design.DesignWidth = size.Width;
    design.DesignHeight = size.Height;
    design.Preset = preset;

    const auto maxX = static_cast<int16_t>(size.Width);
    const auto maxY = static_cast<int16_t>(size.Height);
    design.BackLines->ForEach([&](TCollectionItem* item) {
        auto* line = static_cast<TBackLine*>(item);
        if (!line) return;
        line->X1 = std::min(line->X1, maxX);
        line->X2 = std::min(line->X2, maxX);
        line->Y1 = std::min(line->Y1, maxY);
        line->Y2 = std::min(line->Y2, maxY);
    });
    return true;
}

} // namespace lw
