#pragma once
// File / Export NAME and File / Import NAME for every row of the format table
// (formats/file_formats.h; today OXS, commands 111 and 112): the design
// traded with other cross-stitch programs.
//
// Export: the save dialog on the format's filter ("*.oxs"), starting from
// the design's name with the format's extension, then the file, with the
// objects laid in as stitches and the design's fabric; the design, its
// flags and its file name stay as they were. What the file could not hold as it was is shown
// afterwards in a message ("Export NAME"); a failure says why ("Cannot Export NAME").
//
// Import: the save question as New and Open ask it (Cancel ends the command),
// the open dialog on the format's filter, then the whole file is read and
// checked before the design changes: a refused file shows why and leaves the
// design as it was. A chart of more colours than a design holds asks whether
// to merge the least used into the nearest kept ones (No leaves the design as
// it was). An imported design is untitled and modified (it has no design
// file yet); the undo history is cleared. What was converted or dropped is
// shown in a message.
#include "platform/templates/menu_template.h"

namespace lw {

class TCommandTable;
class TDesignWindow;
class TFileFormat;

void ExportFormatCommand(TDesignWindow& window, const TFileFormat& format);
void ImportFormatCommand(TDesignWindow& window, const TFileFormat& format);

// The formats' File menu items, after "&Import...".
void AddFormatMenuItems(TMenuTemplate& menu);
// Their command rows.
void AddFormatCommands(TCommandTable& table);

} // namespace lw
