#pragma once
// File / Import (command 108): a picture file becomes a new design whose
// every colour is a DMC thread.
//
// After File / New (with its save question; a cancelled question ends the
// command), the open dialog on "*.*" picks the picture. It is decoded (a
// picture that cannot be read gets "Error:Format not recognised" and the new
// empty design remains), the "New Design Size" dialog suggests the first size
// that holds it, and the picture is fitted into the design size without
// being enlarged. The Max Colours dialog gives N (kept for the next import;
// capped at 219). The picture, reduced to N - 1 thread colours, fills palette
// entries 1.., every cell of the picture takes its nearest entry in both
// triangles, cells outside the picture stay empty, the palette is matched to
// the DMC chart, the design is modified and the window repaints.
namespace lw {

class TCommandTable;
class TDesignWindow;

void ImportPicture(TDesignWindow& window);

// "&Import..." as a command row.
void AddImportCommands(TCommandTable& table);

} // namespace lw
