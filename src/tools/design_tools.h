#pragma once
// The tools of a design window: the mouse dispatch with every tool family's
// handlers, and the tool window. The design window (lw_view) knows them only
// through the TWindowTools interface (view/window_tools.h); InstallTools puts
// them in place. The program's main window is made by MakeDesignWindow.
//
// Adding a tool family: write its handlers and a Register...(TMouseDispatch&)
// function, and call that function from InstallTools (design_tools.cpp).
#include <memory>

namespace lw {

class TDesignWindow;
class TMouseDispatch;
class TToolWindow;

// Gives `window` its tools: the dispatch with every registered tool family
// and the tool window (made when the window is created, or at once if it is
// created already). Replaces tools installed before.
void InstallTools(TDesignWindow& window);

// A new design window with its tools installed, not yet created.
std::unique_ptr<TDesignWindow> MakeDesignWindow();

// The dispatch and the tool window InstallTools gave `window`; null when it
// has none (the tool window also before the window is created).
TMouseDispatch* MouseDispatchOf(TDesignWindow& window);
TToolWindow* ToolWindowOf(TDesignWindow& window);

} // namespace lw
