/*
 * Turns the running program's path into the help file's path by string work on its folder,
 * touching the disk only to test the candidates.
 */
#include "view/help_path.h"

#include <filesystem>
#include <string_view>
#include <system_error>

// The installed help folder relative to the installed program's folder; the
// build names it from the installation folders.
#ifndef LINDWELL_HELP_FROM_BIN
#define LINDWELL_HELP_FROM_BIN "../share/lindwell"
#endif

namespace lw {

namespace {
constexpr const char* kHelpFromProgramFolder = LINDWELL_HELP_FROM_BIN;
} // namespace

std::string HelpPathFor(const std::string& programPath) {
    const size_t cut = programPath.find_last_of("/\\:");
    const std::string folder = cut == std::string::npos ? "" : programPath.substr(0, cut + 1);
    return folder + kHelpFileName;
}

std::string FindHelpPath(const std::string& programPath) {
    const std::string beside = HelpPathFor(programPath);
    std::error_code error;
    // The error_code overload makes a failed lookup count as "not there" instead of throwing.
    if (std::filesystem::is_regular_file(beside, error)) return beside;
    // HelpPathFor always ends in kHelpFileName, so this cannot underflow: "/opt/bin/Lindwell.hlp"
    // gives 21 - 12 = 9, keeping "/opt/bin/" with its separator.
    const size_t cut = beside.size() - std::string_view(kHelpFileName).size();
    const std::string installed =
        beside.substr(0, cut) + kHelpFromProgramFolder + "/" + kHelpFileName;
    if (std::filesystem::is_regular_file(installed, error)) return installed;
    return beside;
}

std::string ProgramFilePath() {
    std::error_code error;
    // Relies on Linux's /proc; where the link cannot be read, the result is empty.
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::string() : self.string();
}

} // namespace lw
