#include "view/window_title.h"

#include "view/design_window.h"

namespace lw {

std::string DesignWindowTitle(const std::string& fileName, bool modified) {
    const size_t cut = fileName.find_last_of('/');
    const std::string name = fileName.empty()           ? std::string(kUntitledName)
                             : cut == std::string::npos ? fileName
                                                        : fileName.substr(cut + 1);
    return std::string(kProgramTitle) + " - " + name + (modified ? kModifiedMark : "");
}

void UpdateDesignWindowTitle(TDesignWindow& window) {
    if (window.OutOfMemory != 0) return;
    const TDesign& design = window.Design();
    const std::string title =
        DesignWindowTitle(design.Untitled ? std::string() : window.FileName, design.Modified);
    if (window.Title() != title) window.SetTitle(title);
}

} // namespace lw
