#include "view/command_line.h"

#include <filesystem>
#include <system_error>

#include "view/file_commands.h"

namespace lw {

TCommandLine ParseCommandLine(const std::vector<std::string>& args) {
    TCommandLine line;
    bool options = true;
    for (const std::string& a : args) {
        if (options && a == "--") {
            options = false;
        } else if (options && a.size() > 1 && a[0] == '-') {
            line.Problem = "unknown option " + a;
            return line;
        } else if (!line.File.empty()) {
            line.Problem = "one design at a time: " + a + " is one too many";
            return line;
        } else {
            line.File = a;
        }
    }
    return line;
}

std::optional<int> AnswerInfoOptions(const std::vector<std::string>& args, std::ostream& out) {
    for (const std::string& a : args) {
        if (a == "--") break;
        if (a == "--help" || a == "-h") {
            out << "usage: lindwell [FILE.tpz]\n"
                   "  Opens the design window, with the design FILE.tpz when one is given.\n"
                   "  --help     this text\n"
                   "  --version  the program's version\n";
            return 0;
        }
        if (a == "--version") {
            out << "Lindwell " << kProgramVersion << "\n";
            return 0;
        }
    }
    return std::nullopt;
}

void OpenStartupFile(TDesignWindow& window, const std::string& path) {
    if (!CloseQuery(window)) return;
    // Saving goes back to the same file even if the folder changes later.
    std::error_code error;
    const std::filesystem::path absolute = std::filesystem::absolute(path, error);
    if (LoadDesignInto(window, error ? path : absolute.string())) MarkDesignSaved(window);
}

} // namespace lw
