#pragma once
// A design window with its tools installed, driven through the same handlers
// the Qt host calls (LButtonDown, MouseMove, LButtonUp, ...), at 300 % unless
// a test zooms: cells of 6 x 6 pixels, column 0 at window x 24.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "editing/undo_manager.h"
#include "platform/keys.h"
#include "resources/menu_100.h"
#include "tools/design_tools.h"
#include "tools/mouse_dispatch.h"
#include "tools/tool_handler.h"
#include "view/design_window.h"
#include "view/design_window_fixture.h"

namespace lw::test {

class TToolsDesignWindow : public TDesignWindow {
public:
    TToolsDesignWindow() { InstallTools(*this); }

    // The union of the areas painted since the last ForgetPainted.
    void Paint(TBitmap& screen, const TRect& area) override {
        Painted = Painted.Union(area);
        TDesignWindow::Paint(screen, area);
    }
    void ForgetPainted() { Painted = {}; }
    TRect Painted{};
};

class ToolsTest : public DesignWindowTestBase<TToolsDesignWindow> {
protected:
    void SetUp() override {
        DesignWindowTestBase<TToolsDesignWindow>::SetUp();
        ASSERT_NE(Dispatch(), nullptr);
        Settle();
    }

    TMouseDispatch* Dispatch() { return MouseDispatchOf(W()); }
    TUndoManager& Undo() { return *W().UndoManager(); }

    void Tool(int32_t tool) { W().Command(cmToolFirst + tool); }
    void Colour(int colour) { W().Palette().CurrentColour = static_cast<int16_t>(colour); }

    // The client point in the middle of cell (x, y) as the view shows it now.
    TPoint At(int32_t x, int32_t y) const {
        const TViewState& v = window_->View();
        return {v.WindowX(x) + v.CellWidth / 2, v.WindowY(y) + v.CellHeight / 2};
    }
    void LDown(TPoint p) { W().LButtonDown(p, MK_LBUTTON); }
    void LUp(TPoint p) { W().LButtonUp(p, 0); }
    void RDown(TPoint p) { W().RButtonDown(p, MK_RBUTTON); }
    void RUp(TPoint p) { W().RButtonUp(p, 0); }
    void Move(TPoint p, uint32_t keys = MK_LBUTTON) { W().MouseMove(p, keys); }

    // A press at the first cell, moves through the others, the release at
    // the last, with the left or the right button.
    void Stroke(const std::vector<TPoint>& cells, bool left = true) {
        const TPoint first = At(cells.front().X, cells.front().Y);
        left ? LDown(first) : RDown(first);
        for (size_t i = 1; i < cells.size(); ++i)
            Move(At(cells[i].X, cells[i].Y), left ? MK_LBUTTON : MK_RBUTTON);
        const TPoint last = At(cells.back().X, cells.back().Y);
        left ? LUp(last) : RUp(last);
    }
    void Click(int32_t x, int32_t y) { Stroke({{x, y}}, true); }
    void RightClick(int32_t x, int32_t y) { Stroke({{x, y}}, false); }

    // (Upper, Lower, Diagonal) of a cell.
    std::vector<int> Cell(int32_t x, int32_t y) {
        const TStitchCell& c = D().Stitch(x, y);
        return {c.UpperColour, c.LowerColour, c.Diagonal};
    }
    void Put(int32_t x, int32_t y, uint8_t upper, uint8_t lower, uint8_t diagonal) {
        D().Stitch(x, y) = {upper, lower, diagonal, 0};
    }

    // Sets a palette entry's colour as the Colour Change window does.
    void SetEntry(int entry, TRgb colour) {
        W().Palette().SetColour(entry, colour);
        W().PaletteWindow().ApplyColours();
    }
    // Whether the cell's pixels on the screen are those a repaint of it
    // draws.
    bool CellIsAsRepainted(int32_t x, int32_t y) {
        const TRect r =
            TRect::FromSize(V().WindowX(x), V().WindowY(y), V().CellWidth + 1, V().CellHeight + 1);
        const TBitmap drawn = W().Screen();
        W().Invalidate(r, true);
        Settle();
        for (int32_t py = r.Top; py < r.Bottom; ++py)
            for (int32_t px = r.Left; px < r.Right; ++px)
                if (drawn.Pixel(px, py) != W().Screen().Pixel(px, py)) return false;
        return true;
    }

    // The records that are done (undone ones do not count).
    int32_t UndoCount() const { return window_->UndoManager()->UndoList().Position; }
};

// The tools that work finer than a cell (quarters, half-grid points), at
// 1200 %: cells of 24 x 24 pixels, so that a pointer can be put well inside
// a quarter or next to a point.
class FineToolsTest : public ToolsTest {
protected:
    void SetUp() override {
        ToolsTest::SetUp();
        W().Command(cmZoomFirst + 5);
        Settle();
        ASSERT_EQ(V().CellWidth, 24);
        ASSERT_EQ(V().CellHeight, 24);
    }
    // The client point fx, fy pixels into cell (x, y).
    TPoint Into(int32_t x, int32_t y, int32_t fx, int32_t fy) const {
        const TViewState& v = window_->View();
        return {v.WindowX(x) + fx, v.WindowY(y) + fy};
    }
    void ClickAt(TPoint p) {
        LDown(p);
        LUp(p);
    }
    void RightClickAt(TPoint p) {
        RDown(p);
        RUp(p);
    }
    // The window rect of cells x1..x2 by y1..y2 with their grid lines.
    TRect CellsRect(int32_t x1, int32_t y1, int32_t x2, int32_t y2) const {
        const TViewState& v = window_->View();
        return {v.WindowX(x1), v.WindowY(y1), v.WindowX(x2 + 1) + 1, v.WindowY(y2 + 1) + 1};
    }
    // Whether `outer` holds all of `inner`.
    static bool Holds(const TRect& outer, const TRect& inner) {
        return outer.Union(inner) == outer;
    }
};

} // namespace lw::test
