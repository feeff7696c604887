#pragma once
// The help viewer: a window of its own (not modal) showing a text or HTML
// file, the user guide. Goes through the modal seam so that tests see which
// file was asked for.
#include <string>

namespace lw {

class TWindow;

// Opens (or brings to the front, showing the new file) the help viewer on
// `path`. A file that cannot be read shows a message saying so in the
// viewer; nothing else happens.
void ShowHelp(TWindow* owner, const std::string& path);

// The text the help viewer shows now; empty when it is not open (for tests).
std::string HelpViewerText();

} // namespace lw
