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
        const auto objectCount = [&] {
            const THugeCollection* list = d.Design().DesignObjects.get();
            return list ? list->Count() : 0;
        };
        const int32_t objects = objectCount();
        if (TUndoManager* undo = d.Undo()) redo ? undo->Redo(d.Design()) : undo->Undo(d.Design());
        // An object came or went (To Object, a conversion): a selection by
        // index may name another object now.
        if (objectCount() != objects) d.View().SelectedObject = -1;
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
