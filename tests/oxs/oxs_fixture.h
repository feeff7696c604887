#pragma once
// Designs made from a seed, the export-import trip through memory, and a
// comparison of what OXS can hold: every cell (colours compared by what the
// entries hold, since the trip renumbers them), every quarter, petite, tent,
// knot and bead, every mask stroke, every back line in order, the title, the
// size and the cloth colour.
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <tuple>
#include <vector>

#include "model/design.h"
#include "model/design_file.h"
#include "model/design_ops.h"
#include "oxs/oxs_export.h"
#include "oxs/oxs_format.h"
#include "oxs/oxs_import.h"
#include "palette/design_palette.h"

namespace lw::test {

inline std::string AsText(const std::vector<uint8_t>& bytes) {
    return {bytes.begin(), bytes.end()};
}
inline std::vector<uint8_t> AsBytes(const std::string& text) {
    return {text.begin(), text.end()};
}

// What an entry stands for in a file: colour, name and symbol.
struct TEntryFace {
    TRgb Colour;
    std::string Name;
    int Symbol;
    bool operator==(const TEntryFace&) const = default;
};
inline TEntryFace FaceOf(const TDesignPalette& p, uint8_t entry) {
    return {p.ColourOf(entry), TrimmedName(p.Names[entry]), p.ShownSymbol(entry)};
}
inline std::ostream& operator<<(std::ostream& s, const TEntryFace& f) {
    return s << "(" << int(f.Colour.Red) << "," << int(f.Colour.Green) << "," << int(f.Colour.Blue)
             << " \"" << f.Name << "\" symbol " << f.Symbol << ")";
}

struct TGeneratedDesign {
    TDesign Design;
    TDesignPalette Palette;
};

// A design of a small preset (or `preset`) with random full crosses, half
// stitches, two-colour cells, masks, back lines (some in the fabric colour)
// and a title; entries with random colours (never pure black, which masks
// use), DMC numbers, free names with 8-bit letters (the design's text is
// Windows-1252) and distinct symbols.
inline void MakeRandomDesign(uint32_t seed, TGeneratedDesign& g, int preset = -1) {
    std::mt19937 rng(seed);
    auto below = [&rng](int n) { return int(rng() % uint32_t(n)); };
    TDesign& d = g.Design;
    TDesignPalette& p = g.Palette;
    ASSERT_TRUE(SetDesignSize(d, preset >= 0 ? preset : below(4)));

    std::vector<int16_t> symbols(220);
    for (int i = 0; i < 220; ++i)
        symbols[size_t(i)] = int16_t(i + 1);
    std::shuffle(symbols.begin(), symbols.end(), rng);
    const int colours = 1 + below(60);
    std::vector<uint8_t> entries;
    for (int k = 0; k < colours; ++k) {
        const auto e = uint8_t(1 + below(219));
        entries.push_back(e);
        TRgb c{uint8_t(rng()), uint8_t(rng()), uint8_t(rng())};
        if (c == kMaskRgb) c.Blue = 1;
        p.SetColour(e, c);
        p.SetSymbol(e, symbols[e]);
        switch (below(3)) {
        case 0:
            p.SetName(e, DmcNumberText(below(kDmcRows)).c_str());
            break;
        case 1:
            p.SetName(e, ("Bl\xE5 " + std::to_string(below(1000)) + " & <co> \x80").c_str());
            break;
        default:
            break; // the start palette's name
        }
    }
    if (below(2)) p.SetColour(0, {uint8_t(rng()), 250, 240});
    auto colour = [&] { return entries[size_t(below(int(entries.size())))]; };

    for (int32_t y = 0; y < d.DesignHeight; ++y)
        for (int32_t x = 0; x < d.DesignWidth; ++x) {
            TStitchCell& c = d.Stitch(x, y);
            const int kind = below(10);
            if (kind == 0) {
                c.UpperColour = c.LowerColour = colour();
                c.Diagonal = uint8_t(below(3));
            } else if (kind == 1) {
                (below(2) ? c.UpperColour : c.LowerColour) = colour();
                c.Diagonal = uint8_t(below(2) ? 0 : 1 + below(5));
            } else if (kind == 2) {
                c.UpperColour = colour();
                c.LowerColour = colour();
                c.Diagonal = uint8_t(below(2));
            } else if (kind == 3) {
                c.Diagonal = uint8_t(below(3)); // an empty cell's diagonal means nothing
            }
            if (below(12) == 0) d.Back(x, y) = uint8_t(1 + below(15));
        }
    const int lines = below(40);
    for (int k = 0; k < lines; ++k) {
        const auto x1 = int16_t(below(d.DesignWidth + 1)), y1 = int16_t(below(d.DesignHeight + 1));
        // Some lines lie on one cell edge, as mask strokes would.
        const bool edge = below(4) == 0 && x1 < d.DesignWidth;
        const auto x2 = edge ? int16_t(x1 + 1) : int16_t(below(d.DesignWidth + 1));
        const auto y2 = edge ? y1 : int16_t(below(d.DesignHeight + 1));
        d.BackLines->Insert(new TBackLine(x1, y1, x2, y2, below(8) ? colour() : uint8_t(0)));
    }
    const std::string title = "Garden " + std::to_string(seed) + " \"\xE4\" <&> \x9C";
    std::strncpy(d.DesignTitle, title.c_str(), 30);
}

// Quarters, petites and tents in about one cell in eight, knots and beads
// on a few hundred points (beads with and without sizes), in the colours the
// design's cells use.
inline void AddRandomExtras(uint32_t seed, TGeneratedDesign& g) {
    std::mt19937 rng(seed * 7919u);
    auto below = [&rng](int n) { return int(rng() % uint32_t(n)); };
    TDesign& d = g.Design;
    std::vector<uint8_t> colours;
    for (int32_t x = 0; x < d.DesignWidth; ++x)
        for (int32_t y = 0; y < d.DesignHeight; ++y)
            if (const uint8_t c = d.Stitch(x, y).UpperColour) colours.push_back(c);
    if (colours.empty()) colours.push_back(1);
    auto colour = [&] { return colours[size_t(below(int(colours.size())))]; };
    ASSERT_TRUE(d.EnsurePartGrid());
    for (int32_t x = 0; x < d.DesignWidth; ++x)
        for (int32_t y = 0; y < d.DesignHeight; ++y) {
            if (below(8)) continue;
            TPartCell& c = d.PartColumn(x)[y];
            for (int slot = 0; slot < kPartSlots; ++slot)
                if (below(3) == 0) c.SetSlot(slot, colour(), below(2) == 0);
        }
    for (int k = below(300); k > 0; --k) {
        const auto hx = int16_t(below(2 * d.DesignWidth + 1));
        const auto hy = int16_t(below(2 * d.DesignHeight + 1));
        ASSERT_TRUE(d.Knots.Set({hx, hy, colour(), 0}));
        if (IsBeadPoint(hx, hy)) {
            constexpr uint8_t kSizes[] = {0, 0, 10, 25, 30, 120, 255};
            ASSERT_TRUE(d.Beads.Set({hx, hy, colour(), kSizes[below(7)]}));
        }
    }
}

// A chart's text imported into a fresh program state.
struct TImported {
    TOxsImportResult Result;
    TDesign Design;
    TDesignPalette Palette;
};
inline void Import(const std::string& text, TImported& out) {
    TDesignFileImage image;
    out.Result = ParseOxsBytes(AsBytes(text), image);
    ASSERT_TRUE(out.Result.Ok) << out.Result.Message;
    ASSERT_TRUE(ApplyDesignFile(out.Design, out.Palette, std::move(image)).Ok);
}

inline bool HasNote(const TOxsImportResult& r, const std::string& part) {
    for (const std::string& n : r.Notes)
        if (n.find(part) != std::string::npos) return true;
    return false;
}

// Export to bytes, then import into a fresh program state.
struct TTrip {
    std::vector<uint8_t> Bytes;
    std::vector<std::string> ExportNotes;
    TOxsImportResult Imported;
    TDesign Design;
    TDesignPalette Palette;
};
inline void Trip(const TDesign& d, const TDesignPalette& p, TTrip& trip) {
    trip.Bytes = OxsDocument(d, p, trip.ExportNotes); // the design's own fabric count
    TDesignFileImage image;
    trip.Imported = ParseOxsBytes(trip.Bytes, image);
    ASSERT_TRUE(trip.Imported.Ok) << trip.Imported.Message;
    ASSERT_TRUE(ApplyDesignFile(trip.Design, trip.Palette, std::move(image)).Ok);
}

// The cell as OXS sees it: empty, a full cross, or two triangles split one
// way (Diagonal 0, or any other value as 1).
inline std::string CellText(const TDesignPalette& p, const TStitchCell& c) {
    std::ostringstream s;
    if (c.IsEmpty()) return "empty";
    if (c.UpperColour == c.LowerColour) {
        s << "full " << FaceOf(p, c.UpperColour);
        return s.str();
    }
    s << "split " << (c.Diagonal == 0 ? 0 : 1) << " upper ";
    if (c.UpperColour)
        s << FaceOf(p, c.UpperColour);
    else
        s << "none";
    s << " lower ";
    if (c.LowerColour)
        s << FaceOf(p, c.LowerColour);
    else
        s << "none";
    return s.str();
}

// CellText(pa, a) == CellText(pb, b), without making the texts: faces are
// the entries' faces made once.
inline bool SameCell(const std::vector<TEntryFace>& fa, const TStitchCell& a,
                     const std::vector<TEntryFace>& fb, const TStitchCell& b) {
    auto same = [&](uint8_t ea, uint8_t eb) {
        return (ea == 0) == (eb == 0) && (ea == 0 || fa[ea] == fb[eb]);
    };
    if (a.IsEmpty() || b.IsEmpty()) return a.IsEmpty() == b.IsEmpty();
    const bool fullA = a.UpperColour == a.LowerColour, fullB = b.UpperColour == b.LowerColour;
    if (fullA || fullB) return fullA == fullB && same(a.UpperColour, b.UpperColour);
    return (a.Diagonal == 0) == (b.Diagonal == 0) && same(a.UpperColour, b.UpperColour) &&
           same(a.LowerColour, b.LowerColour);
}

inline std::vector<TEntryFace> Faces(const TDesignPalette& p) {
    std::vector<TEntryFace> faces;
    for (int e = 0; e < kPaletteEntries; ++e)
        faces.push_back(FaceOf(p, uint8_t(e)));
    return faces;
}

// Every quarter, petite and tent, knot and bead, by place, kind, size and
// what its colour's entry holds.
inline void ExpectSameExtras(const TDesign& a, const TDesignPalette& pa, const TDesign& b,
                             const TDesignPalette& pb) {
    const std::vector<TEntryFace> fa = Faces(pa), fb = Faces(pb);
    auto same = [&](uint8_t ea, uint8_t eb) {
        return (ea == 0) == (eb == 0) && (ea == 0 || fa[ea] == fb[eb]);
    };
    int wrong = 0;
    for (int32_t x = 0; x < a.DesignWidth && wrong < 5; ++x)
        for (int32_t y = 0; y < a.DesignHeight && wrong < 5; ++y) {
            const TPartCell ca = a.Part(x, y), cb = b.Part(x, y);
            for (int slot = 0; slot < kPartSlots; ++slot)
                if (!same(ca.SlotColour(slot), cb.SlotColour(slot)) ||
                    ca.SlotPetite(slot) != cb.SlotPetite(slot)) {
                    ++wrong;
                    ADD_FAILURE() << "part cell " << x << ", " << y << " slot " << slot << ": "
                                  << int(ca.SlotColour(slot)) << (ca.SlotPetite(slot) ? "p" : "")
                                  << " became " << int(cb.SlotColour(slot))
                                  << (cb.SlotPetite(slot) ? "p" : "");
                }
        }
    for (const auto& [sa, sb, kind] :
         {std::tuple{&a.Knots, &b.Knots, "knot"}, std::tuple{&a.Beads, &b.Beads, "bead"}}) {
        ASSERT_EQ(sa->Count(), sb->Count()) << kind << "s";
        for (int32_t i = 0; i < sa->Count(); ++i) {
            const TPointStitch &p = sa->All()[size_t(i)], &q = sb->All()[size_t(i)];
            EXPECT_EQ(std::tuple(p.X, p.Y, p.Size), std::tuple(q.X, q.Y, q.Size))
                << kind << " " << i;
            EXPECT_TRUE(same(p.Colour, q.Colour)) << kind << " at " << p.X << ", " << p.Y;
        }
    }
}

inline void ExpectSameContent(const TDesign& a, const TDesignPalette& pa, const TDesign& b,
                              const TDesignPalette& pb) {
    ASSERT_EQ(a.DesignWidth, b.DesignWidth);
    ASSERT_EQ(a.DesignHeight, b.DesignHeight);
    EXPECT_STREQ(a.DesignTitle, b.DesignTitle);
    EXPECT_EQ(pa.ColourOf(0), pb.ColourOf(0)) << "cloth";
    const std::vector<TEntryFace> fa = Faces(pa), fb = Faces(pb);
    int wrong = 0;
    for (int32_t y = 0; y < a.DesignHeight && wrong < 5; ++y)
        for (int32_t x = 0; x < a.DesignWidth && wrong < 5; ++x) {
            const TStitchCell &sa = a.Stitch(x, y), &sb = b.Stitch(x, y);
            if (!SameCell(fa, sa, fb, sb)) {
                ++wrong;
                EXPECT_EQ(CellText(pa, sa), CellText(pb, sb)) << "cell " << x << ", " << y;
            }
            if (a.Back(x, y) != b.Back(x, y)) ++wrong;
            EXPECT_EQ(int(a.Back(x, y)), int(b.Back(x, y))) << "mask " << x << ", " << y;
        }
    ExpectSameExtras(a, pa, b, pb);
    ASSERT_EQ(a.BackLines->Count(), b.BackLines->Count());
    for (int32_t i = 0; i < a.BackLines->Count(); ++i) {
        const auto& la = *static_cast<const TBackLine*>(a.BackLines->Item(i));
        const auto& lb = *static_cast<const TBackLine*>(b.BackLines->Item(i));
        EXPECT_EQ(std::tie(la.X1, la.Y1, la.X2, la.Y2), std::tie(lb.X1, lb.Y1, lb.X2, lb.Y2))
            << "line " << i;
        if (la.Colour == 0)
            EXPECT_EQ(lb.Colour, 0) << "line " << i;
        else
            EXPECT_EQ(FaceOf(pa, la.Colour), FaceOf(pb, lb.Colour)) << "line " << i;
    }
}

} // namespace lw::test
