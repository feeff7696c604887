#include "tools/undo_tool.h"

#include <memory>

#include "tools/mouse_dispatch.h"
#include "view/wheel_and_keys.h"

namespace lw {

namespace {

class TUndoTool final : public TToolHandler {
public:
    void LeftPress(TMouseDispatch& d, TPoint, TPoint) override { Replay(d, /*redo=*/false); }
    void RightPress(TMouseDispatch& d, TPoint, TPoint) override { Replay(d, /*redo=*/true); }

private:
    static void Replay(TMouseDispatch& d, bool redo) { ReplayUndo(d.Window(), redo); }
};

} // namespace

void RegisterUndoTool(TMouseDispatch& dispatch) {
    dispatch.Register(toolUndo, std::make_unique<TUndoTool>());
}

} // namespace lw
