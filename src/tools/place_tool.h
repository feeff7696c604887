#pragma once
// TPlaceTool: the steps of the tools that put one stitch at a place of their
// own (a quarter, a cell's diagonal, a half-grid point; TPointKind in
// mouse_dispatch.h): a left press and a left stroke's steps put it, a right
// press and a right stroke's steps erase it, a press away from any place of
// the design does nothing. The dispatch has mapped the pointer to the
// tool's place, opened the stroke's undo group and walked a quick drag.
#include "tools/mouse_dispatch.h"

namespace lw {

class TPlaceTool : public TToolHandler {
public:
    void LeftPress(TMouseDispatch& d, TPoint p, TPoint) override {
        if (d.Accepts(p)) Put(d, p);
    }
    void RightPress(TMouseDispatch& d, TPoint p, TPoint) override {
        if (d.Accepts(p)) Erase(d, p);
    }
    void Step(TMouseDispatch& d, TPoint p, TPoint) override {
        if (d.EraseMode())
            Erase(d, p);
        else
            Put(d, p);
    }

protected:
    // The stitch in the current colour at the accepted place p.
    virtual void Put(TMouseDispatch& d, TPoint p) = 0;
    // The tool's own stitch at p taken away.
    virtual void Erase(TMouseDispatch& d, TPoint p) = 0;
};

} // namespace lw
