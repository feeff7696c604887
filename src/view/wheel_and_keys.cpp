#include "view/wheel_and_keys.h"

#include <algorithm>

#include "platform/cursor.h"
#include "platform/keys.h"
#include "resources/menu_100.h"
#include "view/command_table.h"
#include "view/design_window.h"
#include "view/file_commands.h"
#include "view/view_commands.h"

namespace lw {

bool RunKeyCommand(TDesignWindow& window, int32_t command) {
    switch (command) {
    case cmZoomIn:
    case cmZoomOut: {
        const int level = window.View().ZoomLevel + (command == cmZoomIn ? 1 : -1);
        // Through the same path as the Zoom menu's items.
        if (ValidZoomLevel(level)) window.Command(cmZoomFirst + level);
        return true;
    }
    case cmUndo:
    case cmRedo:
        ReplayUndo(window, command == cmRedo);
        return true;
    default:
        return false;
    }
}

void ReplayUndo(TDesignWindow& window, bool redo) {
    TWaitCursor wait;
    TDesign& design = window.Design();
    const int preset = design.Preset;
    const auto objectCount = [&] {
        const THugeCollection* list = design.DesignObjects.get();
        return list ? list->Count() : 0;
    };
    const int32_t objects = objectCount();
    TUndoManager* undo = window.UndoManager();
    // Modified on the saved state: changed by something the history does not
    // record, so that state is not the file's any more.
    if (undo && design.Modified && undo->AtSaved(OutsideHistory(window))) undo->ForgetSaved();
    // Nothing to undo or redo changes nothing, so the design is not modified.
    if (!undo || !(redo ? undo->Redo(design) : undo->Undo(design))) return;
    // An object came or went (To Object, a conversion): a selection by index
    // may name another object now.
    if (objectCount() != objects) window.View().SelectedObject = -1;
    // Back at the state last saved or opened: the file holds it again.
    design.Modified = !undo->AtSaved(OutsideHistory(window));
    window.Invalidate(true);
    // A size change was undone or redone.
    if (design.Preset != preset) window.DesignSizeChanged();
}

void ZoomAbout(TDesignWindow& window, int level, TPoint client) {
    if (!ValidZoomLevel(level) || level == window.View().ZoomLevel) return;
    TViewState& view = window.View();
    const int32_t column = view.ColumnAt(client.X);
    const int32_t row = view.RowAt(client.Y);
    window.Command(cmZoomFirst + level);
    if (view.ZoomLevel != level) return;
    // Zoom repaints everything, so the new position needs no scrolling of
    // the old picture.
    view.XPos =
        std::clamp(column - (client.X - view.GridMargin) / view.CellWidth, 0, window.MaxScrollX());
    view.YPos = std::clamp(row - client.Y / view.CellHeight, 0, window.MaxScrollY());
    window.UpdateScroller();
    window.Invalidate(true);
}

void DesignWindowWheel(TDesignWindow& window, TWheelState& state, TPoint client, int32_t delta,
                       bool horizontal, uint32_t keyState) {
    // A held button's stroke works in window pixels (an object's saved
    // background, the marquee's anchor): neither zoom nor scroll under it.
    if (window.View().MouseBusy) return;
    const bool zooming = (keyState & MK_CONTROL) != 0;
    const bool sideways = horizontal || (keyState & MK_SHIFT) != 0;
    if (zooming != state.Zooming || sideways != state.Sideways) state = {0, zooming, sideways};
    state.Remainder += delta;
    const int32_t notches = state.Remainder / kWheelNotch;
    state.Remainder -= notches * kWheelNotch;
    if (notches == 0) return;
    TViewState& view = window.View();
    if (zooming) {
        ZoomAbout(window, std::clamp(view.ZoomLevel + notches, 0, kZoomLevels - 1), client);
    } else if (sideways) {
        // Turning away from the user (a positive delta) shows what lies left.
        window.HScroll(SB_THUMBTRACK, view.XPos - notches * kWheelLines);
    } else {
        window.VScroll(SB_THUMBTRACK, view.YPos - notches * kWheelLines);
    }
}

void AddKeyCommands(TCommandTable& table) {
    const auto run = [](TDesignWindow& window, int32_t command) { RunKeyCommand(window, command); };
    table.Add({{cmZoomIn, cmZoomOut, run}, {cmUndo, cmRedo, run}});
}

} // namespace lw
