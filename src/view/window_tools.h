#pragma once
// TWindowTools: where the design window hands its mouse input and its tool
// changes. The tools live in src/tools (lw_tools), which links this library,
// so the window cannot call them by name: lw_tools implements this interface
// and installs it with TDesignWindow::SetTools (tools/design_tools.h,
// InstallTools). A window without tools only keeps the info window's cell
// under the pointer up to date.
//
// Every call comes from the design window's handler of the same name, on the
// user-interface thread, with client coordinates (negative left of or above
// the client area while the mouse is captured).
#include <cstdint>

#include "platform/raster/geometry.h"

namespace lw {

class TWindowTools {
public:
    virtual ~TWindowTools() = default;

    // The design window's host exists (from its SetupWindow, or at once when
    // the tools are installed on a created window): make the child windows.
    virtual void SetupWindow() {}

    virtual void LButtonDown(TPoint client, uint32_t keyState) = 0;
    virtual void LButtonUp(TPoint client, uint32_t keyState) = 0;
    virtual void LButtonDblClk(TPoint client, uint32_t keyState) = 0;
    virtual void RButtonDown(TPoint client, uint32_t keyState) = 0;
    virtual void RButtonUp(TPoint client, uint32_t keyState) = 0;
    // After the window has stored the cell under the pointer for the info
    // window; enteredCell tells whether that cell changed with this move.
    virtual void MouseMove(TPoint client, uint32_t keyState, bool enteredCell) = 0;
    // A swatch was picked in the palette window (um_ColourPicked).
    virtual void ColourPicked() = 0;

    // CurrentTool is now `tool` (the menu check mark has moved already).
    virtual void ToolSelected(int32_t tool) = 0;
    // At every paint of the design window, with its GridMargin: the tool
    // column follows the window's size and the margin.
    virtual void LayoutTools(int32_t gridMargin) = 0;
    // Commands 401 (shown) and 402 (hidden).
    virtual void ShowToolWindow(bool shown) = 0;
};

} // namespace lw
