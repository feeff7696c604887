#pragma once
// The property the OXS fuzz target checks (and the unit tests replay on its
// seeds and regressions): any input is refused with a message or gives a
// design that holds only what a design can hold; that design goes into the
// program's state, and its own export is a file the importer takes, with
// the same cells and every quarter, petite, tent, knot and bead in its place
// in a colour of the same RGB.
#include <cstdint>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "model/design.h"
#include "model/design_file.h"
#include "oxs/oxs_export.h"
#include "oxs/oxs_import.h"

namespace lw::fuzz {

// Part stitches only inside the design, in palette colours; knots and beads
// a sorted set of points of the half grid (beads on corners and centres) in
// palette colours, sizes only on beads.
inline bool ExtrasHold(const TDesignFileImage& image, std::string& why) {
    if (image.PartGrid) {
        if (image.PartGrid->Count1() != image.Width + 1 ||
            image.PartGrid->Count2() != image.Height + 1) {
            why = "a part grid of another size";
            return false;
        }
        for (int32_t x = 0; x <= image.Width; ++x)
            for (int32_t y = 0; y <= image.Height; ++y) {
                const auto& c = *reinterpret_cast<const TPartCell*>(image.PartGrid->At(x, y));
                bool bad = c.Reserved != 0 || ((x == image.Width || y == image.Height) &&
                                               !(c.IsEmpty() && c.Petite == 0));
                for (int slot = 0; slot < kPartSlots; ++slot)
                    bad = bad || c.SlotColour(slot) >= kPaletteEntries ||
                          (c.SlotPetite(slot) && c.SlotColour(slot) == 0);
                if (bad) {
                    why = "a part cell holds what no cell may hold";
                    return false;
                }
            }
    }
    for (const TPointStitches* set : {&image.Knots, &image.Beads}) {
        const bool beads = set == &image.Beads;
        if (!TPointStitches::ItemsSorted(set->All())) {
            why = "knots or beads out of order";
            return false;
        }
        for (const TPointStitch& p : set->All())
            if (p.X < 0 || p.Y < 0 || p.X > 2 * image.Width || p.Y > 2 * image.Height ||
                p.Colour == 0 || p.Colour >= kPaletteEntries || (beads && !IsBeadPoint(p.X, p.Y)) ||
                (!beads && p.Size != 0)) {
                why = "a knot or bead no design may hold";
                return false;
            }
    }
    return true;
}

// The same part stitches and points, colours compared by RGB (the export
// numbers the entries anew).
inline bool SameExtras(const TDesign& d, const TDesignPalette& palette,
                       const TDesignFileImage& again, std::string& why) {
    const auto same = [&](uint8_t a, uint8_t b) {
        const TPaletteEntry& e = again.Colours[b];
        return (a == 0) == (b == 0) &&
               (a == 0 || palette.ColourOf(a) == TRgb{e.Red, e.Green, e.Blue});
    };
    for (int32_t x = 0; x < d.DesignWidth; ++x)
        for (int32_t y = 0; y < d.DesignHeight; ++y) {
            const TPartCell a = d.Part(x, y);
            const TPartCell b = again.PartGrid
                                    ? *reinterpret_cast<const TPartCell*>(again.PartGrid->At(x, y))
                                    : TPartCell{};
            for (int slot = 0; slot < kPartSlots; ++slot)
                if (!same(a.SlotColour(slot), b.SlotColour(slot)) ||
                    a.SlotPetite(slot) != b.SlotPetite(slot)) {
                    why = "the export changed the part stitches of cell " + std::to_string(x) +
                          ", " + std::to_string(y);
                    return false;
                }
        }
    for (const auto& [a, b] :
         {std::pair{&d.Knots, &again.Knots}, std::pair{&d.Beads, &again.Beads}}) {
        bool kept = a->Count() == b->Count();
        for (int32_t i = 0; kept && i < a->Count(); ++i) {
            const TPointStitch &p = a->All()[size_t(i)], &q = b->All()[size_t(i)];
            kept = p.X == q.X && p.Y == q.Y && p.Size == q.Size && same(p.Colour, q.Colour);
        }
        if (!kept) {
            why = "the export changed the knots or beads";
            return false;
        }
    }
    return true;
}

inline bool CheckOxsInput(std::span<const uint8_t> bytes, std::string& why,
                          bool* imported = nullptr) {
    if (imported) *imported = false;
    TDesignFileImage unmerged, merged;
    TOxsImportResult first = ParseOxsBytes(bytes, unmerged);
    const bool merging = !first.Ok && first.Colours > 0;
    if (merging) {
        first = ParseOxsBytes(bytes, merged, {.MergeColours = true});
        if (!first.Ok) {
            why = "refused with its colours merged: " + first.Message;
            return false;
        }
    }
    if (!first.Ok) {
        why = "refused without a message";
        return !first.Message.empty();
    }
    TDesignFileImage& image = merging ? merged : unmerged;
    if (PresetOfSize(image.Width, image.Height) < 0 || !image.StitchGrid || !image.BackGrid) {
        why = "no design size or no grids";
        return false;
    }
    for (int32_t x = 0; x <= image.Width; ++x)
        for (int32_t y = 0; y <= image.Height; ++y) {
            const uint8_t* c = image.StitchGrid->At(x, y);
            const uint8_t mask = *image.BackGrid->At(x, y);
            const bool inside = x < image.Width && y < image.Height;
            if (c[0] >= kPaletteEntries || c[1] >= kPaletteEntries || mask > 15 ||
                (!inside && (c[0] || c[1] || mask))) {
                why = "a cell holds what no cell may hold";
                return false;
            }
        }
    for (const auto& l : image.BackLines)
        if (l->X1 < 0 || l->X2 < 0 || l->Y1 < 0 || l->Y2 < 0 || l->X1 > image.Width ||
            l->X2 > image.Width || l->Y1 > image.Height || l->Y2 > image.Height) {
            why = "a back line outside the design";
            return false;
        }
    if (!ExtrasHold(image, why)) return false;
    TDesign design;
    TDesignPalette palette;
    if (!ApplyDesignFile(design, palette, std::move(image)).Ok) {
        why = "a checked image was not applied";
        return false;
    }
    std::vector<std::string> notes;
    const std::vector<uint8_t> again = OxsDocument(design, palette, notes);
    TDesignFileImage second;
    const TOxsImportResult reread = ParseOxsBytes(again, second);
    if (!reread.Ok) {
        why = "its own export was refused: " + reread.Message;
        return false;
    }
    if (second.Width != design.DesignWidth || second.Height != design.DesignHeight) {
        why = "the export changed the size";
        return false;
    }
    for (int32_t x = 0; x < design.DesignWidth; ++x)
        for (int32_t y = 0; y < design.DesignHeight; ++y) {
            const TStitchCell& a = design.Stitch(x, y);
            const auto* b = reinterpret_cast<const TStitchCell*>(second.StitchGrid->At(x, y));
            const bool fullA = !a.IsEmpty() && a.UpperColour == a.LowerColour;
            const bool fullB = !b->IsEmpty() && b->UpperColour == b->LowerColour;
            if (a.IsEmpty() != b->IsEmpty() || fullA != fullB ||
                (!fullA && !a.IsEmpty() &&
                 ((a.Diagonal == 0) != (b->Diagonal == 0) ||
                  (a.UpperColour == 0) != (b->UpperColour == 0)))) {
                why = "the export changed cell " + std::to_string(x) + ", " + std::to_string(y);
                return false;
            }
        }
    if (!SameExtras(design, palette, second, why)) return false;
    if (imported) *imported = true;
    return true;
}

} // namespace lw::fuzz
