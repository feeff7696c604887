#pragma once
// Operations on the design model that the commands build on. None of them
// shows anything; failures come back as false with a message a person can
// read, and leave the design as it was.
#include <cstdint>
#include <string>
#include <vector>

#include "model/design.h"

namespace lw {

struct TUsedArea {
    int32_t MinX, MinY, MaxX, MaxY; // MaxX < MinX means nothing is drawn
    bool Empty() const { return MaxX < MinX || MaxY < MinY; }
};

// Bounding box of everything drawn, mixing units as the centre marks, the
// info window and the print area expect: cells with a colour or a
// back-stitch mask count by their cell index (x, y); objects by (X, Y) and
// their far edge (X + W, Y + H); back lines by both end grid points; part
// stitches by their cell, knots and beads by half their half-grid point
// (the cell or grid point they lie in or on). An empty
// design gives (DesignWidth, DesignHeight)-(0, 0). ComputeUsedArea only
// computes; GetUsedArea also stores the result in design.Used*.
TUsedArea ComputeUsedArea(const TDesign& design);
TUsedArea GetUsedArea(TDesign& design);

// The cell triangles of each colour index (220 counts; a full cross counts
// two, a half stitch one). Back stitches and objects do not count.
std::vector<int64_t> TrianglesPerColour(const TDesign& design);

// The part and point stitches of one colour, or of the whole design.
struct TExtraCounts {
    int64_t Quarters = 0, Petites = 0, Tents = 0, Knots = 0, Beads = 0;
    int64_t Total() const { return Quarters + Petites + Tents + Knots + Beads; }
    friend bool operator==(const TExtraCounts&, const TExtraCounts&) = default;
};
// Per colour index (220 entries, entry 0 always zero).
std::vector<TExtraCounts> ExtraStitchesPerColour(const TDesign& design);
// The same over cells x0..x1 by y0..y1 (cut to the design): their part
// stitches, and the points on the box's edges or inside it.
std::vector<TExtraCounts> ExtraStitchesPerColour(const TDesign& design, int32_t x0, int32_t y0,
                                                 int32_t x1, int32_t y1);
TExtraCounts CountExtraStitches(const TDesign& design);
// The same for stitches not (yet) in a design, as a design file's image holds
// them: `partGrid` of TPartCell laid out like TDesign::PartGrid for a design
// of width x height (nullptr: none).
std::vector<TExtraCounts> ExtraStitchesPerColour(const TCellArray* partGrid, int32_t width,
                                                 int32_t height, const TPointStitches& knots,
                                                 const TPointStitches& beads);
TExtraCounts CountExtraStitches(const TCellArray* partGrid, int32_t width, int32_t height,
                                const TPointStitches& knots, const TPointStitches& beads);

// The model part of File/New: clears cells and masks (colours, Diagonal,
// mask), frees back lines, objects and the part and point stitches, Modified := false, Untitled :=
// true. Size, title and palette stay.
void ClearDesign(TDesign& design);

// Replaces the grids by empty ones of SizePresets[preset] (content not kept)
// and sets the size. False, with the design unchanged, for an unknown preset
// or when memory for the new grids cannot be had.
bool SetDesignSize(TDesign& design, int preset, std::string* error = nullptr);

// Changes the size to SizePresets[preset], keeping the top-left content that
// fits: new empty grids are made and the cells copied across in memory (no
// file is involved). Back lines are clamped to the new size; knots and beads
// outside it go; objects stay.
// The old grids are kept until the copy is complete, so on any failure
// (unknown preset, memory) the design is left exactly as it was and false is
// returned with the reason in `error`, written to follow "The design size
// could not be changed: ". Modified is not changed. The current size is a
// valid choice and keeps everything.
bool ResizeDesign(TDesign& design, int preset, std::string* error = nullptr);

// Temporary grid file, for code that lays things into the grid and wants the
// cells back afterwards (printing): width, height (int32 little-endian),
// then 4 bytes per cell, y = 0..height-1 outer, x = 0..width-1 inner: Upper,
// Lower, Diagonal, mask — the cell section of the design file.
//
// TempGridPath(): "~~lindwell-PID.tmp" in the user's private folder
// (PrivateTempFolder, model/safe_file.h; never the current folder), or empty
// when there is none. TempGridPath(folder): "~~lindwell.tmp" in that folder.
//
// SaveTempGrid removes an old file of the name (a link is removed, never
// followed), creates the file exclusively (mode 0600) and writes it, every
// write checked; on failure no partial file is left. LoadTempGrid reads the
// whole file first and only then stores every record inside the current size
// (others are discarded; cells the file does not cover keep their content)
// and deletes the file. On failure (missing, short or malformed file, memory)
// the grids are untouched and the file is kept. The overloads without a path
// use TempGridPath().
std::string TempGridPath(const std::string& folder = {});
bool SaveTempGrid(const TDesign& design, const std::string& path, std::string* error = nullptr);
bool LoadTempGrid(TDesign& design, const std::string& path, std::string* error = nullptr);
bool SaveTempGrid(const TDesign& design, std::string* error = nullptr);
bool LoadTempGrid(TDesign& design, std::string* error = nullptr);

} // namespace lw
