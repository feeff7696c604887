#pragma once
// The paint's cell kernels and what they share: internal to the renderer.
//
// TGridPainter::Paint draws the grid lines, then hands the cells of the
// paint rectangle to kernels. The cells whose faces and strokes may cross
// the clip ("edge cells") are drawn one by one, clipped (PaintEdgeCell);
// the others ("inner cells") go to one kernel, chosen once per paint by
// name from kKernels: the first whose Fits accepts the paint. Every kernel
// draws the same pixels as the reference painter (reference_painter.h);
// they differ only in how many cells they handle per store.
//
// What the kernels look up is kept in TPaintTables, owned by the painter:
// the back-stitch stamps of the cell size, and TFaceCache, the faces of
// the cell values met, valid for one face generation of the cell images.
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/raster/device_context.h"
#include "render/cell_images.h"
#include "render/extra_stamps.h"
#include "render/grid_painter.h"
#include "render/paint_rows.h"

namespace lw::paint_detail {

// The back-stitch strokes of each mask at one cell size, drawn once with the
// device's own line rules.
struct TStamps {
    struct TSpan {
        int32_t Dy, X0, X1; // pixels (X0..X1-1, Dy) relative to the cell's corner
    };
    struct TStamp {
        std::vector<TSpan> Spans;
        TRect Bounds; // relative to the cell's corner
    };
    // Remakes everything for this cell size unless it is the current one.
    // Without memory it throws and leaves the stamps of no size.
    void Build(const TViewState& view);

    int32_t CellW = 0, CellH = 0;
    int32_t PenWidth = 1; // BackStitchPenWidth at this size
    std::array<TStamp, 16> Masks;
    TRect Union; // every stamp's pixels, relative to the corner
    // Narrow cells whose strokes stay on their face and the grid pixels right
    // of it: each stamp as one 8-byte mask per face row (cell rows
    // 1..CellH-1), its bytes for the cell's columns 1..8, set where a stroke
    // is. Empty otherwise.
    std::vector<uint64_t> Rows; // [mask * (CellH - 1) + row]

private:
    void Make(const TViewState& view);
};

// The strokes of `mask` in the cell whose grid square starts at (left, top),
// in the context's pen colour, p pixels wide.
void BackStitchStrokes(TDeviceContext& dc, int32_t left, int32_t top, int32_t cellW, int32_t cellH,
                       int32_t p, uint8_t mask);

// 2 x 2 cells whose face pixel always shows the colour of the triangle it
// lies in (TCellImages::KeepsStitchColour): which colour that is for each
// diagonal, and which stroke bits reach the face pixel and the grid pixel
// right of it. Such cells are drawn from their values alone.
struct TPairRule {
    bool Valid = false;
    bool FallingUpper = false, RisingUpper = false; // diagonal 0 / other
    uint8_t FaceBits = 0, LineBits = 0;
};

// The faces of the cell values met, in typed tables by FaceKey, each made
// on first use after a clear, with its own named "not known yet" and "no
// face" values. Everything is cleared when the cell images' face generation
// changes (Follow), the symbols at every paint (their numbers live in the
// palette).
class TFaceCache {
public:
    static constexpr size_t kKeys = size_t{2} << 16;
    static constexpr uint32_t kFullEmpty = 0, kRisingEmpty = uint32_t(kKeys / 2);

    // Faces: a face's pixels (stride FaceW), nullptr while not known,
    // NoFace() for none.
    static const uint8_t* NoFace();
    static constexpr const uint8_t* kUnknownFace = nullptr;
    // Tiles (the narrow kernels): a face as one 8-byte word per row, the face
    // pixels in its first FaceW bytes and 0 after them.
    static const uint64_t* NoTile();
    static constexpr const uint64_t* kUnknownTile = nullptr;
    // Pairs (2 x 2 cells): the face pixel and 0, or these two.
    static uint16_t UnknownPair() { return BytePair(0, 1); }
    static uint16_t NoPair() { return BytePair(0, 0xFF); }

    void Follow(uint32_t faceGeneration);
    void BeginPaint() { symbolKnown_.fill(false); }

    const uint8_t** Faces() { return Made(faces_, kUnknownFace, NoFace()); }
    const uint64_t** Tiles() { return Made(tiles_, kUnknownTile, NoTile()); }
    uint16_t* Pairs() { return Made(pairs_, UnknownPair(), NoPair()); }
    // A tile of a face, kept until the next clear.
    const uint64_t* MakeTile(const uint8_t* face, int32_t faceW, int32_t faceH);

    // Two-colour cells, which the small face table of the cell images does not
    // hold: a small direct-mapped table by the cell's three bytes.
    const uint8_t* TwoColour(uint32_t value) const; // kUnknownFace when not kept
    void KeepTwoColour(uint32_t value, const uint8_t* face);
    // The stretched symbol of an upper colour, once per paint.
    const uint8_t** SymbolSlot(uint8_t upper, bool* known);

    bool PairRuleKnown = false;
    TPairRule PairRule;

private:
    template <class T> static T* Made(std::vector<T>& table, T unknown, T none) {
        if (table.empty()) {
            table.assign(kKeys, unknown);
            table[kFullEmpty] = table[kRisingEmpty] = none;
        }
        return table.data();
    }
    bool haveGeneration_ = false;
    uint32_t generation_ = 0;
    std::vector<const uint8_t*> faces_;
    std::vector<const uint64_t*> tiles_;
    std::vector<uint16_t> pairs_;
    std::vector<std::unique_ptr<uint64_t[]>> tileBlocks_;
    size_t tileBlockUsed_ = 0;
    struct TTwoColour {
        uint32_t Key;
        const uint8_t* Face;
    };
    std::vector<TTwoColour> twoColour_;
    std::array<const uint8_t*, 256> symbols_{};
    std::array<bool, 256> symbolKnown_{};
};

// What the painter keeps between paints, and the kernels' scratch rows.
struct TPaintTables {
    TStamps Stamps;
    TExtraStamps Extras; // part stitches, knots and beads
    TFaceCache Faces;
    // A band's rows of face pairs and stroke masks, line pixels, cell values
    // and masks (the 2 x 2 kernels).
    std::vector<uint16_t> RowPairs, LinePairs;
    std::vector<uint32_t> RowValues;
    std::vector<uint8_t> RowMasks;
    // Stamp spans as screen offsets for the current paint's stride.
    struct TSpanOffset {
        ptrdiff_t Offset; // from the cell's corner pixel in the screen
        int32_t Length;
    };
    std::vector<TSpanOffset> SpanOffsets;
    std::array<uint32_t, 17> SpanStarts{}; // mask m: SpanOffsets[SpanStarts[m]..[m + 1])
    const char* LastKernel = "";
};

// Everything a kernel reads, gathered in one value that each kernel takes
// by value (its own copy): the stores into the screen may alias any byte, so
// whatever is read through a reference or a member would be read again after
// each of them.
struct TCellLoop {
    TDeviceContext* Dc;
    TGridPainter* Painter; // for the clipped strokes of edge cells
    TCellImages* Cells;
    TPaintTables* Tables;
    const TDesignPalette* Palette;
    TRect Clip;
    uint8_t* Screen;
    ptrdiff_t Stride;
    const uint8_t* StitchBase; // cell (x, y) at StitchBase + 4 * (x * Column + y)
    const uint8_t* BackBase;   // mask (x, y) at BackBase + x * BackColumn + y
    size_t Column, BackColumn;
    int32_t Left0, Top0; // device position of cell (0, 0)'s corner
    int32_t CellW, CellH, FaceW, FaceH;
    uint8_t Black, Thin; // back stitches and bold grid lines; thin grid lines
    bool Symbols;
    bool FusedGrid; // the inner cells write the grid pixel right of each face row

    uint8_t* Corner(int32_t x, int32_t y) const {
        return Screen + static_cast<ptrdiff_t>(Top0 + y * CellH) * Stride + Left0 + x * CellW;
    }
    uint32_t Cell(int32_t x, int32_t y) const {
        uint32_t v;
        std::memcpy(&v, StitchBase + 4 * (static_cast<size_t>(x) * Column + y), 4);
        return v;
    }
    uint8_t Mask(int32_t x, int32_t y) const {
        return BackBase[static_cast<size_t>(x) * BackColumn + y];
    }
    // The cells and masks of column x + kPrefetchColumns, rows from..from+n-1,
    // asked for early: the next columns lie far apart in memory.
    void Prefetch(int32_t x, int32_t lastColumn, int32_t from, int32_t n) const {
        if (x + kPrefetchColumns > lastColumn) return;
        const size_t ahead = static_cast<size_t>(x + kPrefetchColumns);
        const uint8_t* cells = StitchBase + 4 * (ahead * Column + from);
        for (int32_t b = 0; b < 4 * n; b += 64)
            __builtin_prefetch(cells + b);
        __builtin_prefetch(BackBase + ahead * BackColumn + from);
    }
    // The pixel of the grid line at column boundary i.
    uint8_t LinePixel(int32_t i) const { return i % 10 == 0 ? Black : Thin; }
    // The strokes of a mask from the stamps' spans, the table read once
    // before the stores (which may alias it).
    void Strokes(uint8_t* corner, uint8_t mask) const {
        const TPaintTables& t = *Tables;
        const TPaintTables::TSpanOffset* const spans = t.SpanOffsets.data();
        const uint32_t end = t.SpanStarts[(mask & 15) + 1];
        for (uint32_t i = t.SpanStarts[mask & 15]; i < end; ++i)
            FillRow(corner + spans[i].Offset, Black, spans[i].Length);
    }
};

// The face a cell shows (stride FaceW), or nullptr for none. A face the cell
// images cannot keep is drawn at once (clipped) and nullptr returned.
const uint8_t* LookupFace(const TCellLoop& loop, uint32_t value, int32_t x, int32_t y);
// A cell whose face or strokes may cross the clip: everything clipped.
void PaintEdgeCell(const TCellLoop& loop, int32_t x, int32_t y);
// The pair rule of the current cell images, worked out once per generation.
const TPairRule& PairRuleOf(const TCellLoop& loop);

// The kernels: each draws the faces and strokes of the inner cells.
using TKernelPaint = void (*)(TCellLoop loop, TCellRange inner);
struct TKernel {
    const char* Name;
    bool (*Fits)(const TCellLoop& loop);
    TKernelPaint Paint;
};
// Any face size, and the symbols (kernel_faces.cpp).
void PaintFaces(TCellLoop loop, TCellRange inner);
// Narrow cells with the grid written with the faces, one kernel per cell
// width (kernel_units.cpp).
void PaintUnits2(TCellLoop loop, TCellRange inner);
void PaintUnits4(TCellLoop loop, TCellRange inner);
void PaintUnits6(TCellLoop loop, TCellRange inner);
void PaintUnits8(TCellLoop loop, TCellRange inner);
// 2 x 2 cells, four to a word by table, or eight to a word by the pair rule
// where the machine has SSE2 (kernel_pairs.cpp).
void PaintPairs(TCellLoop loop, TCellRange inner);
void PaintPairsByRule(TCellLoop loop, TCellRange inner);
bool PairsByRuleFit(const TCellLoop& loop);

// The first kernel that fits the paint.
const TKernel& ChooseKernel(const TCellLoop& loop);

} // namespace lw::paint_detail
