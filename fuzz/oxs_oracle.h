#pragma once
// The property the OXS fuzz target checks (and the unit tests replay on its
// seeds and regressions): any input is refused with a message or gives a
// design that holds only what a design can hold; that design goes into the
// program's state, and its own export is a file the importer takes, with
// the same cells.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "model/design.h"
#include "model/design_file.h"
#include "oxs/oxs_export.h"
#include "oxs/oxs_import.h"

namespace lw::fuzz {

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
    if (imported) *imported = true;
    return true;
}

} // namespace lw::fuzz
