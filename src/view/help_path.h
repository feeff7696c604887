#pragma once
// Where the program finds its help file: next to the program file.
#include <string>

namespace lw {

inline constexpr const char* kHelpFileName = "Lindwell.hlp";

// The program file's path with its file-name part (everything after the
// last '/', '\' or ':') replaced by "Lindwell.hlp". A path without any of
// these gives "Lindwell.hlp" alone.
std::string HelpPathFor(const std::string& programPath);

// The full path of the running program file (empty when it cannot be found).
std::string ProgramFilePath();

} // namespace lw
