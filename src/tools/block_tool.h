#pragma once
// Block selection: the block tool (toolBlock) and the marquee steps it shares
// with the text and bitmap tools, which place objects at the marked cell.
//
// Marquee start (a left press, anywhere): a block already defined has its
// outline taken off the screen (BlockDefined stays set until the release);
// the rectangle starts at the press point with no size.
// Marquee drag (the block tool only, every accepted move: the pointer over a
// design cell in view): the outline runs from the press point to the pointer,
// in raw window pixels; elsewhere it stays where it was last drawn.
// Marquee release: the rectangle is snapped to whole cells (SnapBlockRect:
// the press corner to the grid line at or before it, the other corner to the
// nearest line, at least one cell, one pixel inside the grid lines), drawn in
// black, the block is marked (BlockDefined, Block menu enabled) and BlockRect
// holds it in design pixels.
//
// The outline is a TMarquee owned by the design window (installed by
// RegisterBlockTool through TDesignWindow::SetBlockOutline); the window takes
// it off the screen when the block ends (EndBlock: tool change, scrolling,
// zooming, the Block commands other than Copy) and draws it again at every
// paint while it is shown.
#include <cstdint>

#include "model/design.h"
#include "tools/outline.h"
#include "tools/tool_handler.h"
#include "view/block_menu.h"

namespace lw {

// The block's outline: a TMarquee drawn in black.
class TMarqueeOutline final : public TBlockOutline {
public:
    void SaveRect(TDeviceContext& dc, const TRect& rect) override { Marquee.SaveRect(dc, rect); }
    void DrawRect(TDeviceContext& dc) override;
    void RestoreRect(TDeviceContext& dc) override { Marquee.RestoreRect(dc); }
    bool Shown() const override { return Marquee.Shown(); }

    TMarquee Marquee;
};

// The marquee steps, for the block tool and the object-placing tools.
class TMarqueeSteps {
public:
    // At the left press, with the client point.
    void Start(TMouseDispatch& d, TPoint client);
    // At an accepted move of a block-tool press.
    void Drag(TMouseDispatch& d, TPoint client);
    // At the left release: snaps, draws, marks the block; returns the block's
    // first cell (the pressed cell when the rectangle did not follow the
    // pointer).
    TPoint Release(TMouseDispatch& d);

private:
    TRect drag_{};
};

// toolBlock: the marquee with the drag step; the right button does nothing.
class TBlockTool final : public TToolHandler {
public:
    void LeftPress(TMouseDispatch& d, TPoint p, TPoint client) override;
    void LeftDrag(TMouseDispatch& d, TPoint p, TPoint client) override;
    void LeftRelease(TMouseDispatch& d) override;

    const TMarqueeSteps& Steps() const { return steps_; }

private:
    TMarqueeSteps steps_;
};

// The index of the last design object, in collection order, with X <= cx <=
// X + W and Y <= cy <= Y + H (both ends included, so the column right of an
// object and the row below it count as inside); -1 when there is none.
int32_t ObjectAt(const TDesign& design, int32_t cx, int32_t cy);

// Registers the block tool with the dispatch and gives its design window the
// block's outline.
void RegisterBlockTool(TMouseDispatch& dispatch);

} // namespace lw
