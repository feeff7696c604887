#pragma once
// Where the program finds its help file: next to the program file, or where
// the installation puts it.
#include <string>

namespace lw {

inline constexpr const char* kHelpFileName = "Lindwell.hlp";

// The program file's path with its file-name part (everything after the
// last '/', '\' or ':') replaced by "Lindwell.hlp". A path without any of
// these gives "Lindwell.hlp" alone.
std::string HelpPathFor(const std::string& programPath);

// Where the help file is: next to the program (a build tree) when it is
// there, else in the installed data folder (share/lindwell beside bin/) when
// it is there, else next to the program as above, where the help viewer
// then says that it cannot be read.
std::string FindHelpPath(const std::string& programPath);

// The full path of the running program file (empty when it cannot be found).
std::string ProgramFilePath();

} // namespace lw
