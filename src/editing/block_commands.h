#pragma once
// The Block menu's changes to the design: Paste, Delete, Fill, Rotate 90,
// Reflect X and Reflect Y (Copy is TBlockBuffer::Copy, Cut is Copy then
// Delete). They work on the stitch cells, back-stitch masks and part
// stitches of a block of cells and on the knots and beads of its closed
// rectangle (HalfPointsOf: its boundary points too); back lines and objects
// are never changed. The screen, the
// marquee, the wait cursor and the menu are the design window's
// (view/block_menu.h).
//
// Every change is recorded in the undo manager just before it is made; a
// null manager records nothing. A block is first clipped to the design's
// cells (ClipToDesign): a block that lies partly outside the design (one
// dragged over the margin, or kept across Open of a smaller design) works on
// the cells it holds, and one that holds none does nothing (Nothing). Every
// command that changes the design sets Modified.
#include <cstdint>

#include "editing/block_buffer.h"
#include "editing/undo_manager.h"
#include "model/design.h"
#include "platform/raster/geometry.h"

namespace lw {

// Paste: one undo group (BeginGroup), then every TBlockCell in buffer order
// is written to (x0 + DX, y0 + DY) (its colours and diagonal, RecordCell
// first), then every TBlockMask the same way (RecordFlags first). Cells that
// fall outside the design are skipped; nothing else limits the pasted area,
// so a buffer larger than the block is written whole. Target masks whose
// source mask was 0 are left as they were. Then, in the same group, the
// part stitches of every target cell inside the design become the buffer's
// (emptied where the buffer has none, as the colours are overwritten), and
// the buffer's knots and beads are put at their points (2 * x0, 2 * y0 plus
// their offsets) inside the design; the target's other knots and beads stay,
// as its masks do. Nothing when the buffer is empty. NoMemory (nothing
// changed, nothing recorded): the part grid or room for the points could
// not be had.
TBlockResult PasteBlock(const TBlockBuffer& buffer, TDesign& design, TUndoManager* undo, int32_t x0,
                        int32_t y0);

// The block pass shared by Delete and Fill: one undo group, then for each
// row and, within it, each column of the range: with a palette index 0..219
// RecordCell and both colours := value (Diagonal unchanged); with -1
// RecordFlags and the mask := 0. Other values do nothing.
TBlockResult BlockPass(TDesign& design, TUndoManager* undo, const TBlockRange& block,
                       int32_t value);

// Delete: the pass with 0 (cells emptied) and the block's part stitches
// emptied, then the pass with -1 (masks cleared) and the knots and beads of
// the block's closed rectangle taken away: two undo groups, so that undoing
// a Delete takes two Undos. Diagonal stays as it was.
TBlockResult DeleteBlock(TDesign& design, TUndoManager* undo, const TBlockRange& block);

// Fill: the pass with `colour`: every cell fully in that colour, Diagonal and
// masks unchanged. Like the cross-stitch tools it works on the cells'
// triangles only: part stitches, knots and beads stay.
TBlockResult FillBlock(TDesign& design, TUndoManager* undo, const TBlockRange& block,
                       uint8_t colour);

// ---- Rotate and reflect -------------------------------------------------------
enum class TBlockTransform : uint8_t {
    Rotate90, // a quarter turn clockwise, the result's top-left on the block's
    ReflectX, // mirrored top to bottom
    ReflectY, // mirrored left to right
};

// Where the cell (x, y) of the block x1..x2, y1..y2 goes:
//   Rotate90  (x1 + (y2 - y), y1 + (x - x1))
//   ReflectX  (x, y1 + y2 - y)
//   ReflectY  (x1 + x2 - x, y)
TPoint TransformTarget(TBlockTransform t, const TBlockRange& block, int32_t x, int32_t y);

// The cell as it looks after the transform (u, l, d: its colours and
// diagonal): its triangles turn with it.
//   Rotate90  d != 0: (u, l, 0);  d = 0: (l, u, 1)
//   ReflectX  (l, u, d = 0 ? 1 : 0)
//   ReflectY  (u, l, d = 0 ? 1 : 0)
TStitchCell TransformCell(TBlockTransform t, const TStitchCell& cell);

// A cell's part stitches after the transform: each quarter's stitch goes to
// the quarter it turns into (QuarterTurnedClockwise, QuarterMirroredTopBottom
// for Reflect X, QuarterMirroredLeftRight for Reflect Y), petite or not, and
// every transform swaps the two tent diagonals.
TPartCell TransformPart(TBlockTransform t, const TPartCell& cell);

// Where half-grid point (x, y) of the block's closed rectangle goes, the
// cell formulas above on the half grid (h = HalfPointsOf(block)):
//   Rotate90  (h.X1 + (h.Y2 - y), h.Y1 + (x - h.X1))
//   ReflectX  (x, h.Y1 + h.Y2 - y)
//   ReflectY  (h.X1 + h.X2 - x, y)
THalfPoint TransformPoint(TBlockTransform t, const TBlockRange& block, int32_t x, int32_t y);

// Transforms the block in place as one undo group:
//  1. BeginGroup.
//  2. Every cell of the block (rows top to bottom, each left to right) is
//     taken with its target, its mask too; then each is recorded and its
//     colours set to 0 (Diagonal kept).
//  3. Each taken cell, in the same order, is written transformed to its
//     target (RecordCell first); targets outside the design are dropped.
//  4. Each taken mask, in the same order and with the same bounds test: the
//     target's mask is recorded and set to 0, then each stroke is added where
//     it lands, each addition recorded first:
//        source   Rotate90             ReflectX             ReflectY
//        bsTop    bsLeft of (x'+1,y')  bsTop of (x',y'+1)   bsTop
//        bsLeft   bsTop                bsLeft               bsLeft of (x'+1,y')
//        bsFall   bsRise               bsRise               bsRise
//        bsRise   bsFall               bsFall               bsFall
//     (a stroke on the right or bottom edge belongs to the neighbour cell; it
//     is dropped when that cell is outside the design). In this order a
//     neighbour that receives a stroke has already been cleared and written.
// So a block of C columns by R rows that is not square, rotated, fills R
// columns by C rows from its top-left cell and leaves its other cells empty,
// with their masks; strokes on the block's right and bottom boundary belong to cells
// outside it and stay, those on its left and top boundary move.
//  5. The part stitches: every source cell's emptied, then every target in
//     the design given TransformPart of its source's (so the turned area is
//     overwritten, as with the cells).
//  6. The knots and beads: those on the block's closed rectangle and on the
//     closed rectangle of the turned area are taken away, then each of the
//     block's is put at TransformPoint of its point, dropped outside the
//     design.
//
// The cells are taken into one working array (8 bytes a cell: colours,
// diagonal, mask, target) rather than a list of items per cell, and the block
// is read (and a reflection done) on a row-major copy of its cells, which the
// row order of the steps walks straight through; the records and the result
// are those of the steps above.
//
// NoMemory: the working memory (the part stitches and points taken too)
// could not be had. It is all had before
// anything changes, so the design is then as it was (the group's separator is
// all that was recorded), never left with cells emptied half-way.
TBlockResult TransformBlock(TDesign& design, TUndoManager* undo, const TBlockRange& block,
                            TBlockTransform t);

inline TBlockResult RotateBlock(TDesign& design, TUndoManager* undo, const TBlockRange& block) {
    return TransformBlock(design, undo, block, TBlockTransform::Rotate90);
}
// Reflect Y (left to right) when `y`, else Reflect X (top to bottom).
inline TBlockResult ReflectBlock(TDesign& design, TUndoManager* undo, const TBlockRange& block,
                                 bool y) {
    return TransformBlock(design, undo, block,
                          y ? TBlockTransform::ReflectY : TBlockTransform::ReflectX);
}

} // namespace lw
