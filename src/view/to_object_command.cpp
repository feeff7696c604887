#include "view/to_object_command.h"

#include "editing/block_to_object.h"
#include "platform/cursor.h"
#include "view/block_menu.h"
#include "view/design_window.h"

namespace lw {

void ToObjectCommand(TDesignWindow& w) {
    if (!w.BlockDefined) return;
    TWaitCursor wait;
    LiftBlockToObject(w.Design(), w.UndoManager(), BlockCellsOf(w), w.View().CellWidth);
}

} // namespace lw
