#pragma once
// The drawing of the design grid: one renderer for the design window's paint,
// lindwell-tool render and the printed chart. It knows no window: it takes the
// design, the palette, the view state, the cell images and a device context.
//
// Coordinates: everything is drawn in window coordinates, cell (x, y) having
// its top-left grid point at (view.WindowX(x), view.WindowY(y)), i.e. with the
// scroll position (XPos, YPos) applied; the device context's origin (normally
// 0, 0) is honoured on top of that. The colours come from the context's colour
// table: thin grid lines in palette entry 219, every tenth line and back
// stitches in black, cells from the cell images.
#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/raster/device_context.h"
#include "render/cell_images.h"
#include "render/view_state.h"

namespace lw {

class TDesign;
class TDesignPalette;

// An inclusive range of cells. Empty when a last index is below its first.
struct TCellRange {
    int32_t FirstColumn = 0, FirstRow = 0, LastColumn = -1, LastRow = -1;
    bool Empty() const { return LastColumn < FirstColumn || LastRow < FirstRow; }
    bool operator==(const TCellRange&) const = default;
};

// What the paint draws that belongs to other parts of the program. Each is
// called with the paint's context (clipped to the paint rectangle, window
// coordinates); an empty function draws nothing.
struct TPaintHooks {
    // The design objects overlapping `cells` (drawn after the cells).
    std::function<void(TDeviceContext& dc, const TCellRange& cells)> DrawObjects;
    // All back lines (drawn after the objects).
    std::function<void(TDeviceContext& dc)> DrawBackLines;
};

// Width of a back-stitch stroke: a sixth of the cell, at least 1. The
// smaller cell side is used so that strokes of wide, flat cells (aspect
// ratios above 1) stay inside their cell.
int32_t BackStitchPenWidth(const TViewState& view);

class TGridPainter {
public:
    // All references must outlive the painter.
    // The paint changes neither the design nor the view: the centre marks are
    // moved beforehand (UpdateCentreMarks, centre_marks.h). Only the cell
    // images' stores and the painter's own tables change.
    TGridPainter(const TDesign& design, const TDesignPalette& palette, const TViewState& view,
                 TCellImages& cells);

    TPaintHooks Hooks;

    // The cells whose pixels the paint rectangle (window pixels, right and
    // bottom exclusive) touches, clamped to the design.
    TCellRange CellRangeFor(const TRect& paint) const;
    // The same range widened by one cell on each side before clamping: the
    // grid lines to draw.
    TCellRange GridRangeFor(const TRect& paint) const;

    // The paint of the design window for a paint rectangle in window pixels:
    // grid lines (when GridVisible), every cell of the range with its back
    // stitches, then Hooks.DrawObjects and Hooks.DrawBackLines, then the
    // centre marks where they are (unless MouseBusy), then the frame of
    // SelectedObject. Draws only inside the paint rectangle. Does not erase
    // the background (see EraseBackground). The window does the rest of its paint around it:
    // first-paint initialisation, title, cursors, the palette and tool window
    // placement and the block marquee. The context's state is restored.
    void Paint(TDeviceContext& dc, const TRect& paint);

    // The grid lines of an (already widened) range: vertical lines at the
    // column boundaries FirstColumn..LastColumn + 1 from the top of the design
    // to the bottom of LastRow, horizontal lines at the row boundaries
    // FirstRow..LastRow + 1 from the left window strip to the right of
    // LastColumn; boundaries that are multiples of 10 black, the others in
    // entry 219. Drawn as 1-pixel lines, end points excluded.
    void DrawGridLines(TDeviceContext& dc, const TCellRange& lines);

    // One cell's stitches on its face (one pixel inside its grid lines):
    // nothing for an empty cell; the cell image otherwise; in symbol view the
    // symbol of UpperColour's entry on a square of side min(CellWidth,
    // CellHeight) - 1, nothing when UpperColour is 0.
    void DrawCell(TDeviceContext& dc, int32_t x, int32_t y);
    // One cell's back-stitch strokes, black, of BackStitchPenWidth.
    void DrawBackStitches(TDeviceContext& dc, int32_t x, int32_t y);

    // Fills the whole target with the fabric colour (entry 0), as the design
    // window erases its background.
    static void EraseBackground(TDeviceContext& dc);

    const TDesign& Design() const { return design_; }
    const TViewState& View() const { return view_; }
    TCellImages& Cells() { return cells_; }

private:
    struct TSpan {
        int32_t Dy, X0, X1; // pixels (X0..X1-1, Dy) relative to the cell's corner
    };
    struct TSpanOffset {
        ptrdiff_t Offset; // from the cell's corner pixel in the screen
        int32_t Length;
    };
    struct TStamp {
        std::vector<TSpan> Spans;
        TRect Bounds; // relative to the cell's corner
        // The spans for the current paint's screen: spanOffsets_[First..End).
        uint32_t First = 0, End = 0;
    };
    // Device rows and columns where the grid lines leave the vertical lines
    // to the cells: the inner cells of narrow faces write the grid pixel
    // right of each face row together with the row.
    struct TGridSkip {
        int32_t Top = 0, Bottom = 0;  // rows Top..Bottom-1
        int32_t Left = 0, Right = -1; // the lines at Left..Right
    };
    // What the paint of a cell range does where.
    struct TCellPlan {
        TCellRange Range;
        // The cells drawn without clipping: their faces, strokes and (with
        // FusedGrid) right grid pixels lie inside the clip. The others of
        // Range are drawn clipped one by one.
        TCellRange Inner;
        bool FusedGrid = false;
        TGridSkip Skip; // empty without FusedGrid
    };
    struct TCellLoop;
    TCellPlan PlanCells(const TDeviceContext& dc, const TCellRange& range);
    void DrawGridLinesAround(TDeviceContext& dc, const TCellRange& lines, const TGridSkip& skip);
    void BuildStamps();
    void DrawBackStitchStrokes(TDeviceContext& dc, int32_t left, int32_t top, uint8_t mask);
    void PaintCells(TDeviceContext& dc, const TCellPlan& plan);
    template <int kFaceW, int kFaceH, bool kSymbols>
    void PaintInner(const TCellLoop loop, const TCellRange inner);
    template <int kCellW, int kFaceH>
    void PaintInnerUnits(const TCellLoop loop, const TCellRange inner);
    void PaintInnerPairs(const TCellLoop loop, const TCellRange inner, bool fused);
    void PaintInnerPairsByRule(const TCellLoop loop, const TCellRange inner, bool fused);
    void PaintEdgeCell(const TCellLoop& loop, int32_t x, int32_t y);
    const uint8_t* LookupFace(const TCellLoop& loop, uint32_t value, int32_t x, int32_t y);
    const uint8_t* SlowFace(const TCellLoop& loop, uint32_t value, int32_t x, int32_t y);
    const uint8_t* SymbolFace(const TCellLoop& loop, uint8_t upper);
    const uint64_t* MakeTile(const uint8_t* face, int32_t faceW, int32_t faceH);
    void CheckGeneration();
    static void CopyFaceClipped(const TCellLoop& loop, const uint8_t* pixels, int32_t stride,
                                int32_t x, int32_t y);
    int SymbolNumber(uint8_t colour) const;

    const TDesign& design_;
    const TDesignPalette& palette_;
    const TViewState& view_;
    TCellImages& cells_;

    // Everything below that is derived from kept faces is valid for one face
    // generation of the cell images (CheckGeneration).
    uint32_t generation_ = 0;
    bool haveGeneration_ = false;
    // Faces of cells of two colours, by the cell's three bytes: a small
    // direct-mapped table.
    struct TFaceHashSlot {
        uint32_t Key;
        const uint8_t* Face;
    };
    std::vector<TFaceHashSlot> faceHash_;
    // Symbol view: the stretched symbol of each upper colour, resolved on
    // first use in a paint (symbolKnown_).
    std::array<const uint8_t*, 256> symbolFaces_{};
    std::array<bool, 256> symbolKnown_{};
    // The face (or, for the unit loop, the tile) of every cell value met,
    // indexed by upper + 256 * lower + 65536 * (diagonal != 0); nullptr when
    // not known yet, NoFace() for none.
    static constexpr size_t kFaceKeys = size_t{2} << 16;
    static const uint8_t* NoFace() {
        static const uint8_t none = 0;
        return &none;
    }
    std::vector<const void*> byKey_;
    bool byKeyTiles_ = false;
    // Tiles: a face as one 8-byte word per row, the face pixels in the
    // first FaceW bytes and 0 after them, for writing a face row and the
    // grid pixel right of it in one store. In blocks that never move.
    std::vector<std::unique_ptr<uint64_t[]>> tileBlocks_;
    size_t tileBlockUsed_ = 0;
    // 2 x 2 cells: the face pixel and the grid pixel right of it are one
    // pair of bytes. facePairs_ holds the face pair of every cell value by
    // the same index as byKey_: the face pixel, then 0; 0 and 0xFF for no
    // face; 0 and 1 while not known yet. The paint gathers a band's pairs
    // and stroke masks into rows (rowPairs_) and draws each row of them four
    // cells to a word.
    std::vector<uint16_t> facePairs_;
    std::vector<uint16_t> rowPairs_, linePairs_;
    // 2 x 2 cells whose face pixel always shows the colour of the triangle
    // it lies in (TCellImages::KeepsStitchColour): which colour that is for
    // each diagonal, and which stroke bits reach the face pixel and the grid
    // pixel right of it. Such cells are drawn from their values alone, many
    // at a time, without faces (PaintInnerPairsByRule).
    struct TPairRule {
        bool Valid = false;
        bool FallingUpper = false, RisingUpper = false; // diagonal 0 / other
        uint8_t FaceBits = 0, LineBits = 0;
    };
    const TPairRule& PairRule();
    TPairRule pairRule_;
    bool pairRuleKnown_ = false;
    std::vector<uint32_t> rowValues_; // a band's cell values in rows
    std::vector<uint8_t> rowMasks_;   // and their back-stitch masks

    // The strokes of each back-stitch mask at the stamps' cell size.
    std::array<TStamp, 16> stamps_;
    std::vector<TSpanOffset> spanOffsets_;
    TRect stampUnion_; // all stamps' pixels, relative to the corner
    // Narrow cells whose strokes stay on their face and the grid pixels
    // right of it: each stamp as one 8-byte mask per face row (cell rows
    // 1..CellHeight-1), its bytes for the cell's columns 1..8, set where a
    // stroke is. Empty otherwise.
    std::vector<uint64_t> rowStamps_; // [mask * (CellHeight - 1) + row]
    int32_t stampWidth_ = 0, stampHeight_ = 0;
};

} // namespace lw
