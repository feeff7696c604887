#pragma once
// The File commands of the design window: New, Open, Save, Save As, and the
// close query that protects unsaved changes before New, Open and closing.
#include <string>

namespace lw {

class TCommandTable;
class TDesignWindow;

inline constexpr const char* kSaveQuestion = "Do you want to save?";
inline constexpr const char* kSaveQuestionCaption = "Pattern has changed";
inline constexpr const char* kOpenFailedCaption = "Cannot Open Design";
inline constexpr const char* kSaveFailedCaption = "Cannot Save Design";

// Whether the current design may be given up. Unmodified: yes. Otherwise
// asks "Do you want to save?" (Yes/No/Cancel): Yes saves and answers yes only
// when the design really was saved; No answers yes; Cancel answers no.
bool CloseQuery(TDesignWindow& window);

// File/New: after the close query, clears the design (size, palette, title
// and zoom stay) and repaints. The undo history is cleared: its records name
// cells and lines of the design that is gone.
void NewDesign(TDesignWindow& window);
// NewDesign's steps after the close query.
void ClearForNewDesign(TDesignWindow& window);

// File/Open: after the close query, the file dialog on "*.tpz"; a chosen file
// is loaded (a later version asks first). A file that cannot be read shows
// why and changes nothing. Afterwards, also when the dialog was cancelled,
// the view is at 300%.
void OpenDesign(TDesignWindow& window);
// Loads `path` as Open does after its dialog (no close query, no zoom).
// Returns whether the design was replaced; then the undo history is cleared.
bool LoadDesignInto(TDesignWindow& window, const std::string& path);
// What follows a design replaced by a file: the undo history cleared, no
// object selected, FileName set, the size's check mark, the scroll range, a
// repaint and the info window.
void ShowReplacedDesign(TDesignWindow& window, const std::string& fileName);

// File/Save: Save As for an untitled design, else writes FileName. Returns
// whether the design was saved. A failure shows why; the file on disk, the
// flags and FileName stay as they were.
bool SaveDesignCommand(TDesignWindow& window);
// File/Save As: the save dialog starting from FileName (or "*.tpz" when
// untitled); on success FileName is the chosen name.
bool SaveDesignAs(TDesignWindow& window);

// What a saved design holds that the undo history does not record (the
// palette's colours, names and symbols, the title), as bytes to compare.
std::string OutsideHistory(TDesignWindow& window);
// Tells the undo history that the design as it is now is the one in its
// file, so that undoing back to it clears Modified (file_commands.cpp marks
// after Save and Open; start-up's Open marks too).
void MarkDesignSaved(TDesignWindow& window);

// The File menu's New, Open, Save, Save As and Exit as command rows.
void AddFileCommands(TCommandTable& table);

} // namespace lw
