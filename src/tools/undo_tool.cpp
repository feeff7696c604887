#include "tools/undo_tool.h"

#include <memory>

#include "editing/undo_manager.h"
#include "platform/cursor.h"
#include "tools/mouse_dispatch.h"
#include "view/design_window.h"

namespace lw {

namespace {

class TUndoTool final : public TToolHandler {
public:
    void LeftPress(TMouseDispatch& d, TPoint, TPoint) override { Replay(d, /*redo=*/false); }
    void RightPress(TMouseDispatch& d, TPoint, TPoint) override { Replay(d, /*redo=*/true); }

private:
    static void Replay(TMouseDispatch& d, bool redo) {
        TWaitCursor wait;
        const int preset = d.Design().Preset;
        if (TUndoManager* undo = d.Undo()) redo ? undo->Redo(d.Design()) : undo->Undo(d.Design());
        d.SetModified();
        d.Window().Invalidate(true);
        // A size change was undone or redone.
        if (d.Design().Preset != preset) d.Window().DesignSizeChanged();
    }
};

} // namespace

void RegisterUndoTool(TMouseDispatch& dispatch) {
    dispatch.Register(toolUndo, std::make_unique<TUndoTool>());
}

} // namespace lw
