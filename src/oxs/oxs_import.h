#pragma once
// Import of an OXS file as a new design (see oxs_format.h and docs/oxs.md).
//
// Reading is all or nothing, as for design files: the whole file is read and
// checked into a TDesignFileImage (what a design file would hold) before
// anything is changed, so a refused file changes nothing.
//
// What is read: the chart size, which chooses the smallest design size that
// holds it (a chart larger than 1200 x 800 or 800 x 1200 is refused); the
// title; every palette item as a palette entry in index order (more than 219
// colours are refused unless merging is asked for: then the 219 most used
// stay and the others go to the nearest of them by CIEDE2000), its DMC number as the entry's name
// where it is one of the chart's numbers (else the number as written, else the name), its colour as
// written and its symbol where it is one of the symbols' characters (other entries get the symbols
// left over); full stitches, part stitches (directions 3 and 4 as tent stitches); quarter, petite
// and tent objects into the part stitches, knot and bead objects (bead sizes from "bead2.5mm" and
// the like) into the design's knots and beads, moved to the nearest point they can take where they
// lie between; back stitches, as
// mask strokes where they are pure black and cover one cell edge or diagonal (an item used only so
// gets no entry), else as back lines, with ends between grid points moved to the nearest one.
// The fabric count (stitchesperinch, when a count of 1 to 100) and the cloth's colour become the
// design's fabric. Ornaments of other kinds and comment boxes are dropped, and so are stitches
// outside the chart.
// Texts become the design's 8-bit text (Windows-1252). Everything converted or dropped is told in
// the notes.
//
// Limits against hostile files: kMaxOxsFileBytes, kMaxOxsElements,
// kMaxOxsAttributes, kMaxOxsValueBytes, kMaxOxsTagAttributes, kMaxOxsTagBytes,
// kMaxOxsDepth (oxs_format.h), every number a number, no document type
// declaration (so no entity is ever expanded). A file is read in pieces,
// never held whole. Nothing here throws.
#include <span>
#include <string>
#include <vector>

#include "model/design.h"
#include "model/design_file.h"
#include "palette/design_palette.h"

namespace lw {

struct TOxsImportOptions {
    // More colours than a design holds are merged instead of refused.
    bool MergeColours = false;
};

struct TOxsImportResult {
    bool Ok = false;
    std::string Message;            // why it was refused; empty when Ok
    std::vector<std::string> Notes; // what was converted or dropped, one sentence each
    // The chart's colours when it was refused only for having more than a
    // design holds (the caller may offer MergeColours); else 0.
    int Colours = 0;
};

TOxsImportResult ParseOxsBytes(std::span<const uint8_t> bytes, TDesignFileImage& image,
                               const TOxsImportOptions& options = {});
TOxsImportResult ReadOxsFile(const std::string& path, TDesignFileImage& image,
                             const TOxsImportOptions& options = {});

// ReadOxsFile, then ApplyDesignFile (model/design_file.h). The imported
// design has no design file yet: Modified and Untitled are set. The caller
// announces the palette change. On refusal nothing changes.
TOxsImportResult LoadOxs(TDesign& design, TDesignPalette& palette, const std::string& path,
                         const TOxsImportOptions& options = {});

} // namespace lw
