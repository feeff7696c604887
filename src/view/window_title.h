#pragma once
// The design window's title names the design: "Lindwell - NAME.tpz", with
// " *" after it while the design has unsaved changes, "Lindwell - Untitled"
// before the design was first saved or opened. While the out-of-memory text
// is shown (until the next paint) the title is left alone.
#include <string>

namespace lw {

class TDesignWindow;

inline constexpr const char* kUntitledName = "Untitled";
inline constexpr const char* kModifiedMark = " *";

// The title for a design file (its folder is left out; empty: untitled).
std::string DesignWindowTitle(const std::string& fileName, bool modified);

// Sets the window's title from its file name and the design's Modified flag,
// unless the out-of-memory text holds the title.
void UpdateDesignWindowTitle(TDesignWindow& window);

} // namespace lw
