#include "print/chart_key.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "model/design_ops.h"
#include "palette/thread_catalogue.h"

namespace lw {

namespace {

std::string Trimmed(const char* text, size_t size) {
    std::string s(text, strnlen(text, size));
    const size_t end = s.find_last_not_of(' ');
    s.erase(end == std::string::npos ? 0 : end + 1);
    const size_t begin = s.find_first_not_of(' ');
    return begin == std::string::npos ? std::string() : s.substr(begin);
}

bool IsDmcNumber(const std::string& name) {
    for (const TThreadColour& row : DmcChart())
        if (Trimmed(row.Number, sizeof row.Number) == name) return true;
    return false;
}

// Grid back stitch strokes of the box, in cell sides: a stroke on the box's
// right or bottom edge counts, as it is drawn there.
double GridBackCells(const TDesign& d, const TCellBox& box) {
    double cells = 0;
    const int32_t x1 = std::min(box.X1 + 1, d.DesignWidth - 1);
    const int32_t y1 = std::min(box.Y1 + 1, d.DesignHeight - 1);
    for (int32_t x = std::max(0, box.X0); x <= x1; ++x)
        for (int32_t y = std::max(0, box.Y0); y <= y1; ++y) {
            const uint8_t m = d.Back(x, y);
            if (!m) continue;
            const bool insideX = x <= box.X1, insideY = y <= box.Y1;
            if ((m & bsTop) && insideX) cells += 1;
            if ((m & bsLeft) && insideY) cells += 1;
            if (insideX && insideY)
                cells += std::sqrt(2.0) * (((m & bsFall) ? 1 : 0) + ((m & bsRise) ? 1 : 0));
        }
    return cells;
}

// Back line length inside the box, in cell sides, by colour.
void BackLineCells(const TDesign& d, const TCellBox& box, std::array<double, 256>& cells) {
    const THugeCollection& lines = *d.BackLines;
    for (int32_t i = 0; i < lines.Count(); ++i) {
        const auto* line = static_cast<const TBackLine*>(lines.Item(i));
        if (!line) continue;
        double x1 = line->X1, y1 = line->Y1, x2 = line->X2, y2 = line->Y2;
        if (!ClipToCells(x1, y1, x2, y2, box)) continue;
        cells[line->Colour] += std::hypot(x2 - x1, y2 - y1);
    }
}

} // namespace

bool ClipToCells(double& x1, double& y1, double& x2, double& y2, const TCellBox& box) {
    const double left = box.X0, top = box.Y0, right = box.X1 + 1, bottom = box.Y1 + 1;
    double t0 = 0, t1 = 1;
    const double dx = x2 - x1, dy = y2 - y1;
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {x1 - left, right - x1, y1 - top, bottom - y1};
    for (int i = 0; i < 4; ++i) {
        if (p[i] == 0) {
            if (q[i] < 0) return false;
            continue;
        }
        const double t = q[i] / p[i];
        if (p[i] < 0)
            t0 = std::max(t0, t);
        else
            t1 = std::min(t1, t);
    }
    if (t0 > t1) return false;
    const double ax = x1 + t0 * dx, ay = y1 + t0 * dy;
    x2 = x1 + t1 * dx, y2 = y1 + t1 * dy;
    x1 = ax, y1 = ay;
    return true;
}

TUsedColours ComputeUsedColours(const TDesign& design) {
    TUsedColours used{};
    for (int32_t x = 0; x < design.DesignWidth; ++x) {
        const TStitchCell* column = design.StitchColumn(x);
        for (int32_t y = 0; y < design.DesignHeight; ++y) {
            used[column[y].UpperColour] = true;
            used[column[y].LowerColour] = true;
        }
    }
    if (design.PartGrid) {
        const auto parts = ExtraStitchesPerColour(design);
        for (size_t i = 1; i < parts.size(); ++i)
            if (parts[i].Quarters + parts[i].Petites + parts[i].Tents > 0) used[i] = true;
    }
    return used;
}

int32_t KeyRowsOf(const TDesign& design) {
    const TUsedColours used = ComputeUsedColours(design);
    int32_t rows = 0;
    for (size_t i = 1; i < used.size(); ++i)
        rows += used[i];
    if (!design.Knots.Empty() || !design.Beads.Empty())
        for (const TExtraCounts& c : ExtraStitchesPerColour(design))
            rows += (c.Knots > 0) + (c.Beads > 0);
    return rows;
}

double ThreadMetres(int64_t full, int64_t half, double backCells, double count) {
    if (count <= 0) count = kDefaultFabricCount;
    const double side = 0.0254 / count;
    const double perCross = (2 + 2 * std::sqrt(2.0)) * side;
    const double crossStrand = (double(full) + double(half) / 2) * perCross * kCrossStrands;
    const double backStrand = 2 * backCells * side * kBackStrands;
    return (crossStrand + backStrand) * kThreadAllowance / kSkeinStrands;
}

namespace {

// Skein metres for `strandMetres` of thread of `strands` strands.
double AsSkeinMetres(double strandMetres, int32_t strands) {
    return strandMetres * strands * kThreadAllowance / kSkeinStrands;
}

double CrossPathMetres(double count) {
    return (2 + 2 * std::sqrt(2.0)) * 0.0254 / (count > 0 ? count : kDefaultFabricCount);
}

} // namespace

double PartStitchMetres(int64_t quarters, int64_t petites, int64_t tents, double count) {
    const double crosses = double(quarters) * kQuarterOfCross + double(petites) * kPetiteOfCross +
                           double(tents) * kTentOfCross;
    return AsSkeinMetres(crosses * CrossPathMetres(count), kCrossStrands);
}

double KnotMetres(int64_t knots) {
    return AsSkeinMetres(double(knots) * kKnotPathCm / 100, kCrossStrands);
}

double BeadMetres(int64_t beads, double count) {
    return AsSkeinMetres(double(beads) * kBeadOfCross * CrossPathMetres(count), kBeadStrands);
}

int32_t SkeinsFor(double metres) {
    return metres <= 0 ? 0 : int32_t(std::ceil(metres / kSkeinMetres - 1e-9));
}

double TKeyEntry::BackCm(double count) const {
    return BackCells * 2.54 / (count > 0 ? count : kDefaultFabricCount);
}

std::string ThreadLabel(const TDesignPalette& palette, int32_t colour) {
    if (colour < 0 || colour >= kPaletteEntries) return "Colour " + std::to_string(colour);
    const std::string name = Trimmed(palette.Names[size_t(colour)].data(), 31);
    if (name.empty()) return "Colour " + std::to_string(colour);
    return IsDmcNumber(name) ? "DMC " + name : name;
}

const char* KindName(TKeyKind kind) {
    switch (kind) {
    case TKeyKind::Knot:
        return "French knot";
    case TKeyKind::Bead:
        return "Bead";
    case TKeyKind::Thread:
        break;
    }
    return "";
}

TKeyColours KeyColoursIn(const TDesign& d, const TCellBox& box) {
    TKeyColours k;
    if (d.PartGrid || !d.Knots.Empty() || !d.Beads.Empty()) {
        const auto extra = ExtraStitchesPerColour(d, box.X0, box.Y0, box.X1, box.Y1);
        for (size_t i = 1; i < extra.size(); ++i) {
            const TExtraCounts& c = extra[i];
            k.Colour[i] = c.Quarters + c.Petites + c.Tents > 0;
            k.Knot[i] = c.Knots > 0;
            k.Bead[i] = c.Beads > 0;
        }
    }
    for (int32_t x = std::max(0, box.X0); x <= box.X1 && x < d.DesignWidth; ++x) {
        const TStitchCell* column = d.StitchColumn(x);
        for (int32_t y = std::max(0, box.Y0); y <= box.Y1 && y < d.DesignHeight; ++y) {
            k.Colour[column[y].UpperColour] = true;
            k.Colour[column[y].LowerColour] = true;
        }
    }
    k.Colour[0] = false;
    std::array<double, 256> lines{};
    BackLineCells(d, box, lines);
    for (size_t i = 0; i < lines.size(); ++i)
        if (lines[i] > 0) k.Colour[i] = true;
    k.BackStitch = GridBackCells(d, box) > 0;
    return k;
}

std::vector<TKeyEntry> BuildKey(const TDesign& design, const TDesignPalette& palette,
                                const TUsedColours& used, const TCellBox& area,
                                double fabricCount) {
    std::array<int64_t, 256> full{}, half{};
    for (int32_t x = std::max(0, area.X0); x <= area.X1 && x < design.DesignWidth; ++x) {
        const TStitchCell* column = design.StitchColumn(x);
        for (int32_t y = std::max(0, area.Y0); y <= area.Y1 && y < design.DesignHeight; ++y) {
            const TStitchCell c = column[y];
            if (c.UpperColour == c.LowerColour) {
                if (c.UpperColour) ++full[c.UpperColour];
            } else {
                if (c.UpperColour) ++half[c.UpperColour];
                if (c.LowerColour) ++half[c.LowerColour];
            }
        }
    }
    std::array<double, 256> back{};
    BackLineCells(design, area, back);
    std::vector<TExtraCounts> extra(kPaletteEntries);
    if (design.PartGrid || !design.Knots.Empty() || !design.Beads.Empty())
        extra = ExtraStitchesPerColour(design, area.X0, area.Y0, area.X1, area.Y1);
    std::vector<TKeyEntry> key;
    for (int32_t i = 1; i < kPaletteEntries; ++i) {
        const TExtraCounts& x = extra[size_t(i)];
        const bool thread = (i < int32_t(used.size()) && used[size_t(i)]) || back[size_t(i)] > 0 ||
                            x.Quarters + x.Petites + x.Tents > 0;
        if (!thread && x.Knots + x.Beads == 0) continue;
        TKeyEntry e;
        e.Colour = i;
        e.Symbol = palette.SymbolOf(i);
        e.Rgb = palette.ColourOf(i);
        e.Thread = ThreadLabel(palette, i);
        // Brand, number and the maker's name from the thread catalogue; a
        // DMC number it lacks keeps brand and number; any other name stands
        // as the name.
        const std::string name = Trimmed(palette.Names[size_t(i)].data(), 31);
        const TThreadReference ref = ParseThreadReference(name);
        if (const TCatalogueThread* known =
                name.empty() ? nullptr : FindThread(ref.Brand, ref.Number)) {
            e.Brand = BrandPrefix(ref.Brand);
            e.Number = known->Number;
            if (known->Name != known->Number) e.Name = known->Name;
            e.Thread = e.Brand + " " + e.Number;
        } else if (!name.empty() && ref.Number.size() < name.size() && !ref.Number.empty()) {
            e.Brand = BrandPrefix(ref.Brand); // "Anchor 403": a brand the catalogue lacks
            e.Number = ref.Number;
        } else if (!name.empty() && IsDmcNumber(name)) {
            e.Brand = "DMC", e.Number = name;
        } else {
            e.Name = e.Thread;
        }
        e.Full = full[size_t(i)];
        e.Half = half[size_t(i)];
        e.Quarters = x.Quarters, e.Petites = x.Petites, e.Tents = x.Tents;
        e.BackCells = back[size_t(i)];
        e.Metres = ThreadMetres(e.Full, e.Half, e.BackCells, fabricCount) +
                   PartStitchMetres(e.Quarters, e.Petites, e.Tents, fabricCount);
        // Rows of their own for the knots and beads, in the same thread; the
        // colour's skeins, on its first row, cover them all.
        double metres = 0;
        const size_t first = key.size();
        const auto add = [&](const TKeyEntry& row) {
            metres += row.Metres;
            key.push_back(row);
        };
        if (thread) add(e);
        const auto pointRow = [&e](TKeyKind kind, int64_t points, double rowMetres) {
            TKeyEntry row = e;
            row.Kind = kind;
            row.Full = row.Half = row.Quarters = row.Petites = row.Tents = 0;
            row.BackCells = 0;
            row.Points = points;
            row.Metres = rowMetres;
            return row;
        };
        if (x.Knots > 0) add(pointRow(TKeyKind::Knot, x.Knots, KnotMetres(x.Knots)));
        if (x.Beads > 0) add(pointRow(TKeyKind::Bead, x.Beads, BeadMetres(x.Beads, fabricCount)));
        key[first].Skeins = SkeinsFor(metres);
    }
    if (const double cells = GridBackCells(design, area); cells > 0) {
        TKeyEntry e;
        e.Colour = kBackStitchColour;
        e.Rgb = {0, 0, 0};
        e.Thread = e.Name = "Back stitch, black";
        e.BackCells = cells;
        e.Metres = ThreadMetres(0, 0, cells, fabricCount);
        e.Skeins = SkeinsFor(e.Metres);
        key.push_back(std::move(e));
    }
    // By brand, then number as a number ("310" before "3713"), then name;
    // threads without a number last.
    std::stable_sort(key.begin(), key.end(), [](const TKeyEntry& a, const TKeyEntry& b) {
        if (a.Number.empty() != b.Number.empty()) return !a.Number.empty();
        if (a.Brand != b.Brand) return a.Brand < b.Brand;
        const long na = std::strtol(a.Number.c_str(), nullptr, 10);
        const long nb = std::strtol(b.Number.c_str(), nullptr, 10);
        if (na != nb) return na < nb;
        if (a.Number != b.Number) return a.Number < b.Number;
        return false;
    });
    return key;
}

std::vector<const TKeyEntry*> EntriesIn(const std::vector<TKeyEntry>& key,
                                        const TKeyColours& colours) {
    std::vector<const TKeyEntry*> entries;
    for (const TKeyEntry& e : key) {
        const size_t c = size_t(std::max(e.Colour, 0));
        const bool in = e.Colour == kBackStitchColour ? colours.BackStitch
                        : e.Kind == TKeyKind::Knot    ? colours.Knot[c]
                        : e.Kind == TKeyKind::Bead    ? colours.Bead[c]
                                                      : colours.Colour[c];
        if (in) entries.push_back(&e);
    }
    return entries;
}

} // namespace lw
