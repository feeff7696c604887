#include "palette/ui/palette_commands.h"

#include <vector>

#include "palette/thread_catalogue.h"

namespace lw {

void ReplaceColourInCells(TDesign& design, uint8_t from, uint8_t to) {
    if (!design.StitchGrid) return;
    for (int32_t x = 0; x < design.DesignWidth; ++x) {
        TStitchCell* column = design.StitchColumn(x);
        for (int32_t y = 0; y < design.DesignHeight; ++y) {
            TStitchCell& cell = column[y];
            if (cell.UpperColour == from) cell.UpperColour = to;
            if (cell.LowerColour == from) cell.LowerColour = to;
        }
    }
    TColourMap map;
    for (int v = 0; v < 256; ++v)
        map[v] = static_cast<uint8_t>(v);
    map[from] = to;
    MapColoursInExtras(design, map);
}

void MapColoursInCells(TDesign& design, const TColourMap& map) {
    if (!design.StitchGrid) return;
    for (int32_t x = 0; x < design.DesignWidth; ++x) {
        TStitchCell* column = design.StitchColumn(x);
        for (int32_t y = 0; y < design.DesignHeight; ++y) {
            TStitchCell& cell = column[y];
            cell.UpperColour = map[cell.UpperColour];
            cell.LowerColour = map[cell.LowerColour];
        }
    }
    MapColoursInExtras(design, map);
}

void MapColoursInExtras(TDesign& design, const TColourMap& map) {
    if (design.PartGrid)
        for (int32_t x = 0; x < design.DesignWidth; ++x) {
            TPartCell* column = design.PartColumn(x);
            for (int32_t y = 0; y < design.DesignHeight; ++y) {
                TPartCell& cell = column[y];
                if (cell.IsEmpty()) continue;
                for (int slot = 0; slot < kPartSlots; ++slot)
                    cell.SetSlot(slot, map[cell.SlotColour(slot)], cell.SlotPetite(slot));
            }
        }
    design.Knots.MapColours(map.data());
    design.Beads.MapColours(map.data());
}

TColourMap MergeDuplicateEntries(TDesignPalette& palette) {
    TColourMap map;
    for (int v = 0; v < 256; ++v)
        map[v] = static_cast<uint8_t>(v);
    // members[t]: the original colours that the merges so far send to t. A
    // merge j -> i moves all of j's members to i, which is what replacing j
    // by i in cells already remapped does.
    std::array<std::vector<uint8_t>, kPaletteEntries> members;
    for (int t = 0; t < kPaletteEntries; ++t)
        members[t].push_back(static_cast<uint8_t>(t));

    // Entry 0 is the fabric, not a thread: a thread of the fabric's colour
    // (B5200 on white Aida) keeps its stitches.
    for (int i = 1; i < kPaletteEntries - 1; ++i) {
        for (int j = i + 1; j < kPaletteEntries; ++j) {
            if (palette.ColourOf(j) != palette.ColourOf(i)) continue;
            if (!members[j].empty()) {
                for (uint8_t v : members[j])
                    map[v] = static_cast<uint8_t>(i);
                members[i].insert(members[i].end(), members[j].begin(), members[j].end());
                members[j].clear();
            }
            palette.SetColour(j, kMergedEntryColour);
        }
    }
    return map;
}

bool RemoveDuplicateEntries(TDesign& design, TDesignPalette& palette) {
    const TColourMap map = MergeDuplicateEntries(palette);
    bool identity = true;
    for (int v = 0; v < 256; ++v)
        identity = identity && map[v] == v;
    if (!identity) MapColoursInCells(design, map);
    // The drawing colour goes where its stitches went, not to a merged entry.
    const int current = palette.CurrentColour;
    if (current >= 0 && current < kPaletteEntries)
        palette.CurrentColour = static_cast<int16_t>(map[static_cast<size_t>(current)]);
    return !identity;
}

std::vector<TCatalogueRecolour> CatalogueRecolouring(const TDesignPalette& palette) {
    std::vector<TCatalogueRecolour> changes;
    for (int entry = kFabricColour + 1; entry < kPaletteEntries; ++entry) {
        const std::string name = TrimmedName(palette.Names[entry]);
        const TThreadReference reference = ParseThreadReference(name);
        const TCatalogueThread* thread = FindThread(reference.Brand, reference.Number);
        if (thread != nullptr && palette.ColourOf(entry) != thread->Colour)
            changes.push_back({entry, thread->Colour});
    }
    return changes;
}

} // namespace lw
