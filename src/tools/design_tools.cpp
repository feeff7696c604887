#include "tools/design_tools.h"

#include <memory>

#include "tools/back_stitch_tools.h"
#include "tools/block_tool.h"
#include "tools/flood_fill.h"
#include "tools/mouse_dispatch.h"
#include "tools/object_tools.h"
#include "tools/part_stitch_tools.h"
#include "tools/point_stitch_tools.h"
#include "tools/stitch_tools.h"
#include "tools/tool_window.h"
#include "tools/undo_tool.h"
#include "view/design_window.h"
#include "view/window_tools.h"

namespace lw {

namespace {

// What InstallTools gives a design window.
class TDesignTools final : public TWindowTools {
public:
    explicit TDesignTools(TDesignWindow& window) : window_(window), dispatch_(window) {
        // Every tool family registers its handlers here.
        RegisterStitchTools(dispatch_);
        RegisterBackStitchTools(dispatch_);
        RegisterFloodFill(dispatch_);
        RegisterUndoTool(dispatch_);
        RegisterBlockTool(dispatch_);
        RegisterObjectTools(dispatch_);
        RegisterPartStitchTools(dispatch_);
        RegisterPointStitchTools(dispatch_);
    }

    TMouseDispatch& Dispatch() { return dispatch_; }
    TToolWindow* ToolWindow() { return toolWindow_.get(); }

    void SetupWindow() override {
        toolWindow_ = std::make_unique<TToolWindow>(window_);
        toolWindow_->Create();
    }

    void LButtonDown(TPoint client, uint32_t) override { dispatch_.LButtonDown(client); }
    void LButtonUp(TPoint client, uint32_t) override { dispatch_.LButtonUp(client); }
    void LButtonDblClk(TPoint client, uint32_t) override { dispatch_.LButtonDblClk(client); }
    void RButtonDown(TPoint client, uint32_t) override { dispatch_.RButtonDown(client); }
    void RButtonUp(TPoint client, uint32_t) override { dispatch_.RButtonUp(client); }
    void MouseMove(TPoint client, uint32_t, bool enteredCell) override {
        dispatch_.MouseMove(client, enteredCell);
    }
    void ColourPicked() override { dispatch_.ColourPicked(); }

    void ToolSelected(int32_t) override {
        // The select tool's sizing cursors end with it.
        window_.SetCursor(TCursorShape::Arrow);
        if (toolWindow_) toolWindow_->Invalidate(true);
    }
    void LayoutTools(int32_t gridMargin) override {
        if (toolWindow_) toolWindow_->LayoutToolWindow(gridMargin);
    }
    void ShowToolWindow(bool shown) override {
        if (toolWindow_) toolWindow_->Show(shown ? TShow::ShowNoActivate : TShow::Hide);
    }

private:
    TDesignWindow& window_;
    TMouseDispatch dispatch_;
    std::unique_ptr<TToolWindow> toolWindow_;
};

TDesignTools* ToolsOf(TDesignWindow& window) {
    return dynamic_cast<TDesignTools*>(window.Tools());
}

} // namespace

void InstallTools(TDesignWindow& window) {
    window.SetTools(std::make_unique<TDesignTools>(window));
}

std::unique_ptr<TDesignWindow> MakeDesignWindow() {
    auto window = std::make_unique<TDesignWindow>();
    InstallTools(*window);
    return window;
}

TMouseDispatch* MouseDispatchOf(TDesignWindow& window) {
    TDesignTools* tools = ToolsOf(window);
    return tools ? &tools->Dispatch() : nullptr;
}

TToolWindow* ToolWindowOf(TDesignWindow& window) {
    TDesignTools* tools = ToolsOf(window);
    return tools ? tools->ToolWindow() : nullptr;
}

} // namespace lw
