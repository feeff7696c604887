#pragma once
// File / Export OXS (command 111) and File / Import OXS (command 112): the
// design traded with other cross-stitch programs as an Open Cross Stitch
// file (oxs/oxs_export.h, oxs/oxs_import.h).
//
// Export: the save dialog on "*.oxs" (starting from the design's name), then
// the file, with the objects laid in as stitches and the window's fabric
// count; the design, its flags and
// its file name stay as they were. What the file could not hold as it was is
// shown afterwards in a message; a failure says why.
//
// Import: the save question as New and Open ask it (Cancel ends the command),
// the open dialog on "*.oxs", then the whole file is read and checked before
// the design changes: a refused file shows why and leaves the design as it
// was. A chart of more colours than a design holds asks whether to merge the
// least used into the nearest kept ones (No leaves the design as it was). An imported design is
// untitled and modified (it has no design file yet); the undo history is cleared. What was
// converted or dropped is shown in a message.
namespace lw {

class TDesignWindow;

inline constexpr const char* kExportOxsCaption = "Export OXS";
inline constexpr const char* kImportOxsCaption = "Import OXS";
inline constexpr const char* kExportOxsFailedCaption = "Cannot Export OXS";
inline constexpr const char* kImportOxsFailedCaption = "Cannot Import OXS";

void ExportOxsCommand(TDesignWindow& window);
void ImportOxsCommand(TDesignWindow& window);

} // namespace lw
