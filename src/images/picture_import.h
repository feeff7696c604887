#pragma once
// Picture import without its dialogs: what File / Import and lindwell-tool
// import both do once the design size and the number of colours are known.
//
//   decode (picture_decoder.h) -> PreselectedPreset, the size -> N ->
//   MakeImportPattern (import_pattern.h, with the preview's options) ->
//   ApplyImportPattern
//
// MakeImportBmp and ApplyImportBmp are the plain reduction without the
// options, handed on in memory in the 8-bit BMP form (bmp_image.h).
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "images/import_pattern.h"
#include "images/picture_pipeline.h"
#include "model/design.h"
#include "palette/design_palette.h"

namespace lw {

// The highest N: entries 1..219 are the design's thread colours.
inline constexpr int kMaxImportColours = 219;
// What an empty or unreadable Max Colours text means (then capped to 219).
inline constexpr int kMaxColoursDefault = 256;

// The Max Colours text as a number: the first 10 characters, read as a whole
// number (leading blanks and a sign allowed, nothing after it); anything
// else gives 256, as does any value above 256. Values below 1 come back as
// they are, for the caller to refuse.
int32_t ParseMaxColours(const std::string& text);

// The picture fitted into designW x designH (never enlarged), resized, and
// reduced to the N - 1 DMC thread colours (at least one) that represent it
// best, as an 8-bit BMP. Empty when memory ran out.
std::vector<uint8_t> MakeImportBmp(const TRgbPicture& picture, int32_t designW, int32_t designH,
                                   int n);

// White in the picture becomes this, so that it is stitched (entry 0 is the
// fabric and means no stitch).
inline constexpr TRgb kNearWhite{255, 255, 254};

// The colours of the reduction palette: entry 0's colour, then the first
// table colours with pure white turned into kNearWhite, min(N, table + 1) in
// all.
std::vector<TRgb> ReductionPalette(const std::vector<TRgb>& table, TRgb fabric, int n);

// The rest of the import on a new, empty design: palette entries 1.. take
// the reduction palette's colours (announced from `sender`), every cell of the
// picture takes the index of the reduction-palette entry nearest to its
// colour in both triangles, cells outside the picture are empty, then the
// palette is matched to the DMC chart (MatchToChart(n)), the symbols are
// handed out by use (palette/symbols_by_use.h) and the design is marked
// modified. n is capped at 219. False, changing nothing, when the
// bytes are not a BMP the reader accepts.
bool ApplyImportBmp(std::span<const uint8_t> bmp, int n, TDesign& design, TDesignPalette& palette,
                    const void* sender);

// The same for a pattern: its fabric cells stay empty too. False, changing
// nothing, for a pattern whose parts do not fit together.
bool ApplyImportPattern(const TImportPattern& pattern, int n, TDesign& design,
                        TDesignPalette& palette, const void* sender);

} // namespace lw
