#pragma once
// The back-stitch tools (toolBackTop, toolBackLeft, toolBackFall,
// toolBackRise) and the back-line tool (toolBackLine).
//
// Back-stitch tools. A left press or left drag step over a design cell
// records the cell's mask and sets the tool's own stroke (BackStitchBit),
// wherever in the cell the pointer lies, then draws the cell's strokes. A
// right press or right drag step, with any of the four, records the mask,
// clears all four strokes and paints the cell's face again from its stitch
// content, which erases the strokes (and the pixel of a rising stroke that
// lies on the grid line right of the face); a cell that had no strokes keeps
// its face, so that objects and back lines over it stay on the screen.
// Modified is set when a mask changes. The dispatch opens the stroke's undo
// group at the press.
//
// Back-line tool. A left press starts CurrentLine at the nearest grid point,
// clamped into the design, in CurrentColour, with no end point yet (X2 = -1).
// Every accepted move during the press moves the end point there and shows
// the line as a one-pixel rubber band (a TMarqueeEdge that saves the pixels
// under it and puts them back on the next move). The release takes the band
// away and, if an end point other than the start was reached, appends the
// line to the design's back lines, records it in a group of its own
// (BeginGroup, RecordBackLine with removed = false), sets Modified and draws
// it; otherwise nothing is made and nothing recorded. A right press deletes
// the first back line, in collection order, that the click hits
// (BackLineAtClient): its window rectangle (enlarged by the pen) is
// invalidated, the removal is recorded in a group of its own (BeginGroup,
// RecordBackLine with removed = true) before the line is removed, and
// Modified is set. At most one line per press.
#include <memory>
#include <optional>

#include "model/design.h"
#include "tools/outline.h"
#include "tools/tool_handler.h"

namespace lw {

class TBackStitchTool : public TToolHandler {
public:
    // `tool` is one of toolBackTop .. toolBackRise.
    explicit TBackStitchTool(int32_t tool);

    void LeftPress(TMouseDispatch& d, TPoint p, TPoint client) override;
    void RightPress(TMouseDispatch& d, TPoint p, TPoint client) override;
    void Step(TMouseDispatch& d, TPoint p, TPoint client) override;

    uint8_t Bit() const { return bit_; }

private:
    void SetStroke(TMouseDispatch& d, TPoint cell);
    void ClearStrokes(TMouseDispatch& d, TPoint cell);

    uint8_t bit_;
};

class TBackLineTool : public TToolHandler {
public:
    void LeftPress(TMouseDispatch& d, TPoint p, TPoint client) override;
    void LeftDrag(TMouseDispatch& d, TPoint p, TPoint client) override;
    void LeftRelease(TMouseDispatch& d) override;
    void RightPress(TMouseDispatch& d, TPoint p, TPoint client) override;

    // The line being drawn, from the press to the release.
    const std::optional<TBackLine>& CurrentLine() const { return currentLine_; }
    const TMarqueeEdge& RubberBand() const { return rubberBand_; }

private:
    std::optional<TBackLine> currentLine_;
    TMarqueeEdge rubberBand_;
};

// Registers the four back-stitch tools and the back-line tool with the
// dispatch, and makes the design window's paint draw the back lines
// (InstallBackLinePainting on its grid painter).
void RegisterBackStitchTools(TMouseDispatch& dispatch);

} // namespace lw
