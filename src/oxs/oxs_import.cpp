// An OXS file as read (oxs_raw.h) checked against itself and made into a
// design-file image: the size, the palette entries, the cells, the masks and
// the back lines, with a note for everything converted or dropped.
#include "oxs/oxs_import.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <map>

#include "images/colour_difference.h"
#include "model/file_stream.h"
#include "oxs/oxs_format.h"
#include "oxs/oxs_raw.h"
#include "palette/thread_catalogue.h"

namespace lw {

namespace {

constexpr TRgb kMissingColour{255, 0, 255}; // the format's stand-in for a colour not given

std::string Plural(int64_t n, const char* one, const char* many) {
    return std::to_string(n) + " " + (n == 1 ? one : many);
}

std::string Point(double x, double y) {
    auto text = [](double v) {
        std::string s = std::to_string(v);
        s.erase(s.find_last_not_of('0') + 1);
        if (s.back() == '.') s.pop_back();
        return s;
    };
    return "(" + text(x) + ", " + text(y) + ")";
}

// Which back stitches become mask strokes: integer ends one cell edge or
// diagonal apart, a cell that owns the stroke (the bottom and right edges of
// the chart belong to no cell), and a pure black item.
struct TMaskStroke {
    int32_t X, Y;
    uint8_t Bit;
};
std::optional<TMaskStroke> MaskStrokeOf(const TOxsRawBack& b, int64_t w, int64_t h) {
    const auto whole = [](double v) { return v == std::floor(v); };
    if (!whole(b.X1) || !whole(b.Y1) || !whole(b.X2) || !whole(b.Y2)) return std::nullopt;
    // From the upper end (the left one on a level stroke).
    auto x1 = int64_t(b.X1), y1 = int64_t(b.Y1), x2 = int64_t(b.X2), y2 = int64_t(b.Y2);
    if (y2 < y1 || (y2 == y1 && x2 < x1)) std::swap(x1, x2), std::swap(y1, y2);
    const int64_t dx = x2 - x1, dy = y2 - y1;
    TMaskStroke s{int32_t(x1), int32_t(y1), 0};
    if (dx == 1 && dy == 0 && y1 < h) {
        s.Bit = bsTop;
    } else if (dx == 0 && dy == 1 && x1 < w) {
        s.Bit = bsLeft;
    } else if (dx == 1 && dy == 1) {
        s.Bit = bsFall;
    } else if (dx == -1 && dy == 1) {
        s.Bit = bsRise;
        s.X = int32_t(x2);
    } else {
        return std::nullopt;
    }
    return s;
}

// Part stitches of directions 3 and 4: tent stitches.
bool IsTent(TOxsStitchKind kind) {
    return kind == TOxsStitchKind::Part3 || kind == TOxsStitchKind::Part4;
}

// The nearest point to (x, y), in cells, of the half grid of a chart w x h;
// for a bead the nearest cell corner or centre. (x, y) lies in the chart.
TPointStitch NearestPoint(double x, double y, int64_t w, int64_t h, bool bead) {
    const auto hx = int32_t(std::clamp<int64_t>(std::lround(2 * x), 0, 2 * w));
    const auto hy = int32_t(std::clamp<int64_t>(std::lround(2 * y), 0, 2 * h));
    TPointStitch p{int16_t(hx), int16_t(hy), 0, 0};
    if (!bead || IsBeadPoint(hx, hy)) return p;
    // An edge midpoint: of the corners and centres around it the nearest.
    double best = -1;
    for (int32_t dx = -1; dx <= 1; ++dx)
        for (int32_t dy = -1; dy <= 1; ++dy) {
            const int32_t cx = hx + dx, cy = hy + dy;
            if (cx < 0 || cy < 0 || cx > 2 * w || cy > 2 * h || !IsBeadPoint(cx, cy)) continue;
            const double d = (2 * x - cx) * (2 * x - cx) + (2 * y - cy) * (2 * y - cy);
            if (best < 0 || d < best) best = d, p.X = int16_t(cx), p.Y = int16_t(cy);
        }
    return p;
}

// Puts one stitch into a cell. A part stitch's unstitched triangle (colour 0)
// keeps what the cell had when the cell is split the same way or holds a
// full cross; a part stitch over a part stitch on the other diagonal
// replaces it (`conflict`).
void ApplyStitch(TStitchCell& cell, TOxsStitchKind kind, uint8_t a, uint8_t b, bool& conflict) {
    conflict = false;
    if (kind == TOxsStitchKind::Full) {
        if (a == 0) return;
        cell.UpperColour = cell.LowerColour = a;
        cell.Diagonal = 1;
        return;
    }
    const uint8_t diagonal = kind == TOxsStitchKind::Part1 ? 0 : 1;
    const uint8_t upper = diagonal == 0 ? b : a, lower = diagonal == 0 ? a : b;
    if (upper == 0 && lower == 0) return;
    const bool sameSplit = (cell.Diagonal == 0) == (diagonal == 0);
    if (!cell.IsEmpty() && cell.UpperColour != cell.LowerColour && !sameSplit) {
        conflict = true;
        cell.UpperColour = upper;
        cell.LowerColour = lower;
    } else if (cell.IsEmpty()) {
        cell.UpperColour = upper;
        cell.LowerColour = lower;
    } else {
        if (upper) cell.UpperColour = upper;
        if (lower) cell.LowerColour = lower;
    }
    cell.Diagonal = diagonal;
}

class TResolver {
public:
    TResolver(TOxsRaw& raw, TDesignFileImage& image, TOxsImportResult& result,
              const TOxsImportOptions& options)
        : raw_(raw), image_(image), result_(result), options_(options) {}

    bool Run() {
        return ChooseSize() && IndexItems() && DropOutside() && CheckItems() && ClassifyBacks() &&
               MakePalette() && MakeGrids() && MakeBackLines() && Finish();
    }

private:
    bool Refuse(const std::string& why) {
        result_.Message = why;
        return false;
    }

    bool ChooseSize() {
        for (size_t p = 0; p < SizePresets.size(); ++p)
            if (raw_.Width <= SizePresets[p].Width && raw_.Height <= SizePresets[p].Height) {
                image_.Width = SizePresets[p].Width;
                image_.Height = SizePresets[p].Height;
                if (image_.Width != raw_.Width || image_.Height != raw_.Height)
                    result_.Notes.push_back(
                        "The chart is " + std::to_string(raw_.Width) + " x " +
                        std::to_string(raw_.Height) + " stitches; it was placed in a design of " +
                        std::to_string(image_.Width) + " x " + std::to_string(image_.Height) + ".");
                return true;
            }
        return Refuse("The chart is " + std::to_string(raw_.Width) + " x " +
                      std::to_string(raw_.Height) +
                      " stitches, larger than the largest design (1200 x 800 or 800 x 1200).");
    }

    // Items by index: an item without an index takes its place in the palette.
    bool IndexItems() {
        for (size_t i = 0; i < raw_.Items.size(); ++i) {
            const int64_t index = raw_.Items[i].Index.value_or(int64_t(i));
            if (!itemAt_.emplace(index, int(i)).second)
                return Refuse("The palette has two items with index " + std::to_string(index) +
                              ".");
        }
        return true;
    }

    // The item a stitch names; false when the palette has none and it is no cloth.
    bool KnownItem(int64_t index) const { return index == 0 || itemAt_.count(index); }

    // Stitches outside the chart are dropped, as other readers drop them.
    bool DropOutside() {
        const int64_t w = raw_.Width, h = raw_.Height;
        auto stitches = std::erase_if(raw_.Stitches, [&](const TOxsRawStitch& s) {
            return s.X < 0 || s.Y < 0 || s.X >= w || s.Y >= h;
        });
        // Knots and beads may sit on the chart's right and bottom edges.
        stitches += std::erase_if(raw_.Objects, [&](const TOxsRawObject& o) {
            const bool point = o.Kind == TOxsObjectKind::Knot || o.Kind == TOxsObjectKind::Bead;
            const auto in = [point](double v, int64_t max) {
                return v >= 0 && (point ? v <= double(max) : v < double(max));
            };
            return !in(o.X, w) || !in(o.Y, h);
        });
        const auto backs = std::erase_if(raw_.Backs, [&](const TOxsRawBack& b) {
            auto in = [](double v, int64_t max) { return v >= 0 && v <= double(max); };
            return !in(b.X1, w) || !in(b.X2, w) || !in(b.Y1, h) || !in(b.Y2, h);
        });
        const std::string chart =
            " outside the chart of " + std::to_string(w) + " x " + std::to_string(h) + " stitches";
        if (stitches)
            result_.Notes.push_back(Plural(int64_t(stitches), "stitch lay", "stitches lay") +
                                    chart + " and " + (stitches == 1 ? "was" : "were") +
                                    " dropped.");
        if (backs)
            result_.Notes.push_back(
                Plural(int64_t(backs), "back stitch reached", "back stitches reached") + chart +
                " and " + (backs == 1 ? "was" : "were") + " dropped.");
        return true;
    }

    bool CheckItems() {
        for (const TOxsRawStitch& s : raw_.Stitches) {
            const bool part = s.Kind != TOxsStitchKind::Full;
            if (!KnownItem(s.Item1) || (part && !KnownItem(s.Item2)))
                return Refuse("A stitch at " + Point(double(s.X), double(s.Y)) +
                              " names palette item " +
                              std::to_string(KnownItem(s.Item1) ? s.Item2 : s.Item1) +
                              ", which the palette does not hold.");
        }
        for (const TOxsRawObject& o : raw_.Objects)
            if (!KnownItem(o.Item))
                return Refuse("An ornament at " + Point(o.X, o.Y) + " names palette item " +
                              std::to_string(o.Item) + ", which the palette does not hold.");
        for (const TOxsRawBack& b : raw_.Backs)
            if (!KnownItem(b.Item))
                return Refuse("A back stitch from " + Point(b.X1, b.Y1) + " names palette item " +
                              std::to_string(b.Item) + ", which the palette does not hold.");
        return true;
    }

    bool PureBlack(int64_t index) const {
        const auto it = itemAt_.find(index);
        return index != 0 && it != itemAt_.end() &&
               raw_.Items[size_t(it->second)].Colour == kMaskRgb;
    }

    bool ClassifyBacks() {
        strokes_.resize(raw_.Backs.size());
        for (size_t i = 0; i < raw_.Backs.size(); ++i) {
            const TOxsRawBack& b = raw_.Backs[i];
            if (PureBlack(b.Item) && !b.OtherKind)
                strokes_[i] = MaskStrokeOf(b, raw_.Width, raw_.Height);
            if (strokes_[i])
                maskUse_[b.Item] = true;
            else
                ++otherUse_[b.Item];
        }
        for (const TOxsRawStitch& s : raw_.Stitches) {
            ++otherUse_[s.Item1];
            // A tent takes palindex2 only when palindex1 is the cloth.
            if (s.Kind != TOxsStitchKind::Full && (!IsTent(s.Kind) || s.Item1 == 0))
                ++otherUse_[s.Item2];
        }
        for (const TOxsRawObject& o : raw_.Objects)
            ++otherUse_[o.Item];
        return true;
    }

    // What an item gives its entry: the name, the colour and the symbol.
    struct TEntryItem {
        int64_t Index;
        std::string Name;
        TRgb Colour;
        int Symbol; // 0 when the file gives none of ours
        int64_t Uses;
    };
    TEntryItem EntryItem(int64_t index, const TOxsRawItem& item, int64_t& noColour) {
        // "DMC 310", "DMC    310" or "310" is DMC's; "ANC 403" or "Anchor 403"
        // Anchor's, named with its brand ("ANC 403").
        const std::string_view number = TrimBlanks(item.Number);
        const TThreadReference thread = ParseThreadReference(number);
        const bool anchor = thread.Brand == EThreadBrand::Anchor;
        const int row = anchor ? -1 : DmcRowOfNumber(thread.Number);
        const TCatalogueThread* anchorThread =
            anchor ? FindThread(EThreadBrand::Anchor, thread.Number) : nullptr;
        TEntryItem e{index, {}, kMissingColour, 0, 0};
        if (row >= 0)
            e.Name = DmcNumberText(row);
        else if (anchor && !thread.Number.empty())
            e.Name = "ANC " + std::string(thread.Number);
        else if (!number.empty())
            e.Name = std::string(number);
        else
            e.Name = std::string(TrimBlanks(item.Name));
        if (item.Colour)
            e.Colour = *item.Colour;
        else if (row >= 0)
            e.Colour = DmcChart()[size_t(row)].Rgb(), ++noColour;
        else if (anchorThread != nullptr)
            e.Colour = anchorThread->Colour, ++noColour;
        else
            ++noColour;
        const std::optional<char32_t> c = ParseOxsSymbol(item.Symbol);
        e.Symbol = c ? OxsSymbolOfCharacter(*c) : 0;
        const auto uses = otherUse_.find(index);
        e.Uses = uses == otherUse_.end() ? 0 : uses->second;
        return e;
    }

    // More colours than a design holds: the kMaxOxsColours most used stay
    // (in index order), every other item goes to its nearest kept colour.
    // Returns the items of the merged ones' entries, by position in `items`.
    std::vector<size_t> MergeColours(std::vector<TEntryItem>& items) {
        std::vector<size_t> order(items.size());
        for (size_t i = 0; i < order.size(); ++i)
            order[i] = i;
        std::stable_sort(order.begin(), order.end(),
                         [&](size_t a, size_t b) { return items[a].Uses > items[b].Uses; });
        std::vector<bool> kept(items.size());
        for (size_t k = 0; k < size_t(kMaxOxsColours); ++k)
            kept[order[k]] = true;
        std::vector<size_t> keptAt, into(items.size());
        std::vector<TLab> keptLab;
        for (size_t i = 0; i < items.size(); ++i)
            if (kept[i]) {
                keptAt.push_back(i);
                keptLab.push_back(RgbToLab(items[i].Colour));
            }
        for (size_t i = 0; i < items.size(); ++i) {
            into[i] = i;
            if (kept[i]) continue;
            const TLab lab = RgbToLab(items[i].Colour);
            double best = 0;
            for (size_t k = 0; k < keptAt.size(); ++k)
                if (const double d = Ciede2000(lab, keptLab[k]); k == 0 || d < best)
                    best = d, into[i] = keptAt[k];
        }
        result_.Notes.push_back("The chart has " + std::to_string(items.size()) + " colours; the " +
                                std::to_string(items.size() - size_t(kMaxOxsColours)) +
                                " least used were merged into the nearest (by CIEDE2000) of the " +
                                std::to_string(kMaxOxsColours) + " most used.");
        return into;
    }

    // Entries 1.. for the items in index order, but the cloth and items
    // whose only use is mask strokes.
    bool MakePalette() {
        const TDesignPalette defaults;
        int64_t noColour = 0;
        std::vector<TEntryItem> items;
        for (const auto& [index, at] : itemAt_) {
            const TOxsRawItem& item = raw_.Items[size_t(at)];
            if (index == 0) {
                if (item.Colour) cloth_ = *item.Colour;
                continue;
            }
            if (maskUse_.count(index) && !otherUse_.count(index)) continue;
            items.push_back(EntryItem(index, item, noColour));
        }
        std::vector<size_t> into(items.size());
        for (size_t i = 0; i < into.size(); ++i)
            into[i] = i;
        if (items.size() > size_t(kMaxOxsColours)) {
            if (!options_.MergeColours) {
                result_.Colours = int(items.size());
                return Refuse("The chart has " + std::to_string(items.size()) +
                              " colours; a design holds at most " + std::to_string(kMaxOxsColours) +
                              ".");
            }
            into = MergeColours(items);
        }
        int entry = 0;
        std::array<bool, kPaletteEntries + 1> symbolTaken{};
        std::vector<int> unsymbolled;
        for (size_t i = 0; i < items.size(); ++i) {
            if (into[i] != i) continue;
            const TEntryItem& item = items[i];
            entryOf_[item.Index] = uint8_t(++entry);
            image_.Names[size_t(entry)] = PaddedName(DesignText(item.Name, 30).c_str());
            image_.Colours[size_t(entry)] = {item.Colour.Red, item.Colour.Green, item.Colour.Blue,
                                             kPcReserved};
            if (item.Symbol && !symbolTaken[size_t(item.Symbol)]) {
                symbolTaken[size_t(item.Symbol)] = true;
                image_.Symbols[size_t(entry)] = int16_t(item.Symbol);
            } else {
                unsymbolled.push_back(entry);
            }
        }
        for (size_t i = 0; i < items.size(); ++i)
            if (into[i] != i) entryOf_[items[i].Index] = entryOf_[items[into[i]].Index];
        // The other entries keep the start palette's colours and names, and
        // every entry gets a symbol of its own.
        for (int e = entry + 1; e < kPaletteEntries; ++e) {
            image_.Colours[size_t(e)] = defaults.Colours[size_t(e)];
            image_.Names[size_t(e)] = defaults.Names[size_t(e)];
            unsymbolled.push_back(e);
        }
        int next = 1;
        for (int e : unsymbolled) {
            while (symbolTaken[size_t(next)])
                ++next;
            symbolTaken[size_t(next)] = true;
            image_.Symbols[size_t(e)] = int16_t(next);
        }
        image_.Colours[0] = {cloth_.Red, cloth_.Green, cloth_.Blue, kPcReserved};
        image_.Names[0] = {};
        image_.Symbols[0] = 0;
        if (noColour)
            result_.Notes.push_back(
                Plural(noColour, "palette item has", "palette items have") +
                " no colour: given the DMC chart's colour of the number, or else magenta.");
        return true;
    }

    // The design's 8-bit text of a text from the file, at most `bytes` long.
    std::string DesignText(const std::string& utf8, size_t bytes) {
        std::string text = EightBitText(utf8, replaced_);
        text.resize(std::min(text.size(), bytes));
        return text;
    }

    uint8_t EntryOf(int64_t index) const {
        const auto it = entryOf_.find(index);
        return it == entryOf_.end() ? 0 : it->second;
    }

    bool MakeGrids() {
        image_.StitchGrid = NewCellArray(sizeof(TStitchCell), image_.Width + 1, image_.Height + 1);
        image_.BackGrid = NewCellArray(1, image_.Width + 1, image_.Height + 1);
        if (!image_.StitchGrid || !image_.BackGrid)
            return Refuse("Not enough memory for a design of " + std::to_string(image_.Width) +
                          " x " + std::to_string(image_.Height) + ".");
        int64_t conflicts = 0;
        for (const TOxsRawStitch& s : raw_.Stitches) {
            const uint8_t second = s.Kind == TOxsStitchKind::Full ? 0 : EntryOf(s.Item2);
            if (IsTent(s.Kind)) {
                const uint8_t colour = EntryOf(s.Item1) ? EntryOf(s.Item1) : second;
                if (colour &&
                    !SetPart(s.X, s.Y, s.Kind == TOxsStitchKind::Part3 ? psTentRise : psTentFall,
                             colour, false))
                    return false;
                continue;
            }
            auto& cell =
                *reinterpret_cast<TStitchCell*>(image_.StitchGrid->At(int32_t(s.X), int32_t(s.Y)));
            bool conflict = false;
            ApplyStitch(cell, s.Kind, EntryOf(s.Item1), second, conflict);
            conflicts += conflict;
        }
        if (conflicts)
            result_.Notes.push_back(
                Plural(conflicts, "part stitch lay", "part stitches lay") +
                " over a part stitch on the other diagonal of the cell, which a cell cannot hold; "
                "the later stitch was kept.");
        return MakeObjects();
    }

    // The part stitch in `slot` of cell (x, y) of the chart, over what the
    // file put there before; the part grid is made for the first of them.
    bool SetPart(int64_t x, int64_t y, int slot, uint8_t colour, bool petite) {
        if (!image_.PartGrid) {
            image_.PartGrid = NewCellArray(sizeof(TPartCell), image_.Width + 1, image_.Height + 1);
            if (!image_.PartGrid)
                return Refuse("Not enough memory for the part stitches of a design of " +
                              std::to_string(image_.Width) + " x " + std::to_string(image_.Height) +
                              ".");
        }
        reinterpret_cast<TPartCell*>(image_.PartGrid->At(int32_t(x), int32_t(y)))
            ->SetSlot(slot, colour, petite);
        return true;
    }

    // Quarters, petites and tents into the part grid; knots and beads into
    // their sets, a later one on a point over an earlier one.
    bool MakeObjects() {
        int64_t offCell = 0, offPoint = 0, unreadSizes = 0;
        std::vector<TPointStitch> knots, beads;
        for (const TOxsRawObject& o : raw_.Objects) {
            const uint8_t colour = EntryOf(o.Item);
            if (colour == 0) continue; // the cloth: no stitch, as for full stitches
            if (o.Kind == TOxsObjectKind::Knot || o.Kind == TOxsObjectKind::Bead) {
                const bool bead = o.Kind == TOxsObjectKind::Bead;
                TPointStitch p = NearestPoint(o.X, o.Y, raw_.Width, raw_.Height, bead);
                offPoint += p.X != 2 * o.X || p.Y != 2 * o.Y;
                p.Colour = colour;
                p.Size = bead ? o.Size : 0;
                unreadSizes += o.SizeUnread;
                (bead ? beads : knots).push_back(p);
                continue;
            }
            const bool tent =
                o.Kind == TOxsObjectKind::TentFall || o.Kind == TOxsObjectKind::TentRise;
            // The quarter (or for a tent the cell) that the given corner lies in.
            const double step = tent ? 1 : 0.5;
            const double qx = std::floor(o.X / step), qy = std::floor(o.Y / step);
            offCell += qx * step != o.X || qy * step != o.Y;
            const auto x = int64_t(qx * step), y = int64_t(qy * step);
            int slot = o.Kind == TOxsObjectKind::TentFall   ? psTentFall
                       : o.Kind == TOxsObjectKind::TentRise ? psTentRise
                                                            : 0;
            if (!tent) slot = (int64_t(qy) & 1 ? qBottomLeft : qTopLeft) + (int64_t(qx) & 1);
            if (!SetPart(x, y, slot, colour, o.Kind == TOxsObjectKind::Petite)) return false;
        }
        if (!PointSet(knots, image_.Knots) || !PointSet(beads, image_.Beads))
            return Refuse("Not enough memory for the knots and beads of the chart.");
        if (offCell)
            result_.Notes.push_back(Plural(offCell, "quarter, petite or tent stitch lies",
                                           "quarter, petite or tent stitches lie") +
                                    " off the corner of its quarter or cell and " +
                                    (offCell == 1 ? "was" : "were") +
                                    " put in the quarter or cell the corner lies in.");
        if (offPoint)
            result_.Notes.push_back(
                Plural(offPoint, "knot or bead lies", "knots or beads lie") +
                " between the points it can take (knots: cell corners, edge midpoints and "
                "centres; beads: corners and centres) and " +
                (offPoint == 1 ? "was" : "were") + " moved to the nearest one.");
        if (unreadSizes)
            result_.Notes.push_back(Plural(unreadSizes, "bead has", "beads have") +
                                    " a size that cannot be read from its kind (as in "
                                    "\"bead2.5mm\") or held, and " +
                                    (unreadSizes == 1 ? "is" : "are") + " kept without one.");
        return true;
    }

    // The points in file order as a set: sorted, the last one on a point kept.
    static bool PointSet(std::vector<TPointStitch>& points, TPointStitches& set) {
        std::stable_sort(points.begin(), points.end(), PointBefore);
        TPointStitches::TItems items;
        try {
            for (size_t i = 0; i < points.size(); ++i)
                if (i + 1 == points.size() || points[i].X != points[i + 1].X ||
                    points[i].Y != points[i + 1].Y)
                    items.push_back(points[i]);
        } catch (const std::bad_alloc&) {
            return false;
        }
        set.Assign(std::move(items));
        return true;
    }

    bool MakeBackLines() {
        int64_t moved = 0, shrunk = 0, other = 0;
        for (size_t i = 0; i < raw_.Backs.size(); ++i) {
            const TOxsRawBack& b = raw_.Backs[i];
            if (const auto& s = strokes_[i]) {
                *image_.BackGrid->At(s->X, s->Y) |= s->Bit;
                continue;
            }
            other += b.OtherKind;
            // Halves go away from zero, as everywhere in the program.
            const auto x1 = int16_t(std::lround(b.X1)), y1 = int16_t(std::lround(b.Y1));
            const auto x2 = int16_t(std::lround(b.X2)), y2 = int16_t(std::lround(b.Y2));
            const bool exact = x1 == b.X1 && y1 == b.Y1 && x2 == b.X2 && y2 == b.Y2;
            if (!exact) {
                ++moved;
                if (x1 == x2 && y1 == y2 && !(b.X1 == b.X2 && b.Y1 == b.Y2)) {
                    ++shrunk;
                    continue;
                }
            }
            if (image_.BackLines.size() >= size_t(kMaxBackLines))
                return Refuse("The chart has more than " + std::to_string(kMaxBackLines) +
                              " back stitches that are no mask strokes.");
            image_.BackLines.push_back(
                std::make_unique<TBackLine>(x1, y1, x2, y2, EntryOf(b.Item)));
        }
        if (moved) {
            std::string note = Plural(moved, "back stitch ends", "back stitches end") +
                               " between grid points and " + (moved == 1 ? "was" : "were") +
                               " moved to the nearest ones";
            if (shrunk)
                note += "; " + std::to_string(shrunk) + " of them shrank to a point and " +
                        (shrunk == 1 ? "was" : "were") + " dropped";
            result_.Notes.push_back(note + ".");
        }
        if (other)
            result_.Notes.push_back(
                Plural(other, "back stitch of another kind (such as daisy or bugle) was",
                       "back stitches of other kinds (such as daisy or bugle) were") +
                " read as plain back lines.");
        return true;
    }

    bool Finish() {
        const std::string title = DesignText(raw_.Title, 30);
        std::memset(image_.Title, 0, sizeof image_.Title);
        std::memcpy(image_.Title, title.data(), title.size());
        if (raw_.Ornaments)
            result_.Notes.push_back(
                raw_.Ornaments == 1
                    ? "1 ornament of a kind a design does not hold (such as a large, triangle or "
                      "special stitch, or a tent of no known direction) was dropped."
                    : std::to_string(raw_.Ornaments) +
                          " ornaments of kinds a design does not hold (such as large, triangle or "
                          "special stitches, or tents of no known direction) were dropped.");
        if (raw_.CommentBoxes)
            result_.Notes.push_back(
                Plural(raw_.CommentBoxes, "comment box was", "comment boxes were") +
                " dropped: a design holds none.");
        if (replaced_)
            result_.Notes.push_back(
                Plural(replaced_, "character", "characters") +
                " of the title or the thread names cannot be held in a design's text "
                "(Windows-1252) and " +
                (replaced_ == 1 ? "was" : "were") + " replaced by \"?\".");
        // Kept to the hundredth, as the design file stores it.
        if (raw_.FabricCountValue && FabricCountUsable(*raw_.FabricCountValue))
            image_.Fabric.Count = std::round(*raw_.FabricCountValue * 100) / 100;
        else if (!raw_.FabricCount.empty())
            result_.Notes.push_back("The fabric count (" + CutUtf8(raw_.FabricCount, 20) +
                                    " stitches per inch) is not kept: a design takes counts of " +
                                    FabricCountText(kMinFabricCount) + " to " +
                                    FabricCountText(kMaxFabricCount) + ".");
        image_.Fabric.Colour = cloth_;
        image_.Version = kWrittenVersion;
        image_.Layout = TFileLayout::Current;
        image_.HasNames = true;
        image_.PaletteCount = kPaletteEntries;
        image_.Repaired = 0;
        return true;
    }

    TOxsRaw& raw_;
    TDesignFileImage& image_;
    TOxsImportResult& result_;
    const TOxsImportOptions& options_;
    int64_t replaced_ = 0;               // characters of texts outside Windows-1252
    std::map<int64_t, int> itemAt_;      // item index -> position in raw_.Items
    std::map<int64_t, uint8_t> entryOf_; // item index -> palette entry
    std::map<int64_t, bool> maskUse_;
    std::map<int64_t, int64_t> otherUse_; // uses other than mask strokes
    std::vector<std::optional<TMaskStroke>> strokes_;
    TRgb cloth_{255, 255, 255};
};

} // namespace

namespace {

TOxsImportResult ParseOxs(const TXmlReader::TPieces& pieces, const std::string& readFailure,
                          TDesignFileImage& image, const TOxsImportOptions& options) {
    TOxsImportResult result;
    try {
        TOxsRaw raw;
        if (!ReadOxsRaw(pieces, raw, result.Message)) {
            if (!readFailure.empty()) result.Message = readFailure;
            return result;
        }
        TResolver resolver(raw, image, result, options);
        result.Ok = resolver.Run();
    } catch (const std::bad_alloc&) {
        result.Ok = false;
        result.Message = "Not enough memory to read the chart.";
    }
    if (!result.Ok) result.Notes.clear();
    return result;
}

} // namespace

TOxsImportResult ParseOxsBytes(std::span<const uint8_t> bytes, TDesignFileImage& image,
                               const TOxsImportOptions& options) {
    return ParseOxs(PiecesOf(bytes), {}, image, options);
}

TOxsImportResult ReadOxsFile(const std::string& path, TDesignFileImage& image,
                             const TOxsImportOptions& options) {
    TOxsImportResult result;
    TFileSource file;
    if (!file.Open(path, UINT64_MAX, result.Message)) return result;
    if (file.Total() > kMaxOxsFileBytes) {
        result.Message = "\"" + path + "\" is too large to import (" +
                         std::to_string(file.Total()) +
                         " bytes; an OXS chart of the largest "
                         "design is smaller than " +
                         std::to_string(kMaxOxsFileBytes >> 20) + " MiB).";
        return result;
    }
    std::string readFailure;
    const auto pieces = [&]() -> std::span<const uint8_t> {
        const size_t n = size_t(std::min<uint64_t>(kOxsPieceBytes, file.Left()));
        const uint8_t* piece = n ? file.Take(n) : nullptr;
        if (!piece && n)
            readFailure = "The file could not be read to its end" +
                          (file.Error().empty() ? std::string() : " (" + file.Error() + ")") + ".";
        return {piece, piece ? n : 0};
    };
    result = ParseOxs(pieces, readFailure, image, options);
    if (!result.Ok) result.Message = "\"" + path + "\" cannot be imported. " + result.Message;
    return result;
}

TOxsImportResult LoadOxs(TDesign& design, TDesignPalette& palette, const std::string& path,
                         const TOxsImportOptions& options) {
    TDesignFileImage image;
    TOxsImportResult result = ReadOxsFile(path, image, options);
    if (!result.Ok) return result;
    const TFileResult applied = ApplyDesignFile(design, palette, std::move(image));
    if (!applied.Ok) {
        result.Ok = false;
        result.Message = applied.Message;
        result.Notes.clear();
        return result;
    }
    design.Modified = true;
    design.Untitled = true;
    return result;
}

} // namespace lw
