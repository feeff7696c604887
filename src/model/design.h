#pragma once
// The design as data: the stitch and back-stitch grids, back lines, floating
// objects, size, title and the file flags. One TDesign is the process-wide
// design; the design window owns it (see view/), everything else is handed it.
//
// Coordinates: cell (x, y) is column x from the left, row y from the top;
// grid point (x, y), x in 0..DesignWidth, y in 0..DesignHeight, is the
// top-left corner of cell (x, y). Both grids are (DesignWidth + 1) x
// (DesignHeight + 1) cells indexed At(x, y); the extra column and row stay
// empty and are never drawn, measured or stored. Colours are palette indexes
// 0..219; 0 is the fabric and means no stitch.
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <string>
#include <utility>

#include "model/cell_array.h"
#include "model/fabric.h"
#include "model/huge_collection.h"
#include "model/part_stitches.h"
#include "model/point_stitches.h"
#include "platform/raster/bitmap.h"

namespace lw {

// The four bytes of a stitch-grid element. A cell is two triangles split by
// one diagonal: Diagonal 0 splits top-left to bottom-right (Upper fills the
// upper-right triangle, Lower the lower-left); any other value splits
// top-right to bottom-left (Upper upper-left, Lower lower-right).
struct TStitchCell {
    uint8_t UpperColour;
    uint8_t LowerColour;
    uint8_t Diagonal;
    uint8_t Reserved; // always 0 in memory; the file stores the back-stitch mask here

    // Empty exactly when both colours are 0; Diagonal alone never uses a cell.
    bool IsEmpty() const { return UpperColour == 0 && LowerColour == 0; }
};
static_assert(sizeof(TStitchCell) == 4);

// Back-stitch mask bits: strokes inside one cell. A bottom-edge stroke is the
// bsTop of the cell below, a right-edge stroke the bsLeft of the cell right.
enum : uint8_t { bsTop = 1, bsLeft = 2, bsFall = 4, bsRise = 8 };

// A free back line between two grid points.
struct TBackLine : TCollectionItem {
    TBackLine() = default;
    TBackLine(int16_t x1, int16_t y1, int16_t x2, int16_t y2, uint8_t colour)
        : X1(x1), Y1(y1), X2(x2), Y2(y2), Colour(colour) {}
    int16_t X1 = 0, Y1 = 0, X2 = 0, Y2 = 0;
    uint8_t Colour = 0;

    // From the model's allocation seam (model/memory.h), so that a test's
    // failure plan reaches every place that makes a line. The plain form
    // throws std::bad_alloc, the nothrow form yields nullptr.
    static void* operator new(std::size_t size);
    static void* operator new(std::size_t size, const std::nothrow_t&) noexcept;
    static void operator delete(void* block) noexcept;
};

// The Windows 3.x LOGFONT record as the design file stores it (50 bytes).
struct TLogFont {
    int16_t lfHeight = 0, lfWidth = 0, lfEscapement = 0, lfOrientation = 0, lfWeight = 0;
    uint8_t lfItalic = 0, lfUnderline = 0, lfStrikeOut = 0, lfCharSet = 0;
    uint8_t lfOutPrecision = 0, lfClipPrecision = 0, lfQuality = 0, lfPitchAndFamily = 0;
    char lfFaceName[32] = {};
    friend bool operator==(const TLogFont&, const TLogFont&) = default;
};
inline constexpr int kLogFontFileSize = 50;

enum : uint8_t { kObjectText = 0, kObjectBitmap = 1 };

// A text or picture laid over the grid, placed in whole cells.
struct TDesignObject : TCollectionItem {
    uint8_t Kind = kObjectText;
    TLogFont Font;
    int32_t X = 0, Y = 0, W = 0, H = 0;
    uint8_t Colour = 0;             // palette index of a text object's text
    char Text[31] = {};             // NUL-terminated, at most 30 characters
    std::unique_ptr<TBitmap> Image; // bitmap object's picture, device pixels
    uint8_t Fresh = 1;              // 1 = drawn; cleared while the object tool drags it
    uint16_t ImageCellWidth = 0;    // cell width ScaledImage was made for
    std::unique_ptr<TBitmap> ScaledImage;
    // Set by the undo history when it first records the object (0: never),
    // so that its records know the object from a later one at the same
    // address. Not stored in the file.
    uint64_t UndoStamp = 0;
};

struct TSizePreset {
    int32_t Width;
    int32_t Height;
};
inline constexpr std::array<TSizePreset, 8> SizePresets{{
    {150, 100},
    {100, 150},
    {300, 200},
    {200, 300},
    {600, 400},
    {400, 600},
    {1200, 800},
    {800, 1200},
}};
// The preset with this size, or -1.
int PresetOfSize(int32_t width, int32_t height);

inline constexpr const char* kTempGridFileName = "~~lindwell.tmp";

class TDesign {
public:
    // A design at preset 0 with empty grids and empty collections (limit 0,
    // delta 10), Modified false, Untitled true, an empty title. If memory for
    // these cannot be had the members stay nullptr and IsValid() is false.
    TDesign();

    bool IsValid() const { return StitchGrid && BackGrid && BackLines && DesignObjects; }

    int32_t DesignWidth = 0;
    int32_t DesignHeight = 0;
    int Preset = 0;                                 // index into SizePresets of the current size
    std::unique_ptr<TCellArray> StitchGrid;         // (W + 1) x (H + 1) TStitchCell
    std::unique_ptr<TCellArray> BackGrid;           // (W + 1) x (H + 1) masks
    std::unique_ptr<THugeCollection> BackLines;     // of TBackLine
    std::unique_ptr<THugeCollection> DesignObjects; // of TDesignObject
    bool Modified = false;
    bool Untitled = true;
    char DesignTitle[31] = {};
    // Stored in the file's extension block; kept by New, like the title.
    TFabric Fabric;
    // Quarter, petite and tent stitches (model/part_stitches.h): (W + 1) x
    // (H + 1) TPartCell like StitchGrid, or nullptr while the design has
    // never had one (EnsurePartGrid makes it). Stored in the extension block.
    std::unique_ptr<TCellArray> PartGrid;
    // French knots and beads on half-grid points (model/point_stitches.h).
    TPointStitches Knots;
    TPointStitches Beads;
    // Knots or Beads, by kPointKnot or kPointBead.
    TPointStitches& Points(uint8_t kind) { return kind == kPointKnot ? Knots : Beads; }
    const TPointStitches& Points(uint8_t kind) const { return kind == kPointKnot ? Knots : Beads; }
    // The used area as last computed by GetUsedArea (design_ops.h).
    int32_t UsedMinX = 0, UsedMinY = 0, UsedMaxX = 0, UsedMaxY = 0;

    TStitchCell& Stitch(int32_t x, int32_t y) {
        return *reinterpret_cast<TStitchCell*>(StitchGrid->At(x, y));
    }
    const TStitchCell& Stitch(int32_t x, int32_t y) const {
        return *reinterpret_cast<const TStitchCell*>(std::as_const(*StitchGrid).At(x, y));
    }
    uint8_t& Back(int32_t x, int32_t y) { return *BackGrid->At(x, y); }
    uint8_t Back(int32_t x, int32_t y) const { return *std::as_const(*BackGrid).At(x, y); }
    // Raw columns for hot loops: column x is DesignHeight + 1 consecutive
    // cells, row y of it at index y.
    TStitchCell* StitchColumn(int32_t x) {
        return reinterpret_cast<TStitchCell*>(StitchGrid->At(x, 0));
    }
    const TStitchCell* StitchColumn(int32_t x) const {
        return reinterpret_cast<const TStitchCell*>(std::as_const(*StitchGrid).At(x, 0));
    }
    uint8_t* BackColumn(int32_t x) { return BackGrid->At(x, 0); }
    const uint8_t* BackColumn(int32_t x) const { return std::as_const(*BackGrid).At(x, 0); }
    // Part-stitch column x (DesignHeight + 1 cells), nullptr without a grid.
    TPartCell* PartColumn(int32_t x) {
        return PartGrid ? reinterpret_cast<TPartCell*>(PartGrid->At(x, 0)) : nullptr;
    }
    const TPartCell* PartColumn(int32_t x) const {
        return PartGrid ? reinterpret_cast<const TPartCell*>(std::as_const(*PartGrid).At(x, 0))
                        : nullptr;
    }
    // The part stitches of cell (x, y); an empty cell without a grid.
    TPartCell Part(int32_t x, int32_t y) const { return PartGrid ? PartColumn(x)[y] : TPartCell{}; }
    // Makes PartGrid when there is none; false when memory cannot be had.
    bool EnsurePartGrid();
    // Any quarter, petite, tent, knot or bead.
    bool HasExtraStitches() const;
    bool InHalfGrid(int32_t x, int32_t y) const {
        return x >= 0 && y >= 0 && x <= 2 * DesignWidth && y <= 2 * DesignHeight;
    }
    bool InDesign(int32_t x, int32_t y) const {
        return x >= 0 && y >= 0 && x < DesignWidth && y < DesignHeight;
    }
    TBackLine& BackLineAt(int32_t i) { return *static_cast<TBackLine*>(BackLines->Item(i)); }
    const TBackLine& BackLineAt(int32_t i) const {
        return *static_cast<const TBackLine*>(BackLines->Item(i));
    }
    TDesignObject& ObjectAt(int32_t i) {
        return *static_cast<TDesignObject*>(DesignObjects->Item(i));
    }
    const TDesignObject& ObjectAt(int32_t i) const {
        return *static_cast<const TDesignObject*>(DesignObjects->Item(i));
    }
};

} // namespace lw
