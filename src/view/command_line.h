#pragma once
// The program's command line: `lindwell [FILE.tpz]`, plus --help and
// --version, which answer before any window opens. Qt takes its own options
// (-platform, -display, ...) before the program sees the rest.
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace lw {

class TDesignWindow;

inline constexpr const char* kProgramVersion = "2.0";

struct TCommandLine {
    std::string File;    // the design to open at start-up; empty for none
    std::string Problem; // what is wrong with the arguments; empty when nothing
};

// The arguments after the program name. "--" ends the options, so that a
// file name may begin with '-'.
TCommandLine ParseCommandLine(const std::vector<std::string>& args);

// --help / -h (usage on `out`) and --version anywhere among the raw
// arguments: the exit status to end with at once; otherwise none.
std::optional<int> AnswerInfoOptions(const std::vector<std::string>& args, std::ostream& out);

// Loads the design named on the command line into the window, as File/Open
// loads a chosen file: after the close query (the start-up may have brought
// back a recovered design with changes), and a file that cannot be read shows
// Open's message and leaves the design as it was, empty at start-up. The
// window posts this to itself once its first paint has completed the
// start-up.
void OpenStartupFile(TDesignWindow& window, const std::string& path);

} // namespace lw
