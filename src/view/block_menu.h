#pragma once
// The Block menu of the design window: the state of its items and the
// commands Cut (601), Copy (602), Paste (603), Delete (604), Fill (605),
// Rotate 90 (606), Reflect X (607) and Reflect Y (608), on the block that the
// block tool marks (BlockDefined, BlockRect of the design window). Define
// (600) is the window's own (it selects the block tool); To Object (609)
// is view/to_object_command.h. The changes to the design are the editing
// layer's (editing/block_commands.h); this file adds the window's part: the
// block's end, the wait cursor, the repaint and the menu.
//
// Menu: while a block is defined 601..609 are enabled, except Paste while
// the block buffer is empty; otherwise 601..609 are greyed. 600 is never
// greyed.
//
// Every command except Copy ends the block (EndBlock) and sets Modified; Copy
// keeps it and sets Modified too. Paste, Rotate and Reflect repaint the whole
// window; Delete and Fill repaint the block's cells.
#include <cstdint>

#include "editing/block_buffer.h"
#include "editing/block_geometry.h"
#include "platform/raster/device_context.h"

namespace lw {

class TCommandTable;
class TDesignWindow;

// The block tool's number, which Define selects (tools/tool_handler.h ties it
// to the tools' own numbering).
inline constexpr int32_t kBlockTool = 10;
struct TViewState;

// The block's outline on the design window's screen, drawn one pixel inside
// the grid lines around the block's cells: a pixel-saving outline that can be
// taken away without a repaint. The block tool installs its marquee
// (TDesignWindow::SetBlockOutline); rectangles are corner coordinates in
// window pixels (Right, Bottom inclusive).
class TBlockOutline {
public:
    virtual ~TBlockOutline() = default;
    // Saves the pixels under the outline of `rect` (restoring a shown one
    // first); nothing is drawn yet.
    virtual void SaveRect(TDeviceContext& dc, const TRect& rect) = 0;
    // Draws the saved outline in black; nothing when none is shown.
    virtual void DrawRect(TDeviceContext& dc) = 0;
    // Puts the saved pixels back; the outline is no longer shown.
    virtual void RestoreRect(TDeviceContext& dc) = 0;
    virtual bool Shown() const = 0;
};

// What the block geometry needs of the view.
TBlockView BlockViewOf(const TViewState& view);

// The cells of the window's block (BlockRect in design pixels); meaningful
// while BlockDefined.
TBlockRange BlockCellsOf(TDesignWindow& window);

// Sets BlockDefined and enables the Block menu (Paste only with a non-empty
// block buffer).
void MarkBlock(TDesignWindow& window);
// The Block menu's items 601..609 for a block that is (or is not) defined.
void SetBlockMenu(TDesignWindow& window, bool defined);

// Commands 601..609; other ids do nothing.
void RunBlockCommand(TDesignWindow& window, int32_t command);

// Define (the block tool) and 601..609 as command rows.
void AddBlockCommands(TCommandTable& table);

} // namespace lw
