#include "view/block_menu.h"

#include "editing/block_commands.h"
#include "platform/cursor.h"
#include "render/view_state.h"
#include "resources/menu_100.h"
#include "view/command_table.h"
#include "view/design_window.h"
#include "view/to_object_command.h"

namespace lw {
namespace {

// The window pixels of a range of cells with the grid lines around them,
// widened by a cell on each side: back stitches of the neighbours reach over
// the shared grid lines.
TRect CellsWindowRect(const TViewState& v, const TBlockRange& r) {
    return TRect{v.WindowX(r.X1), v.WindowY(r.Y1), v.WindowX(r.X2 + 1) + 1, v.WindowY(r.Y2 + 1) + 1}
        .Inflate(v.CellWidth, v.CellHeight);
}

// CurrentColour as a palette index.
uint8_t FillColour(TDesignWindow& w) {
    const int colour = w.Palette().CurrentColour;
    return uint8_t(colour < 0 ? 0 : colour > 219 ? 219 : colour);
}

void Copy(TDesignWindow& w) {
    if (!w.BlockDefined || w.OutOfMemory != 0) return;
    TWaitCursor wait;
    const TBlockResult result = w.BlockBuffer().Copy(w.Design(), BlockCellsOf(w));
    if (result == TBlockResult::NoMemory) w.ShowOutOfMemory();
    if (result == TBlockResult::Done) w.Design().Modified = true;
    // The block stays: Paste follows what the buffer now holds.
    w.EnableMenuItem(cmBlockPaste, !w.BlockBuffer().IsEmpty());
}

void Paste(TDesignWindow& w) {
    if (!w.BlockDefined) return;
    TWaitCursor wait;
    const TBlockRange cells = ClipToDesign(BlockCellsOf(w), w.Design());
    w.EndBlock();
    if (!cells.IsEmpty() && PasteBlock(w.BlockBuffer(), w.Design(), w.UndoManager(), cells.X1,
                                       cells.Y1) == TBlockResult::NoMemory)
        w.ShowOutOfMemory(); // nothing was pasted
    w.Invalidate(true);
}

// Delete and Fill: the passes, then the block's cells repainted.
template <class Pass> void BlockPasses(TDesignWindow& w, Pass&& pass) {
    if (!w.BlockDefined) return;
    TWaitCursor wait;
    const TBlockRange cells = ClipToDesign(BlockCellsOf(w), w.Design());
    w.EndBlock();
    if (cells.IsEmpty()) return;
    pass(cells);
    w.Invalidate(CellsWindowRect(w.View(), cells), true);
    w.RedrawCentreMarks();
}

void Transform(TDesignWindow& w, TBlockTransform t) {
    if (!w.BlockDefined) return;
    TWaitCursor wait;
    const TBlockResult result = TransformBlock(w.Design(), w.UndoManager(), BlockCellsOf(w), t);
    if (result == TBlockResult::NoMemory) {
        // Nothing changed; the block stays marked.
        w.ShowOutOfMemory();
        return;
    }
    w.EndBlock();
    w.Invalidate(true);
}

} // namespace

TBlockView BlockViewOf(const TViewState& v) {
    return {v.CellWidth, v.CellHeight, v.GridMargin, v.XPos, v.YPos};
}

TBlockRange BlockCellsOf(TDesignWindow& w) {
    const TViewState& v = w.View();
    return BlockCells(w.BlockRect, v.CellWidth, v.CellHeight);
}

void SetBlockMenu(TDesignWindow& w, bool defined) {
    for (int32_t command = cmBlockCut; command <= cmBlockToObject; ++command)
        w.EnableMenuItem(command, defined);
    if (defined && w.BlockBuffer().IsEmpty()) w.EnableMenuItem(cmBlockPaste, false);
}

void MarkBlock(TDesignWindow& w) {
    w.BlockDefined = true;
    SetBlockMenu(w, true);
}

void RunBlockCommand(TDesignWindow& w, int32_t command) {
    switch (command) {
    case cmBlockCut:
        // Exactly Copy, then Delete: a failed Copy still deletes.
        w.Command(cmBlockCopy);
        w.Command(cmBlockDelete);
        break;
    case cmBlockCopy:
        Copy(w);
        break;
    case cmBlockPaste:
        Paste(w);
        break;
    case cmBlockDelete:
        BlockPasses(
            w, [&](const TBlockRange& cells) { DeleteBlock(w.Design(), w.UndoManager(), cells); });
        break;
    case cmBlockFill:
        BlockPasses(w, [&](const TBlockRange& cells) {
            FillBlock(w.Design(), w.UndoManager(), cells, FillColour(w));
        });
        break;
    case cmBlockRotate:
        Transform(w, TBlockTransform::Rotate90);
        break;
    case cmBlockReflectX:
        Transform(w, TBlockTransform::ReflectX);
        break;
    case cmBlockReflectY:
        Transform(w, TBlockTransform::ReflectY);
        break;
    case cmBlockToObject:
        ToObjectCommand(w);
        break;
    default:
        break;
    }
}

void AddBlockCommands(TCommandTable& table) {
    table.Add({CommandRow(cmBlockDefine,
                          [](TDesignWindow& window) {
                              window.DropSelection();
                              window.SelectTool(kBlockTool);
                          }),
               {cmBlockCut, cmBlockToObject, RunBlockCommand}});
}

} // namespace lw
