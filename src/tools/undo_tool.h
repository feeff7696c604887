#pragma once
// toolUndo (tool 15): a left press undoes the most recent group of the undo
// history, a right press redoes the most recently undone one. Each shows the
// wait cursor while it runs, sets Modified and repaints the whole client
// area (erasing it); the releases do only the dispatch's common steps.
namespace lw {

class TMouseDispatch;

// Registers the handler of toolUndo.
void RegisterUndoTool(TMouseDispatch& dispatch);

} // namespace lw
