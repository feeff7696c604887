#include "view/help_path.h"

#include <filesystem>
#include <system_error>

namespace lw {

std::string HelpPathFor(const std::string& programPath) {
    const size_t cut = programPath.find_last_of("/\\:");
    const std::string folder = cut == std::string::npos ? "" : programPath.substr(0, cut + 1);
    return folder + kHelpFileName;
}

std::string ProgramFilePath() {
    std::error_code error;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::string() : self.string();
}

} // namespace lw
