#include "images/picture_import.h"

#include <algorithm>
#include <cctype>
#include <charconv>

#include "images/bmp_image.h"
#include "model/design_ops.h"
#include "palette/symbols_by_use.h"

namespace lw {

int32_t ParseMaxColours(const std::string& text) {
    const std::string field = text.substr(0, 10);
    size_t start = 0;
    while (start < field.size() && field[start] == ' ')
        ++start;
    const char* first = field.data() + start;
    const char* last = field.data() + field.size();
    if (first != last && *first == '+') ++first;
    int64_t value = 0;
    const auto [end, ec] = std::from_chars(first, last, value);
    if (ec != std::errc() || end != last || first == last) return kMaxColoursDefault;
    return static_cast<int32_t>(std::min<int64_t>(value, kMaxColoursDefault));
}

std::vector<uint8_t> MakeImportBmp(const TRgbPicture& picture, int32_t designW, int32_t designH,
                                   int n) {
    const TPictureSize fit = FitPicture(picture.Width, picture.Height, designW, designH);
    const TRgbPicture resized = ResizePicture(picture, fit.Width, fit.Height);
    if (resized.Empty()) return {};
    // Entries 1..N - 1 take the table's colours; one at least, so that the
    // picture has a table even for N = 1.
    const int colours = std::clamp(std::min(n, kMaxImportColours) - 1, 1, 256);
    const TIndexedPicture reduced = ReduceToThreads(resized, colours);
    if (reduced.Empty()) return {};
    return EncodeBmp(reduced);
}

std::vector<TRgb> ReductionPalette(const std::vector<TRgb>& table, TRgb fabric, int n) {
    std::vector<TRgb> reduction{fabric};
    for (size_t j = 0; j < table.size() && int(j) + 1 < n; ++j) {
        const TRgb c = table[j];
        reduction.push_back(c == TRgb{255, 255, 255} ? kNearWhite : c);
    }
    return reduction;
}

namespace {

// The import's cells and palette from one index per pixel into `table`, of
// which the first `used` colours are the picture's own; `fabric` (when not
// null) marks the pixels left unstitched.
void ApplyIndexes(const std::vector<TRgb>& table, size_t used, const uint8_t* indexes, int32_t w,
                  int32_t h, const uint8_t* fabric, int n, TDesign& design, TDesignPalette& palette,
                  const void* sender) {
    n = std::min(n, kMaxImportColours);
    used = std::min(used, table.size());
    const std::vector<TRgb> reduction = ReductionPalette(
        std::vector<TRgb>(table.begin(), table.begin() + ptrdiff_t(used)), palette.ColourOf(0), n);
    for (size_t i = 1; i < reduction.size(); ++i)
        palette.SetColour(int(i), reduction[i]);
    palette.AnnounceChange(sender);

    // A pixel's colour is its table entry's, so the nearest entry is worked
    // out once per table entry. White is compared as the near white it
    // became, so that white parts of the picture stay stitched.
    uint8_t entryOf[256] = {};
    for (size_t j = 0; j < table.size() && j < 256; ++j) {
        const TRgb c = table[j] == TRgb{255, 255, 255} ? kNearWhite : table[j];
        entryOf[j] = uint8_t(NearestColourIndex(reduction, c));
    }
    for (int32_t x = 0; x < design.DesignWidth; ++x) {
        TStitchCell* column = design.StitchColumn(x);
        for (int32_t y = 0; y < design.DesignHeight; ++y) {
            const size_t i = size_t(y) * size_t(w) + size_t(x);
            const uint8_t index =
                x < w && y < h && !(fabric && fabric[i]) ? entryOf[indexes[i]] : 0;
            column[y].UpperColour = index;
            column[y].LowerColour = index;
        }
    }
    palette.MatchToChart(n);
    // The colours that fill the chart take the lightest, clearest symbols.
    AssignSymbolsByUse(palette, TrianglesPerColour(design));
    design.Modified = true;
}

} // namespace

bool ApplyImportBmp(std::span<const uint8_t> bytes, int n, TDesign& design, TDesignPalette& palette,
                    const void* sender) {
    const auto bmp = ReadBmp(bytes);
    if (!bmp) return false;
    std::vector<TRgb> table;
    for (const auto& entry : bmp->Table)
        table.push_back({entry.Red, entry.Green, entry.Blue});
    ApplyIndexes(table, size_t(bmp->UsedColours), bmp->Indexes.data(), bmp->Width, bmp->Height,
                 nullptr, n, design, palette, sender);
    return true;
}

bool ApplyImportPattern(const TImportPattern& pattern, int n, TDesign& design,
                        TDesignPalette& palette, const void* sender) {
    const TIndexedPicture& cells = pattern.Cells;
    if (cells.Empty() || cells.Pixels.size() != size_t(cells.Width) * size_t(cells.Height) ||
        pattern.Fabric.size() != cells.Pixels.size() || cells.Table.size() > 256)
        return false;
    // The pattern holds one thread at least (N = 1 included), and the design
    // is made as the preview showed it, so that thread takes entry 1.
    ApplyIndexes(cells.Table, cells.Table.size(), cells.Pixels.data(), cells.Width, cells.Height,
                 pattern.Fabric.data(), std::max(n, 2), design, palette, sender);
    return true;
}

} // namespace lw
