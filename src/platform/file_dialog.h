#pragma once
// The file-open and file-save dialogs, shown through the modal seam.
#include <optional>
#include <string>

namespace lw {

class TWindow;

struct TFileDialogRequest {
    enum class TKind { Open, Save };
    TKind Kind = TKind::Open;
    std::string Caption;      // empty: "Open" or "Save As"
    std::string Mask = "*.*"; // the files offered, e.g. "*.tpz"
    std::string FileName;     // the initial name (may hold a folder part)
    std::string Directory;    // the folder shown first; empty: the current folder
};

// The chosen path, or nothing when the user cancelled. Open offers only
// existing files; Save asks before replacing an existing file and adds the
// mask's extension ("*.tpz" -> ".tpz") to a name typed without one.
std::optional<std::string> FileDialog(TWindow* owner, const TFileDialogRequest& request);

inline std::optional<std::string> OpenFileDialog(TWindow* owner, const std::string& mask,
                                                 const std::string& fileName = {}) {
    return FileDialog(owner, {TFileDialogRequest::TKind::Open, {}, mask, fileName, {}});
}
inline std::optional<std::string> SaveFileDialog(TWindow* owner, const std::string& mask,
                                                 const std::string& fileName = {}) {
    return FileDialog(owner, {TFileDialogRequest::TKind::Save, {}, mask, fileName, {}});
}

} // namespace lw
