// An OXS file as read (oxs_raw.h) checked against itself and made into a
// design-file image: the size, the palette entries, the cells, the masks and
// the back lines, with a note for everything converted or dropped.
#include "oxs/oxs_import.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <map>

#include "model/safe_file.h"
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

// Puts one stitch into a cell. A part stitch's unstitched triangle (colour 0)
// keeps what the cell had when the cell is split the same way or holds a
// full cross; a part stitch over a part stitch on the other diagonal
// replaces it (`conflict`).
void ApplyStitch(TStitchCell& cell, TOxsStitchKind kind, uint8_t a, uint8_t b, bool& conflict) {
    conflict = false;
    if (kind == TOxsStitchKind::Full || kind == TOxsStitchKind::Gobelin) {
        if (a == 0) a = b;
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
    TResolver(TOxsRaw& raw, TDesignFileImage& image, TOxsImportResult& result)
        : raw_(raw), image_(image), result_(result) {}

    bool Run() {
        return ChooseSize() && IndexItems() && CheckCoordinates() && ClassifyBacks() &&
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

    bool CheckCoordinates() {
        const int64_t w = raw_.Width, h = raw_.Height;
        for (const TOxsRawStitch& s : raw_.Stitches) {
            if (s.X < 0 || s.Y < 0 || s.X >= w || s.Y >= h)
                return Refuse("A stitch at " + Point(double(s.X), double(s.Y)) +
                              " lies outside the chart of " + std::to_string(w) + " x " +
                              std::to_string(h) + " stitches.");
            const bool part = s.Kind != TOxsStitchKind::Full;
            if (!KnownItem(s.Item1) || (part && !KnownItem(s.Item2)))
                return Refuse("A stitch at " + Point(double(s.X), double(s.Y)) +
                              " names palette item " +
                              std::to_string(KnownItem(s.Item1) ? s.Item2 : s.Item1) +
                              ", which the palette does not hold.");
        }
        for (const TOxsRawBack& b : raw_.Backs) {
            auto in = [](double v, int64_t max) { return v >= 0 && v <= double(max); };
            if (!in(b.X1, w) || !in(b.X2, w) || !in(b.Y1, h) || !in(b.Y2, h))
                return Refuse("A back stitch from " + Point(b.X1, b.Y1) + " to " +
                              Point(b.X2, b.Y2) + " reaches outside the chart of " +
                              std::to_string(w) + " x " + std::to_string(h) + " stitches.");
            if (!KnownItem(b.Item))
                return Refuse("A back stitch from " + Point(b.X1, b.Y1) + " names palette item " +
                              std::to_string(b.Item) + ", which the palette does not hold.");
        }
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
            (strokes_[i] ? maskUse_ : otherUse_)[b.Item] = true;
        }
        for (const TOxsRawStitch& s : raw_.Stitches) {
            otherUse_[s.Item1] = true;
            if (s.Kind == TOxsStitchKind::Part1 || s.Kind == TOxsStitchKind::Part2)
                otherUse_[s.Item2] = true;
        }
        return true;
    }

    // Entries 1.. for the items in index order, but the cloth and items
    // whose only use is mask strokes.
    bool MakePalette() {
        const TDesignPalette defaults;
        int entry = 0;
        std::array<bool, kPaletteEntries + 1> symbolTaken{};
        std::vector<int> unsymbolled;
        int64_t noColour = 0;
        for (const auto& [index, at] : itemAt_) {
            const TOxsRawItem& item = raw_.Items[size_t(at)];
            if (index == 0) {
                if (item.Colour) cloth_ = *item.Colour;
                continue;
            }
            if (maskUse_.count(index) && !otherUse_.count(index)) continue;
            if (++entry > kMaxOxsColours)
                return Refuse("The chart has more than " + std::to_string(kMaxOxsColours) +
                              " colours; a design holds at most " + std::to_string(kMaxOxsColours) +
                              ".");
            entryOf_[index] = uint8_t(entry);
            // "DMC 310", "DMC    310" or "310" is DMC's; "ANC 403" or
            // "Anchor 403" Anchor's, named with its brand ("ANC 403").
            const TThreadReference thread = ParseThreadReference(item.Number);
            const bool anchor = thread.Brand == EThreadBrand::Anchor;
            const int row = anchor ? -1 : DmcRowOfNumber(thread.Number);
            const TCatalogueThread* anchorThread =
                anchor ? FindThread(EThreadBrand::Anchor, thread.Number) : nullptr;
            std::string name;
            if (row >= 0)
                name = DmcNumberText(row);
            else if (anchor && !thread.Number.empty())
                name = "ANC " + std::string(thread.Number);
            else if (!TrimBlanks(item.Number).empty())
                name = std::string(TrimBlanks(item.Number));
            else
                name = std::string(TrimBlanks(item.Name));
            image_.Names[size_t(entry)] = PaddedName(CutUtf8(name, 30).c_str());

            TRgb colour = kMissingColour;
            if (item.Colour)
                colour = *item.Colour;
            else if (row >= 0)
                colour = DmcChart()[size_t(row)].Rgb(), ++noColour;
            else if (anchorThread != nullptr)
                colour = anchorThread->Colour, ++noColour;
            else
                ++noColour;
            image_.Colours[size_t(entry)] = {colour.Red, colour.Green, colour.Blue, kPcReserved};

            const std::optional<char32_t> c = ParseOxsSymbol(item.Symbol);
            const int symbol = c ? OxsSymbolOfCharacter(*c) : 0;
            if (symbol && !symbolTaken[size_t(symbol)]) {
                symbolTaken[size_t(symbol)] = true;
                image_.Symbols[size_t(entry)] = int16_t(symbol);
            } else {
                unsymbolled.push_back(entry);
            }
        }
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
        int64_t gobelins = 0, conflicts = 0;
        for (const TOxsRawStitch& s : raw_.Stitches) {
            auto& cell =
                *reinterpret_cast<TStitchCell*>(image_.StitchGrid->At(int32_t(s.X), int32_t(s.Y)));
            bool conflict = false;
            const uint8_t second = s.Kind == TOxsStitchKind::Full ? 0 : EntryOf(s.Item2);
            ApplyStitch(cell, s.Kind, EntryOf(s.Item1), second, conflict);
            gobelins += s.Kind == TOxsStitchKind::Gobelin;
            conflicts += conflict;
        }
        if (gobelins)
            result_.Notes.push_back(
                Plural(gobelins, "Gobelin stitch was", "Gobelin stitches were") +
                " read as full crosses.");
        if (conflicts)
            result_.Notes.push_back(
                Plural(conflicts, "part stitch lay", "part stitches lay") +
                " over a part stitch on the other diagonal of the cell, which a cell cannot hold; "
                "the later stitch was kept.");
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
        const std::string title = CutUtf8(XmlSafeText(raw_.Title), 30);
        std::memset(image_.Title, 0, sizeof image_.Title);
        std::memcpy(image_.Title, title.data(), title.size());
        if (raw_.Ornaments)
            result_.Notes.push_back(Plural(raw_.Ornaments, "ornament (knot, bead or the like) was",
                                           "ornaments (knots, beads and the like) were") +
                                    " dropped: a design holds none.");
        if (raw_.CommentBoxes)
            result_.Notes.push_back(
                Plural(raw_.CommentBoxes, "comment box was", "comment boxes were") +
                " dropped: a design holds none.");
        if (!raw_.FabricCount.empty())
            result_.Notes.push_back("The fabric count (" + CutUtf8(raw_.FabricCount, 20) +
                                    " stitches per inch) is not kept: a design holds none.");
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
    std::map<int64_t, int> itemAt_;      // item index -> position in raw_.Items
    std::map<int64_t, uint8_t> entryOf_; // item index -> palette entry
    std::map<int64_t, bool> maskUse_, otherUse_;
    std::vector<std::optional<TMaskStroke>> strokes_;
    TRgb cloth_{255, 255, 255};
};

} // namespace

TOxsImportResult ParseOxsBytes(std::span<const uint8_t> bytes, TDesignFileImage& image) {
    TOxsImportResult result;
    try {
        TOxsRaw raw;
        if (!ReadOxsRaw(bytes, raw, result.Message)) return result;
        TResolver resolver(raw, image, result);
        result.Ok = resolver.Run();
    } catch (const std::bad_alloc&) {
        result.Ok = false;
        result.Message = "Not enough memory to read the chart.";
    }
    if (!result.Ok) result.Notes.clear();
    return result;
}

TOxsImportResult ReadOxsFile(const std::string& path, TDesignFileImage& image) {
    TOxsImportResult result;
    std::vector<uint8_t> bytes;
    if (!ReadFileBytes(path, kMaxOxsFileBytes, bytes, result.Message)) return result;
    result = ParseOxsBytes(bytes, image);
    if (!result.Ok) result.Message = "\"" + path + "\" cannot be imported. " + result.Message;
    return result;
}

TOxsImportResult LoadOxs(TDesign& design, TDesignPalette& palette, const std::string& path) {
    TDesignFileImage image;
    TOxsImportResult result = ReadOxsFile(path, image);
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
