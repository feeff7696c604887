#pragma once
// File / Import (command 108): a picture file becomes a new design whose
// every colour is a DMC thread.
//
// After the save question of a changed design, the open dialog on "*.*"
// picks the picture. It is decoded (a picture that cannot be decoded gets
// "Error:Format not recognised"; memory running short and a file that cannot
// be read say so), the "New Design Size" dialog suggests the
// first size that holds it, the Max Colours dialog gives N (kept for the next
// import; capped at 219), and the import preview shows the pattern and takes
// the last choices (import_preview_dialog.h). Cancel (or Escape) in any of
// them ends the command with the design as it was. OK in the preview makes
// the new design of the chosen size from the pattern shown: the picture
// fitted without being enlarged, its threads in palette entries 1.., cells
// outside the picture and the background left as fabric empty, the symbols
// handed out by use; the design is modified and the window repaints.
namespace lw {

class TCommandTable;
class TDesignWindow;

void ImportPicture(TDesignWindow& window);

// "&Import..." as a command row.
void AddImportCommands(TCommandTable& table);

} // namespace lw
