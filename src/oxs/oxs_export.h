#pragma once
// Export of a design as an OXS file (see oxs_format.h and docs/oxs.md).
//
// The file holds the whole design size as the chart size, the title, a cloth
// item (the design's fabric colour, or palette entry 0 while the fabric is
// the default white) and one palette item for every entry the design
// uses (cells, part stitches, knots, beads and back lines; in entry order,
// numbered 1..n): the DMC number
// ("DMC 310") when the entry's name is one of the DMC chart's numbers, the
// name, the colour and the symbol's character. Full crosses become stitches,
// half stitches and two-colour cells part stitches, tent stitches part
// stitches of directions 3 and 4, quarters, petites, knots and beads
// ornament objects, mask strokes and back lines back stitches. OXS has no objects: texts and
// pictures are laid into the chart as full crosses, as the printout lays them. The fabric count is
// the design's unless the caller gives one; author, copyright and
// instructions are written empty.
#include <string>
#include <vector>

#include "model/cell_array.h"
#include "model/design.h"
#include "model/safe_file.h"
#include "palette/design_palette.h"
#include "platform/raster/text_source.h"

namespace lw {

struct TOxsExportResult {
    bool Ok = false;
    std::string Message;            // why it failed; empty when Ok
    std::vector<std::string> Notes; // what the file could not hold as it was, one sentence each
};

// The document for a valid design (TDesign::IsValid) with `stitches` as its
// stitch grid (the design's own when null) and `fabricCount` stitches per
// inch (the design's own when not above 0); notes go to `notes`.
std::vector<uint8_t> OxsDocument(const TDesign& design, const TDesignPalette& palette,
                                 std::vector<std::string>& notes,
                                 const TCellArray* stitches = nullptr, double fabricCount = 0);

// The objects laid into a copy of the stitch grid (null when there are no
// objects or memory for the copy cannot be had; `ok` tells which). The
// design is left as it was.
std::unique_ptr<TCellArray> GridWithObjects(TDesign& design, const TDesignPalette& palette,
                                            TTextSource& text, bool& ok);

// Writes the OXS file with WriteFileSafely (model/safe_file.h) as it is
// made: the objects laid in, the design itself untouched, no file left
// behind on failure.
TOxsExportResult ExportOxs(TDesign& design, const TDesignPalette& palette, TTextSource& text,
                           const std::string& path, const TSafeWriteOptions& options = {},
                           double fabricCount = 0);

} // namespace lw
